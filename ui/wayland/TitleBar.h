// The window's own title bar, for a compositor that draws none: a subsurface right above the
// window's content, drawn at the window's scale in the desktop's light or dark style. Dragging
// it moves the window, its buttons minimize and close it, and a right press or a long touch
// opens the compositor's window menu. The seat hands it the pointer (and touch, as the left
// button) while it is over the bar.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/wayland/SurfaceScale.h"
#include "ui/wayland/TitleBarGesture.h"
#include "ui/wayland/TitleBarLayout.h"

struct wp_viewport;
struct xdg_toplevel;

namespace ui::wayland {

class FreeTypeFont;
class ShmBuffers;
class WaylandConnection;
class WaylandWindow;

class TitleBar {
 public:
  TitleBar(WaylandConnection& connection, wl_surface* parent, xdg_toplevel* toplevel,
           WaylandWindow& window, std::string title);
  ~TitleBar();
  TitleBar(const TitleBar&) = delete;
  TitleBar& operator=(const TitleBar&) = delete;

  // Takes the width of the window's surface at its scale; returns the bar's height in units.
  int Fit(const SurfaceSize& window, int scale);
  int Scale() const { return scale_; }
  // The window has the keyboard or not.
  void SetActive(bool active);
  // The desktop's style changed.
  void FollowAppearance();
  // Draws the bar when it changed, to show with the window's commit that follows.
  void BeforeWindowCommit();

  // The pointer on the bar, in units of its surface, and its buttons; a touch is the left button.
  void PointerAt(wl_fixed_t x, wl_fixed_t y);
  void PointerLeft();
  void Button(wl_seat* seat, std::uint32_t serial, bool left, bool press, bool touch);
  // A held touch's long press: milliseconds until it is due (-1: none), and its turn.
  int DueIn(std::int64_t nowMs) const { return gesture_.DueIn(nowMs); }
  void Tick(std::int64_t nowMs);

 private:
  void Act(TitleBarAction action);
  void Changed();
  TitleBarPart PartUnderPointer() const;

  WaylandConnection& connection_;
  xdg_toplevel* toplevel_;
  WaylandWindow& window_;
  std::string title_;
  wl_surface* surface_ = nullptr;
  wl_subsurface* subsurface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  std::unique_ptr<ShmBuffers> buffers_;
  std::unique_ptr<FreeTypeFont> font_;
  std::vector<std::uint32_t> image_;
  TitleBarLayout layout_;
  SurfaceSize size_;
  int scale_ = 0;
  bool active_ = false;
  bool dark_ = false;
  bool dirty_ = true;
  TitleBarGesture gesture_;
  wl_fixed_t pointerX_ = 0, pointerY_ = 0;
  // The press a long touch opens the window menu for.
  wl_seat* pressSeat_ = nullptr;
  std::uint32_t pressSerial_ = 0;
};

}  // namespace ui::wayland
