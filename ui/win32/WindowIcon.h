// The window's icon from the sizes in its request: the small one for the caption and task bar
// buttons, the large one for Alt+Tab.
#pragma once

#include <vector>

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

// The image nearest in width to size, or nullptr when there is none.
const IconImage* NearestIcon(const std::vector<IconImage>& icons, int size);

// An icon with the image's colours and alpha; nullptr when Windows cannot make it. The caller
// destroys it with DestroyIcon.
HICON CreateIconFrom(const IconImage& image);

}  // namespace ui::win32
