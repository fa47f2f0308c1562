// The table of the Linux backends that the choice tries in order: what each reads of the
// environment, and how it is opened.
#pragma once

#include <vector>

#include "ui/linux/ChooseBackend.h"

namespace ui::linuxchoice {

// Wayland where a compositor answers, else X11, each opened by the opener given for it.
std::vector<Backend> LinuxBackends(Opener openWayland, Opener openX11);

}  // namespace ui::linuxchoice
