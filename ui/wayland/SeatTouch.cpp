// The seat's touchscreen, turned into the pointer's left button so that everything a press
// works (the controls, a held arrow, the grid's drag) works by touch as well, as an X server's
// pointer emulation and Windows do: the first finger down presses where it touches, its motion
// moves, and its lift releases. The compositor keeps sending a finger to the surface it came
// down on, the same implicit capture as a held button. Further fingers while one is down are
// ignored, and a cancel (the compositor took the touch for a gesture of its own) ends what the
// finger was doing as a lost capture does.
#include <wayland-client.h>

#include "ui/wayland/Seat.h"
#include "ui/wayland/SurfaceScale.h"
#include "ui/wayland/TitleBar.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"

namespace ui::wayland {
namespace {

Seat& SeatOf(void* data) {
  return *static_cast<Seat*>(data);
}

const wl_touch_listener kTouchListener = {
    [](void* d, wl_touch*, std::uint32_t serial, std::uint32_t, wl_surface* surface,
       std::int32_t id, wl_fixed_t x,
       wl_fixed_t y) { SeatOf(d).TouchDown(serial, surface, id, x, y); },
    [](void* d, wl_touch*, std::uint32_t serial, std::uint32_t, std::int32_t id) {
      SeatOf(d).TouchUp(serial, id);
    },
    [](void* d, wl_touch*, std::uint32_t, std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
      SeatOf(d).TouchMotion(id, x, y);
    },
    [](void*, wl_touch*) {},
    [](void* d, wl_touch*) { SeatOf(d).TouchCancel(); },
    [](void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_touch*, std::int32_t, wl_fixed_t) {},
};

}  // namespace

void Seat::TakeTouch() {
  touch_ = wl_seat_get_touch(seat_);
  wl_touch_add_listener(touch_, &kTouchListener, this);
}

// A touchscreen that goes away with a finger down takes the finger along: what it was doing
// ends there, as when the pointer goes with its button held.
void Seat::ReleaseTouch() {
  if (touch_ == nullptr) return;
  TouchCancel();
  wl_touch_release(touch_);
  touch_ = nullptr;
}

void Seat::TouchDown(std::uint32_t serial, wl_surface* surface, std::int32_t id, wl_fixed_t x,
                     wl_fixed_t y) {
  if (finger_) return;
  inputSerial_ = serial;
  // A finger on a window's own title bar works the bar as the left button does; it is the one
  // followed all the same, so that a second finger on the window stays ignored while it is down.
  finger_ = id;
  touchFocus_ = connection_.WindowOf(surface);
  touchBar_ = connection_.TitleBarOf(surface);
  touchX_ = x;
  touchY_ = y;
  if (touchBar_ != nullptr) {
    touchBar_->PointerAt(x, y);
    touchBar_->Button(seat_, serial, true, true, true);
  }
  PushTouch(Event::Type::MouseDown);
}

void Seat::TouchMotion(std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
  if (finger_ != id) return;
  touchX_ = x;
  touchY_ = y;
  if (touchBar_ != nullptr) touchBar_->PointerAt(x, y);
  PushTouch(Event::Type::MouseMove);
}

void Seat::TouchUp(std::uint32_t serial, std::int32_t id) {
  if (finger_ != id) return;
  inputSerial_ = serial;
  // A lifted finger leaves nothing under it to show hovered.
  if (touchBar_ != nullptr) {
    touchBar_->Button(seat_, serial, true, false, true);
    touchBar_->PointerLeft();
  }
  PushTouch(Event::Type::MouseUp);
  finger_.reset();
  touchFocus_ = nullptr;
  touchBar_ = nullptr;
}

void Seat::TouchCancel() {
  if (finger_) PushTouch(Event::Type::CaptureLost);
  if (touchBar_ != nullptr) touchBar_->PointerLeft();
  finger_.reset();
  touchFocus_ = nullptr;
  touchBar_ = nullptr;
}

// Like the pointer's, the finger's place becomes the window's pixels when used.
void Seat::PushTouch(Event::Type type) {
  if (touchFocus_ == nullptr) return;
  Event event;
  event.type = type;
  event.window = touchFocus_;
  event.button = MouseButton::Left;
  const int scale = touchFocus_->Scale();
  event.at = {PixelAt(touchX_, scale), PixelAt(touchY_, scale)};
  if (type == Event::Type::MouseDown) event.shift = ShiftHeld();
  Push(event);
}

}  // namespace ui::wayland
