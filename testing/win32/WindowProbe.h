// Test support for windows of the Win32 backend: reads their pixels back from the screen and
// drives them with posted mouse messages, without the Windows headers in the tests.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "ui/Application.h"
#include "ui/Platform.h"

namespace ui::win32::testing {

// The colour of a pixel of the window's client area as it is on the screen.
Color ScreenPixel(NativeWindow& window, Point at);

// The colours of an area of the window's client area as it is on the screen, row by row.
std::vector<Color> ScreenPixels(NativeWindow& window, const Rect& area);

// A left click at a point of the client area: a press and a release, as the pointer sends them.
void PostClick(NativeWindow& window, Point at);

// Handles events until done() holds or timeoutMs passes; false on timeout.
bool PumpUntil(TApplication& application, const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace ui::win32::testing

namespace ui {

// How the tests' failure messages show a colour: (r, g, b).
void PrintTo(const Color& color, std::ostream* out);

}  // namespace ui
