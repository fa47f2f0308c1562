// The Wayland backend's platform, which the backend choice opens (ui/linux/BackendChoice.cpp).
#pragma once

#include <memory>

#include "ui/Platform.h"

namespace ui::wayland {

// Connects to the compositor that WAYLAND_DISPLAY names, or the default one. Throws
// ui::PlatformError when none answers.
std::unique_ptr<Platform> OpenWaylandPlatform();

}  // namespace ui::wayland
