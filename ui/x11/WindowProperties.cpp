// Writes the ICCCM, EWMH and Motif properties of a top-level window.
#include "ui/x11/WindowProperties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

namespace ui::x11 {
namespace {

// The Motif hints: which functions the window manager offers and which decorations it draws.
constexpr long kMotifFunctionsAndDecorations = 1 | 2;
// Leaving out bits 2 and 16 among the functions is what withholds resizing and maximising. The
// "all" bit, 1, must stay unset too, since with it the listed functions would be the ones taken
// away.
constexpr long kMotifFunctionMove = 4, kMotifFunctionMinimize = 8, kMotifFunctionClose = 32;
constexpr long kMotifDecorBorder = 2, kMotifDecorTitle = 8, kMotifDecorMenu = 16,
               kMotifDecorMinimize = 32;

// Writes the title twice: WM_NAME in the encoding that conversion allows, and _NET_WM_NAME as the
// UTF-8 bytes unchanged. Window managers that know EWMH prefer the second.
void SetTitle(const Connection& connection, Window window, const std::string& title) {
  Display* display = connection.display;
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty text{};
  // STRING where the title is Latin-1, COMPOUND_TEXT where it converts without loss, else
  // UTF8_STRING, which current window managers read as well.
  const int unconverted = Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text);
  // A positive result counts characters that could not be converted and a negative one is an
  // error. Both take the UTF-8 branch, so a title is not shown with substitutes.
  if (unconverted == Success) {
    XSetWMName(display, window, &text);
  } else {
    XChangeProperty(display, window, XA_WM_NAME, connection.atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
  }
  // The free stands outside the branches because a positive count still comes with an allocated
  // value. After an error the value is null from the initialiser.
  if (text.value) XFree(text.value);
  XChangeProperty(display, window, connection.atoms.netWmName, connection.atoms.utf8String, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

// WM_CLASS holds an instance name and a class name. The instance is the class in lower case, so
// "Editor" gives "editor" and "Editor". The cast to unsigned char matters because tolower is
// undefined for negative values other than EOF.
void SetClass(Display* display, Window window, const std::string& className) {
  std::string name = className;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  XClassHint hint{const_cast<char*>(name.c_str()), const_cast<char*>(className.c_str())};
  XSetClassHint(display, window, &hint);
}

}  // namespace

// Replaces the whole WM_NORMAL_HINTS property, so every hint has to be filled in again on each
// call. Request must therefore carry the current bounds, not just the part that changed.
void SetSizeHints(Display* display, Window window, const WindowSpec& request) {
  XSizeHints hints{};
  // The window manager heeds just the fields whose flags are set. USPosition presents the position
  // as the user's choice, which window managers tend to respect where they would override a
  // PPosition alone.
  hints.flags = PPosition | USPosition | PSize;
  hints.x = request.bounds.left;
  hints.y = request.bounds.top;
  hints.width = request.bounds.width;
  hints.height = request.bounds.height;
  // Equal limits are what make the window fixed: bounds of 300 by 200 give a minimum and a maximum
  // of 300 by 200. A new size must go through here, or the old limits still hold.
  if (request.fixedSize) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = request.bounds.width;
    hints.min_height = hints.max_height = request.bounds.height;
  }
  XSetWMNormalHints(display, window, &hints);
}

namespace {

void SetMotifHints(const Connection& connection, Window window) {
  // The items are flags, functions, decorations, input mode and status. The flags declare the
  // second and third valid, so the two zeros are ignored. They are long because Xlib reads format
  // 32 data as an array of longs, even where a long has 64 bits.
  const long hints[5] = {
      kMotifFunctionsAndDecorations,
      kMotifFunctionMove | kMotifFunctionMinimize | kMotifFunctionClose,
      kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu | kMotifDecorMinimize,
      0,
      0,
  };
  XChangeProperty(connection.display, window, connection.atoms.motifWmHints,
                  connection.atoms.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

// _NET_WM_ICON: for each size its width, its height and its pixels, each item a CARDINAL, which
// Xlib takes as a long whatever the width of a long.
void SetIcon(const Connection& connection, Window window, const std::vector<IconImage>& icons) {
  std::vector<long> items;
  for (const IconImage& icon : icons) {
    // Each image adds 2 + width * height items, so a 16 by 16 icon adds 258. The argb array must
    // hold at least width * height pixels, row by row from the top left.
    items.push_back(icon.width);
    items.push_back(icon.height);
    items.insert(items.end(), icon.argb, icon.argb + icon.width * icon.height);
  }
  XChangeProperty(connection.display, window, connection.atoms.netWmIcon, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                  static_cast<int>(items.size()));
}

}  // namespace

// Call this before the window is first mapped, as the window manager reads the initial state at
// that moment. Motif hints go to fixed-size windows alone; others keep the window manager's
// default functions and decorations.
void SetWindowProperties(const Connection& connection, Window window, const WindowSpec& request) {
  Display* display = connection.display;
  SetTitle(connection, window, request.title);
  SetClass(display, window, request.className);
  SetSizeHints(display, window, request);
  if (request.fixedSize) SetMotifHints(connection, window);
  if (!request.icons.empty()) SetIcon(connection, window, request.icons);

  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  // Input set to True asks the window manager to give the window the keyboard focus itself.
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(display, window, &wmHints);

  // With WM_DELETE_WINDOW listed, closing the window arrives as a client message that the program
  // can answer. Without it the window manager may end the whole X connection.
  Atom protocols[] = {connection.atoms.wmDeleteWindow};
  XSetWMProtocols(display, window, protocols, 1);

  // _NET_WM_PID goes with WM_CLIENT_MACHINE, which tells on which host the pid is valid.
  char host[256] = {};
  // The zeroed buffer and a length one short of it keep the name terminated even if gethostname
  // fills all it was given. If this or the conversion fails, neither the host nor the pid is
  // written.
  if (gethostname(host, sizeof host - 1) == 0) {
    char* hosts[] = {host};
    XTextProperty machine{};
    if (XStringListToTextProperty(hosts, 1, &machine)) {
      XSetWMClientMachine(display, window, &machine);
      XFree(machine.value);
      // The pid is widened to long because a format 32 item is read as one.
      const long pid = getpid();
      XChangeProperty(display, window, connection.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
    }
  }
}

// An owner of None skips the transient hint, but the window still gets the dialog type.
void MarkAsDialog(const Connection& connection, Window window, Window owner) {
  if (owner != None) XSetTransientForHint(connection.display, window, owner);
  XChangeProperty(
      connection.display, window, connection.atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
      reinterpret_cast<const unsigned char*>(&connection.atoms.netWmWindowTypeDialog), 1);
}

}  // namespace ui::x11
