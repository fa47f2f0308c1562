// libdecor calls back on the display's default queue, so the backend's event loop dispatches it
// with everything else. The decorations of the plugin are synchronized subsurfaces: what it draws
// shows with the window's next commit, which it asks for through the commit callback.
#include "ui/wayland/LibdecorToplevel.h"

#include <libdecor.h>

#include "ui/wayland/WaylandWindow.h"

namespace ui::wayland {
namespace {

LibdecorToplevel& ToplevelOf(void* data) {
  return *static_cast<LibdecorToplevel*>(data);
}

libdecor_frame_interface frameInterface = {
    [](libdecor_frame*, libdecor_configuration* configuration, void* d) {
      ToplevelOf(d).Configure(configuration);
    },
    [](libdecor_frame*, void* d) { ToplevelOf(d).Window().CloseRequested(); },
    [](libdecor_frame*, void* d) { ToplevelOf(d).Window().CommitDecorations(); },
    [](libdecor_frame*, const char*, void*) {},  // the window has no popups
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};

}  // namespace

LibdecorToplevel::LibdecorToplevel(libdecor* context, wl_surface* surface, WaylandWindow& window,
                                   const ToplevelNames& names)
    : window_(window), frame_(libdecor_decorate(context, surface, &frameInterface, this)) {
  libdecor_frame_set_title(frame_, names.title.c_str());
  libdecor_frame_set_app_id(frame_, names.appId.c_str());
  libdecor_frame_unset_capabilities(
      frame_,
      static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
}

LibdecorToplevel::~LibdecorToplevel() {
  libdecor_frame_unref(frame_);
}

void LibdecorToplevel::Map() {
  libdecor_frame_map(frame_);
}

// The minimum and maximum size are the content's, and where libdecor draws the title bar it
// adds its height to them.
void LibdecorToplevel::SetContentSize(int width, int height) {
  width_ = width;
  height_ = height;
  libdecor_frame_set_min_content_size(frame_, width, height);
  libdecor_frame_set_max_content_size(frame_, width, height);
  // Before the first configure the size goes with the answer to it.
  if (configured_) CommitSize(nullptr);
}

void LibdecorToplevel::SetParent(const Toplevel& parent) {
  if (const auto* same = dynamic_cast<const LibdecorToplevel*>(&parent))
    libdecor_frame_set_parent(frame_, same->frame_);
}

// Whatever size the compositor suggests, the window keeps its own.
void LibdecorToplevel::Configure(libdecor_configuration* configuration) {
  CommitSize(configuration);
  configured_ = true;
  window_.Configured();
}

void LibdecorToplevel::CommitSize(libdecor_configuration* configuration) {
  libdecor_state* state = libdecor_state_new(width_, height_);
  libdecor_frame_commit(frame_, state, configuration);
  libdecor_state_free(state);
}

}  // namespace ui::wayland
