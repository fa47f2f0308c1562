// A toplevel whose title bar libdecor's plugin draws, on subsurfaces above the content, for a
// compositor that draws none: it drags the window and closes it. The size is fixed, so the title
// bar neither maximizes nor resizes the window.
#pragma once

#include "ui/wayland/Toplevel.h"

struct libdecor;
struct libdecor_configuration;
struct libdecor_frame;

namespace ui::wayland {

class LibdecorToplevel : public Toplevel {
 public:
  LibdecorToplevel(libdecor* context, wl_surface* surface, WaylandWindow& window,
                   const ToplevelNames& names);
  ~LibdecorToplevel() override;
  LibdecorToplevel(const LibdecorToplevel&) = delete;
  LibdecorToplevel& operator=(const LibdecorToplevel&) = delete;

  void Map() override;
  void SetContentSize(int width, int height) override;
  void SetParent(const Toplevel& parent) override;

  // The compositor's configure: the title bar is drawn for it and the configure acknowledged.
  void Configure(libdecor_configuration* configuration);
  WaylandWindow& Window() const { return window_; }

 private:
  void CommitSize(libdecor_configuration* configuration);

  WaylandWindow& window_;
  libdecor_frame* frame_ = nullptr;
  int width_ = 0, height_ = 0;
  bool configured_ = false;
};

}  // namespace ui::wayland
