// The X clipboard: ownership, the answers to requests, and the hand-over to a clipboard manager
// as the freedesktop.org clipboard manager convention describes it.
#include "ui/x11/ClipboardOwner.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <vector>

namespace ui::x11 {
namespace {

// The text in ISO 8859-1, which the STRING target carries; a character beyond it becomes '?',
// and whole tells whether none had to.
std::string Latin1Of(const std::string& utf8, bool& whole) {
  std::string text;
  whole = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    const bool twoByteLatin1 = length == 2 && (lead == 0xc2 || lead == 0xc3) && i + 1 < utf8.size();
    if (length == 1) {
      text += static_cast<char>(lead);
    } else if (twoByteLatin1) {
      text += static_cast<char>(((lead & 0x03) << 6) |
                                (static_cast<unsigned char>(utf8[i + 1]) & 0x3f));
    } else {
      text += '?';
      whole = false;
    }
    i += length;
  }
  return text;
}

}  // namespace

ClipboardOwner::~ClipboardOwner() {
  if (window_ != None) XDestroyWindow(connection_.display, window_);
}

void ClipboardOwner::Prepare() {
  if (window_ != None) return;
  char* names[] = {const_cast<char*>("CLIPBOARD"),
                   const_cast<char*>("TARGETS"),
                   const_cast<char*>("MULTIPLE"),
                   const_cast<char*>("TIMESTAMP"),
                   const_cast<char*>("TEXT"),
                   const_cast<char*>("text/plain;charset=utf-8"),
                   const_cast<char*>("CLIPBOARD_MANAGER"),
                   const_cast<char*>("SAVE_TARGETS"),
                   const_cast<char*>("VELTRUM_SELECTION")};
  Atom atoms[sizeof names / sizeof names[0]];
  XInternAtoms(connection_.display, names, sizeof names / sizeof names[0], False, atoms);
  atoms_ = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],
            atoms[5], atoms[6], atoms[7], atoms[8]};
  // A window of its own, never shown, so that the clipboard outlives the program's windows
  // until the very end.
  window_ = XCreateSimpleWindow(connection_.display, connection_.root, 0, 0, 1, 1, 0, 0, 0);
}

void ClipboardOwner::Take(const std::string& text, Time time) {
  Prepare();
  Display* display = connection_.display;
  XSetSelectionOwner(display, atoms_.clipboard, window_, time);
  // The server ignores the request when another program took the clipboard after time; only
  // asking tells (one round trip, once per copy).
  owned_ = XGetSelectionOwner(display, atoms_.clipboard) == window_;
  text_ = owned_ ? text : std::string();
  acquired_ = time;
}

bool ClipboardOwner::Handle(const XEvent& event) {
  if (window_ == None) return false;
  if (event.type == SelectionRequest && event.xselectionrequest.owner == window_) {
    Answer(event.xselectionrequest);
    return true;
  }
  if (event.type == SelectionClear && event.xselectionclear.window == window_) {
    if (event.xselectionclear.selection == atoms_.clipboard) {
      owned_ = false;
      text_.clear();
    }
    return true;
  }
  return false;
}

void ClipboardOwner::Answer(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Clients older than ICCCM 2 name no property: the target's name is the property then.
  const Atom property = request.property != None ? request.property : request.target;
  const bool current =
      request.time == CurrentTime || acquired_ == CurrentTime || request.time >= acquired_;
  Display* display = connection_.display;
  {
    // The requestor may be gone by the time these arrive.
    Connection::ExpectedErrors gone(connection_);
    const bool ours = owned_ && request.selection == atoms_.clipboard && current;
    if (ours &&
        (request.target == atoms_.multiple ? ConvertMultiple(request.requestor, property)
                                           : Convert(request.requestor, request.target, property)))
      reply.property = property;
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  }
  XFlush(display);
}

bool ClipboardOwner::Convert(Window requestor, Atom target, Atom property) {
  Display* display = connection_.display;
  const Atom utf8 = connection_.atoms.utf8String;
  const auto put = [&](Atom type, int format, const void* data, std::size_t count) {
    XChangeProperty(display, requestor, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(count));
    return true;
  };
  if (target == atoms_.targets) {
    const long offered[] = {static_cast<long>(atoms_.targets),   static_cast<long>(atoms_.multiple),
                            static_cast<long>(atoms_.timestamp), static_cast<long>(utf8),
                            static_cast<long>(XA_STRING),        static_cast<long>(atoms_.text),
                            static_cast<long>(atoms_.plainUtf8)};
    return put(XA_ATOM, 32, offered, sizeof offered / sizeof offered[0]);
  }
  if (target == atoms_.timestamp) {
    const long time = static_cast<long>(acquired_);
    return put(XA_INTEGER, 32, &time, 1);
  }
  if (target == utf8 || target == atoms_.plainUtf8)
    return put(target, 8, text_.data(), text_.size());
  if (target == XA_STRING || target == atoms_.text) {
    // TEXT lets the owner choose the encoding: Latin-1 where it carries the whole text.
    bool whole = true;
    const std::string latin1 = Latin1Of(text_, whole);
    if (target == atoms_.text && !whole) return put(utf8, 8, text_.data(), text_.size());
    return put(XA_STRING, 8, latin1.data(), latin1.size());
  }
  return false;
}

// MULTIPLE names pairs of a target and a property in the requestor's property; each target is
// converted into its property, and a target refused has its property replaced by None. Reading
// the pairs asks the server, never the requestor.
bool ClipboardOwner::ConvertMultiple(Window requestor, Atom property) {
  Display* display = connection_.display;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, requestor, property, 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success)
    return false;
  std::vector<long> pairs;
  if (data != nullptr && format == 32)
    pairs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count / 2 * 2);
  if (data != nullptr) XFree(data);
  if (pairs.empty()) return false;
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    const auto target = static_cast<Atom>(pairs[i]);
    const auto into = static_cast<Atom>(pairs[i + 1]);
    const bool done = target != atoms_.multiple && into != None && Convert(requestor, target, into);
    if (!done) pairs[i + 1] = static_cast<long>(None);
  }
  XChangeProperty(display, requestor, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pairs.data()),
                  static_cast<int>(pairs.size()));
  return true;
}

void ClipboardOwner::HandOver(int timeoutMs) {
  if (!owned_) return;
  Display* display = connection_.display;
  if (XGetSelectionOwner(display, atoms_.manager) == None) return;
  // The targets the manager is to keep: the text's, as the manager asks for each.
  const long kept[] = {static_cast<long>(connection_.atoms.utf8String),
                       static_cast<long>(XA_STRING), static_cast<long>(atoms_.text),
                       static_cast<long>(atoms_.plainUtf8)};
  XChangeProperty(display, window_, atoms_.property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kept), sizeof kept / sizeof kept[0]);
  XConvertSelection(display, atoms_.manager, atoms_.saveTargets, atoms_.property, window_,
                    acquired_);
  XFlush(display);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (Handle(event)) continue;
      if (event.type == SelectionNotify && event.xselection.requestor == window_ &&
          event.xselection.selection == atoms_.manager)
        return;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
}

}  // namespace ui::x11
