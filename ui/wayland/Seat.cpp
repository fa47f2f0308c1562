// Keys become the class library's keys by their keysyms, as on X11; positions become pixels of
// the window's buffer by its scale. While a button is held the compositor keeps sending the
// pointer to the window it was pressed in (the implicit grab), so a drag or a held arrow ends on
// the release wherever the pointer is.
#include "ui/wayland/Seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/atspi/AtspiBridge.h"
#include "ui/portal/DesktopSettings.h"
#include "ui/unix/UnixDesktop.h"
#include "ui/wayland/Clipboard.h"
#include "ui/wayland/SurfaceScale.h"
#include "ui/wayland/TitleBar.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"

namespace ui::wayland {
namespace {

MouseButton ButtonOf(std::uint32_t button) {
  switch (button) {
    case BTN_LEFT:
      return MouseButton::Left;
    case BTN_MIDDLE:
      return MouseButton::Middle;
    case BTN_RIGHT:
      return MouseButton::Right;
    default:
      return MouseButton::Other;
  }
}

// The listeners forward to the seat.
Seat& SeatOf(void* data) {
  return *static_cast<Seat*>(data);
}

// libwayland keeps the pointer to this table, so it must outlive the keyboard object. Entries are
// matched to the protocol's events by position and cannot be reordered.
const wl_keyboard_listener kKeyboardListener = {
    [](void* d, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
      SeatOf(d).Keymap(format, fd, size);
    },
    [](void* d, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
      SeatOf(d).KeyboardEnter(surface);
    },
    [](void* d, wl_keyboard*, std::uint32_t, wl_surface*) { SeatOf(d).KeyboardLeave(); },
    [](void* d, wl_keyboard*, std::uint32_t serial, std::uint32_t time, std::uint32_t key,
       std::uint32_t state) { SeatOf(d).Key(serial, time, key, state); },
    [](void* d, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
       std::uint32_t locked,
       std::uint32_t group) { SeatOf(d).Modifiers(depressed, latched, locked, group); },
    [](void* d, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
      SeatOf(d).RepeatInfo(rate, delay);
    },
};

// The empty entries take the scrolling and frame events, which are dropped. They have to be there,
// because libwayland aborts when an event arrives for a null entry.
const wl_pointer_listener kPointerListener = {
    [](void* d, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
       wl_fixed_t y) { SeatOf(d).PointerEnter(serial, surface, x, y); },
    [](void* d, wl_pointer*, std::uint32_t, wl_surface*) { SeatOf(d).PointerLeave(); },
    [](void* d, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) { SeatOf(d).Motion(x, y); },
    [](void* d, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
       std::uint32_t state) { SeatOf(d).Button(serial, button, state); },
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_seat_listener kSeatListener = {
    [](void* d, wl_seat*, std::uint32_t capabilities) { SeatOf(d).Capabilities(capabilities); },
    [](void*, wl_seat*, const char*) {},
};

}  // namespace

// No device is created here: the compositor announces what the seat has, and Capabilities creates
// the objects then. A null xkb context is tolerated, as Keymap checks for it.
Seat::Seat(WaylandConnection& connection, wl_seat* seat, std::uint32_t name)
    : connection_(connection),
      seat_(seat),
      name_(name),
      xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

// What was made from the seat goes before the seat itself. Releasing the keyboard and pointer can
// still queue events, so the connection's queue must exist until this is done.
Seat::~Seat() {
  clipboard_.reset();
  ReleaseKeyboard();
  ReleasePointer();
  ReleaseTouch();
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
  wl_seat_release(seat_);
}

// Each announcement carries the full set of devices, not a change to it. The null checks keep an
// existing object when its device is announced again, and a missing bit releases the object.
void Seat::Capabilities(std::uint32_t capabilities) {
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool touch = capabilities & WL_SEAT_CAPABILITY_TOUCH;
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!keyboard) {
    ReleaseKeyboard();
  }
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer) {
    ReleasePointer();
  }
  if (touch && touch_ == nullptr) {
    TakeTouch();
  } else if (!touch) {
    ReleaseTouch();
  }
}

void Seat::ReleaseKeyboard() {
  if (keyboard_ == nullptr) return;
  // A released keyboard delivers no more events, so the leave is carried out here: the repeat ends
  // and the focused window gets its Deactivated.
  KeyboardLeave();
  wl_keyboard_release(keyboard_);
  keyboard_ = nullptr;
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  // With a null state, Key ignores keys until a new keymap arrives.
  state_ = nullptr;
  keymap_ = nullptr;
}

void Seat::ReleasePointer() {
  if (pointer_ == nullptr) return;
  // Run by hand for the same reason as the keyboard's leave, so that a button still held ends in
  // CaptureLost.
  PointerLeave();
  wl_pointer_release(pointer_);
  pointer_ = nullptr;
  // The surface shows a buffer that belongs to the theme, so it is destroyed first. ShowCursor
  // makes both again when needed.
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
  cursorSurface_ = nullptr;
  theme_ = nullptr;
}

// Clears the focus without queueing Deactivated or CaptureLost, since such an event would point to
// the window being forgotten.
void Seat::Forget(WaylandWindow* window) {
  if (keyboardFocus_ == window) {
    keyboardFocus_ = nullptr;
    repeat_.Stop();
  }
  if (pointerFocus_ == window) pointerFocus_ = nullptr;
  if (touchFocus_ == window) touchFocus_ = nullptr;
}

void Seat::Forget(TitleBar* bar) {
  if (barFocus_ == bar) barFocus_ = nullptr;
  if (touchBar_ == bar) touchBar_ = nullptr;
}

void Seat::Copy(const std::string& text) {
  // Without a data device manager the copy is silently dropped.
  if (connection_.dataDevices == nullptr) return;
  if (clipboard_ == nullptr)
    clipboard_ = std::make_unique<Clipboard>(connection_.dataDevices, seat_);
  // The compositor accepts a selection only with the serial of an input event; Key and Button
  // store theirs for this.
  clipboard_->Take(text, inputSerial_);
}

void Seat::Push(Event event) {
  connection_.events.push_back(event);
}

void Seat::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
  xkb_keymap* keymap = nullptr;
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && xkb_ != nullptr) {
    // Mapped privately, as the protocol demands in newer versions of the seat, where a shared
    // mapping may fail.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      keymap = xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text),
                                          XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
      munmap(text, size);
    }
  }
  // The descriptor is ours once received, so it is closed on every path, also for a format that is
  // not read.
  close(fd);
  // A keymap that cannot be read or compiled leaves the former one in use.
  if (keymap == nullptr) return;
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  // The new state starts with no modifiers active, until the compositor's next Modifiers.
  state_ = xkb_state_new(keymap_);
}

void Seat::KeyboardEnter(wl_surface* surface) {
  // For a surface that is no window's the focus becomes null, and QueueKey drops the keys typed
  // there.
  keyboardFocus_ = connection_.WindowOf(surface);
  if (keyboardFocus_ == nullptr) return;
  Event event;
  event.type = Event::Type::Activated;
  event.window = keyboardFocus_;
  Push(event);
}

void Seat::KeyboardLeave() {
  // The repeat ends even when no window has the focus. Clearing the focus below makes a second
  // leave, such as the one from ReleaseKeyboard, queue nothing.
  repeat_.Stop();
  if (keyboardFocus_ == nullptr) return;
  Event event;
  event.type = Event::Type::Deactivated;
  event.window = keyboardFocus_;
  keyboardFocus_ = nullptr;
  Push(event);
}

void Seat::Key(std::uint32_t serial, std::uint32_t time, std::uint32_t key, std::uint32_t state) {
  inputSerial_ = serial;
  if (state_ == nullptr) return;
  // Wayland numbers keys as the kernel does; xkb numbers them 8 higher, as X does.
  const xkb_keycode_t keycode = key + 8;
  const bool press = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  if (!press) {
    // Only the release of the repeating key ends the repeat: with A held and then B pressed,
    // letting go of A leaves B repeating.
    repeat_.Released(keycode);
  } else if (xkb_keymap_key_repeats(keymap_, keycode)) {
    // The compositor's time has an unspecified base, so repeats run on our own steady clock. A key
    // the keymap marks as not repeating, such as Shift, leaves a running repeat alone.
    repeat_.Pressed(keycode, unixdesktop::SteadyMs());
  }
  // Kept for the repeats, which have no event of their own to take a time from.
  keyTime_ = time;
  QueueKey(keycode, press, false);
}

// Both real key events and repeats come through here. The keysym is looked up in the current state
// each time, so pressing Shift changes what a held key repeats.
void Seat::QueueKey(xkb_keycode_t keycode, bool press, bool repeat) {
  if (keyboardFocus_ == nullptr) return;
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, keycode);
  const auto& bridge = connection_.accessibility;
  // Assistive programs see the stroke before the window does, and one they consume never becomes
  // an event.
  if (bridge != nullptr && bridge->Listening()) {
    atspi::KeyStroke stroke;
    stroke.press = press;
    stroke.keysym = keysym;
    stroke.keycode = keycode;
    stroke.modifiers = xkb_state_serialize_mods(state_, XKB_STATE_MODS_EFFECTIVE);
    stroke.time = keyTime_;
    char text[16] = {};
    xkb_state_key_get_utf8(state_, keycode, text, sizeof text);
    const auto first = static_cast<unsigned char>(text[0]);
    // Control characters do not count as text: Ctrl+C yields 0x03 and is sent under its keysym's
    // name. An arrow key yields an empty string and goes the same way. The unsigned cast lets the
    // bytes of non-ASCII characters, 0x80 and above, pass as text.
    if (first >= 0x20 && first != 0x7f) {
      stroke.isText = true;
      stroke.text = text;
    } else {
      char name[64] = {};
      xkb_keysym_get_name(keysym, name, sizeof name);
      stroke.text = name;
    }
    if (bridge->KeyConsumed(stroke)) return;
  }
  Event event;
  event.type = press ? Event::Type::KeyDown : Event::Type::KeyUp;
  event.window = keyboardFocus_;
  event.key = unixdesktop::KeyOfKeysym(keysym);
  event.ctrl =
      xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
  // Shortcut letters go by the key's other layouts as well, so that Ctrl+C copies while a
  // layout without Latin letters is chosen, as on X11.
  const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, keycode);
  // Runs only for a Ctrl key that the chosen layout maps to Key::Other, and stops at the first
  // layout that gives A or C. Level 0 is the unshifted symbol.
  for (xkb_layout_index_t layout = 0; event.ctrl && event.key == Key::Other && layout < layouts;
       ++layout) {
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms) < 1) continue;
    const ui::Key letter = unixdesktop::KeyOfKeysym(syms[0]);
    // Other keys found this way are ignored, so the key stays Key::Other unless it is one of these
    // two letters.
    if (letter == Key::A || letter == Key::C) event.key = letter;
  }
  event.shift =
      xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
  event.alt = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
  event.repeat = repeat;
  Push(event);
}

void Seat::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                     std::uint32_t group) {
  // The compositor sends one effective layout, which goes in as the locked one with the depressed
  // and latched layouts at 0.
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

void Seat::RepeatInfo(std::int32_t rate, std::int32_t delay) {
  repeat_.SetRate(rate, delay);
}

int Seat::RepeatDueIn(std::int64_t nowMs) const {
  // -1 tells the caller that there is no repeat to wait for.
  return keyboardFocus_ == nullptr ? -1 : repeat_.DueIn(nowMs);
}

void Seat::Repeat(std::int64_t nowMs) {
  if (keyboardFocus_ == nullptr) return;
  // Take returns 0 when nothing is due. No real key is mistaken for that, since Key adds 8 to
  // every code.
  if (const std::uint32_t key = repeat_.Take(nowMs)) QueueKey(key, true, true);
}

void Seat::PointerEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  pointerFocus_ = connection_.WindowOf(surface);
  barFocus_ = connection_.TitleBarOf(surface);
  // Setting the cursor requires the serial of the latest enter, so it is kept apart from the input
  // serial.
  enterSerial_ = serial;
  // Buttons pressed before the pointer came in are not this window's to count.
  buttonsHeld_ = 0;
  if (pointerFocus_ == nullptr && barFocus_ == nullptr) return;
  // After an enter the cursor is undefined until the client sets one.
  ShowCursor();
  // The enter carries the position itself, so it is passed on as a first move.
  Motion(x, y);
}

// While a button is held the compositor leaves the window only when it ends the implicit grab
// without a release (the pointer device went away, the compositor took the pointer): what the
// button was doing ends there, as when another program takes an X11 grab.
void Seat::PointerLeave() {
  if (barFocus_ != nullptr) barFocus_->PointerLeft();
  barFocus_ = nullptr;
  // CaptureLost goes out only with a button down; an ordinary leave queues nothing.
  if (pointerFocus_ != nullptr && buttonsHeld_ > 0) {
    Event event;
    event.type = Event::Type::CaptureLost;
    event.window = pointerFocus_;
    Push(event);
  }
  buttonsHeld_ = 0;
  pointerFocus_ = nullptr;
}

void Seat::Motion(wl_fixed_t x, wl_fixed_t y) {
  if (barFocus_ != nullptr) barFocus_->PointerAt(x, y);
  if (pointerFocus_ == nullptr) return;
  surfaceX_ = x;
  surfaceY_ = y;
  Event event;
  event.type = Event::Type::MouseMove;
  event.window = pointerFocus_;
  event.at = PointerAt();
  Push(event);
}

// The pointer is kept where the compositor put it on the surface and turned into the window's
// pixels when used, so that a press after a scale change lands where the window now is.
Point Seat::PointerAt() const {
  // Callers check first that a window has the pointer; there is no null check here.
  const int scale = pointerFocus_->Scale();
  return {PixelAt(surfaceX_, scale), PixelAt(surfaceY_, scale)};
}

void Seat::Button(std::uint32_t serial, std::uint32_t button, std::uint32_t state) {
  inputSerial_ = serial;
  const bool press = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (barFocus_ != nullptr && (button == BTN_LEFT || button == BTN_RIGHT))
    barFocus_->Button(seat_, serial, button == BTN_LEFT, press, false);
  if (pointerFocus_ == nullptr) return;
  // Counts buttons rather than keeping a flag: after left and right are pressed and left is
  // released, one is still held and a leave still sends CaptureLost. The floor of 0 absorbs the
  // release of a button whose press was not counted.
  buttonsHeld_ = press ? buttonsHeld_ + 1 : std::max(0, buttonsHeld_ - 1);
  Event event;
  event.window = pointerFocus_;
  event.button = ButtonOf(button);
  // Buttons without a counterpart send no event, but they are counted above, so their presses and
  // releases balance.
  if (event.button == MouseButton::Other) return;
  event.type = press ? Event::Type::MouseDown : Event::Type::MouseUp;
  event.at = PointerAt();
  event.shift = ShiftHeld();
  Push(event);
}

bool Seat::ShiftHeld() const {
  return state_ != nullptr &&
         xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
}

// The shape belongs to the seat, not the window: it is remembered even when the pointer is
// elsewhere and applies at the next enter.
void Seat::SetCursor(WaylandWindow* window, PointerShape shape) {
  shape_ = shape;
  if (window == pointerFocus_) ShowCursor();
}

void Seat::ScaleChanged(WaylandWindow* window) {
  // The cursor's images are loaded for one scale, so a new scale needs others.
  if (window == pointerFocus_) ShowCursor();
}

void Seat::AppearanceChanged() {
  ShowCursor();
}

// The user's theme and size: XCURSOR_THEME and XCURSOR_SIZE where set (to a name, to a size),
// else the desktop's settings, else the default theme at 24 pixels.
void Seat::ShowCursor() {
  if (pointer_ == nullptr || (pointerFocus_ == nullptr && barFocus_ == nullptr)) return;
  const char* themeVariable = std::getenv("XCURSOR_THEME");
  const char* sizeVariable = std::getenv("XCURSOR_SIZE");
  const portal::DesktopAppearance none;
  const auto& desktop = connection_.settings != nullptr ? connection_.settings->Appearance() : none;
  const std::string theme = themeVariable != nullptr && *themeVariable != '\0'
                                ? std::string(themeVariable)
                                : desktop.cursorTheme;
  // atoi gives 0 for text that is no number, which then falls through to the desktop's size or 24.
  int size = sizeVariable != nullptr ? std::atoi(sizeVariable) : 0;
  if (size <= 0) size = desktop.cursorSize > 0 ? desktop.cursorSize : 24;
  // Loaded at the window's scale, or the whole scale above a fractional one, which the
  // compositor shrinks.
  const int scale =
      WholeScaleAbove(pointerFocus_ != nullptr ? pointerFocus_->Scale() : barFocus_->Scale());
  // Loading a theme reads files, so it is kept until the scale, name or size differs. This also
  // makes repeated calls on every enter cheap.
  if (theme_ == nullptr || cursorScale_ != scale || cursorTheme_ != theme || cursorSize_ != size) {
    if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
    // A size of 24 at scale 2 asks for images of 48 pixels. A null name stands for the default
    // theme.
    theme_ = wl_cursor_theme_load(theme.empty() ? nullptr : theme.c_str(), size * scale,
                                  connection_.shm);
    cursorScale_ = scale;
    cursorTheme_ = theme;
    cursorSize_ = size;
  }
  if (theme_ == nullptr) return;
  wl_cursor* cursor = nullptr;
  const char* const arrow[] = {"left_ptr", "default"};
  const char* const noDrop[] = {"dnd-no-drop", "no-drop", "not-allowed", "crossed_circle"};
  if (shape_ == PointerShape::NoDrop && barFocus_ == nullptr) {
    // Themes name this shape differently, and the first name found wins. With none of them found,
    // the arrow below is used; over a title bar it is always the arrow.
    for (const char* name : noDrop)
      if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(theme_, name);
  }
  for (const char* name : arrow)
    if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(theme_, name);
  if (cursor == nullptr || cursor->image_count == 0) return;
  // Only the first image is used, so an animated cursor stands still.
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  // The buffer belongs to the theme and is not destroyed here.
  if (buffer == nullptr) return;
  if (cursorSurface_ == nullptr)
    cursorSurface_ = wl_compositor_create_surface(connection_.compositor);
  wl_surface_set_buffer_scale(cursorSurface_, scale);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(cursorSurface_);
  // The hotspot is given in surface units while the image's is in pixels: 10 at scale 2 becomes 5.
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                        static_cast<std::int32_t>(image->hotspot_x) / scale,
                        static_cast<std::int32_t>(image->hotspot_y) / scale);
}

}  // namespace ui::wayland
