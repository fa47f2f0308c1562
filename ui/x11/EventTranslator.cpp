// Maps X events to ui::Event: keys through their keysym, buttons 1 to 3, focus, close requests
// and exposures. Auto-repeat arrives as presses only (detectable auto-repeat), so a press of a
// key that is already down is a repeat. What happened to the window itself (mapped, unmapped,
// resized, destroyed) is taken only from the server, never from another client's SendEvent.
#include "ui/x11/EventTranslator.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "ui/unix/UnixDesktop.h"
#include "ui/x11/X11Window.h"

namespace ui::x11 {
namespace {

MouseButton ButtonOf(unsigned int button) {
  switch (button) {
    case Button1:
      return MouseButton::Left;
    case Button2:
      return MouseButton::Middle;
    case Button3:
      return MouseButton::Right;
    default:
      return MouseButton::Other;
  }
}

}  // namespace

bool EventTranslator::Translate(XEvent& xevent, Event& event) {
  if (clipboard_.Handle(xevent)) return false;
  if (xevent.type == PropertyNotify && xevent.xproperty.window == connection_.root) {
    if (xevent.xproperty.atom != XA_RESOURCE_MANAGER || !connection_.RereadPixelsPerInch())
      return false;
    // For every window: the platform hands it to each.
    event = Event{};
    event.type = Event::Type::DensityChanged;
    event.pixelsPerInch = connection_.pixelsPerInch;
    return true;
  }
  const auto found = connection_.windows.find(xevent.xany.window);
  if (found == connection_.windows.end()) return false;
  X11Window* window = found->second;
  event = Event{};
  event.window = window;
  // Any client may send any event to the window; ICCCM has window managers send synthetic
  // ConfigureNotify events, but only to tell where a window is. A faked grab crossing may end a
  // hold early, which is harmless; a faked unmap must not.
  const bool fromServer = !xevent.xany.send_event;
  if ((fromServer || xevent.type != UnmapNotify) && window->GrabBrokenBy(xevent)) {
    if (xevent.type == UnmapNotify) window->SetMapped(false);
    event.type = Event::Type::CaptureLost;
    return true;
  }

  switch (xevent.type) {
    case Expose:
      event.type = Event::Type::AreaExposed;
      event.area = {xevent.xexpose.x, xevent.xexpose.y, xevent.xexpose.width,
                    xevent.xexpose.height};
      return true;
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& xbutton = xevent.xbutton;
      event.button = ButtonOf(xbutton.button);
      // The wheel arrives as buttons 4 to 7.
      if (event.button == MouseButton::Other) return false;
      event.type = xevent.type == ButtonPress ? Event::Type::MouseDown : Event::Type::MouseUp;
      if (xevent.type == ButtonPress) lastInputTime_ = xbutton.time;
      event.at = {xbutton.x, xbutton.y};
      event.shift = (xbutton.state & ShiftMask) != 0;
      return true;
    }
    case MotionNotify:
      event.type = Event::Type::MouseMove;
      event.at = {xevent.xmotion.x, xevent.xmotion.y};
      event.shift = (xevent.xmotion.state & ShiftMask) != 0;
      return true;
    case KeyPress:
    case KeyRelease:
      return TranslateKey(xevent.xkey, event);
    case FocusIn:
    case FocusOut: {
      const XFocusChangeEvent& focus = xevent.xfocus;
      if (focus.detail == NotifyPointer || focus.detail == NotifyInferior) return false;
      if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return false;
      // Releases that happen while another window has the focus never reach this one.
      keysDown_.clear();
      event.type = xevent.type == FocusIn ? Event::Type::Activated : Event::Type::Deactivated;
      return true;
    }
    case ClientMessage: {
      const XClientMessageEvent& message = xevent.xclient;
      if (message.message_type != connection_.atoms.wmProtocols || message.format != 32 ||
          static_cast<Atom>(message.data.l[0]) != connection_.atoms.wmDeleteWindow) {
        return false;
      }
      event.type = Event::Type::Close;
      return true;
    }
    case MapNotify:
      // The exposures that follow repaint the window and bring its showing states up to date.
      if (fromServer) window->SetMapped(true);
      return false;
    case UnmapNotify: {
      if (!fromServer) return false;
      const bool wasVisible = window->Visible();
      window->SetMapped(false);
      event.type = Event::Type::ShowingChanged;
      return wasVisible;
    }
    case PropertyNotify:
      // The state is read from the window itself, so a faked event only makes it read again.
      if (xevent.xproperty.atom != connection_.atoms.netWmState || !window->ReadHiddenState())
        return false;
      event.type = Event::Type::ShowingChanged;
      return true;
    case ConfigureNotify:
      if (fromServer) window->FollowClientSize(xevent.xconfigure.width, xevent.xconfigure.height);
      window->Configured();
      return false;
    case DestroyNotify:
      // The program forgets its windows before it destroys them, so this window was destroyed
      // by another client.
      if (!fromServer || xevent.xdestroywindow.window != xevent.xdestroywindow.event) return false;
      window->SetDestroyed();
      event.type = Event::Type::Destroyed;
      return true;
    default:
      return false;
  }
}

bool EventTranslator::TranslateKey(XKeyEvent& xkey, Event& event) {
  const bool press = xkey.type == KeyPress;
  event.type = press ? Event::Type::KeyDown : Event::Type::KeyUp;
  // The keysym the modifiers select: Shift+Tab gives ISO_Left_Tab, and the keypad gives its
  // navigation keys only while NumLock is off.
  KeySym keysym = NoSymbol;
  char text[8];
  XLookupString(&xkey, text, sizeof text, &keysym, nullptr);
  event.key = unixdesktop::KeyOfKeysym(static_cast<std::uint32_t>(keysym));
  event.shift = (xkey.state & ShiftMask) != 0;
  event.alt = (xkey.state & Mod1Mask) != 0;
  event.ctrl = (xkey.state & ControlMask) != 0;
  // Shortcut letters go by the key's other layouts as well, so that Ctrl+C copies while a
  // layout without Latin letters is chosen, as in other programs.
  for (int group = 0; event.ctrl && event.key == Key::Other && group < XkbNumKbdGroups; ++group) {
    const Key letter = unixdesktop::KeyOfKeysym(static_cast<std::uint32_t>(
        XkbKeycodeToKeysym(xkey.display, static_cast<KeyCode>(xkey.keycode), group, 0)));
    if (letter == Key::A || letter == Key::C) event.key = letter;
  }
  if (press) {
    lastInputTime_ = xkey.time;
    event.repeat = !keysDown_.insert(xkey.keycode).second;
  } else {
    keysDown_.erase(xkey.keycode);
  }
  return true;
}

atspi::KeyStroke KeyStrokeOf(XKeyEvent& xkey) {
  atspi::KeyStroke stroke;
  stroke.press = xkey.type == KeyPress;
  KeySym keysym = NoSymbol;
  char text[8];
  const int length = XLookupString(&xkey, text, sizeof text, &keysym, nullptr);
  stroke.keysym = static_cast<std::uint32_t>(keysym);
  stroke.keycode = xkey.keycode;
  stroke.modifiers = xkey.state;
  stroke.time = static_cast<std::uint32_t>(xkey.time);
  // A printable character is text, in Latin-1 from XLookupString; any other key goes by its
  // keysym's name ("Return", "KP_Enter", "Left"), as screen readers expect.
  const auto first = static_cast<unsigned char>(text[0]);
  if (length == 1 && first >= 0x20 && first != 0x7f && !(first >= 0x80 && first < 0xa0)) {
    stroke.isText = true;
    if (first < 0x80) {
      stroke.text.assign(1, static_cast<char>(first));
    } else {
      stroke.text = {static_cast<char>(0xc0 | (first >> 6)),
                     static_cast<char>(0x80 | (first & 0x3f))};
    }
  } else if (const char* name = XKeysymToString(keysym)) {
    stroke.text = name;
  }
  return stroke;
}

}  // namespace ui::x11
