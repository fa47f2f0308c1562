// The COM and Active Accessibility headers, on top of the backend's Windows headers, for the
// files that publish the window to screen readers.
#pragma once

#include <ole2.h>
#include <oleacc.h>

#include "ui/win32/WindowsHeaders.h"
