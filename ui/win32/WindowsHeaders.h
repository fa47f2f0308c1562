// The Windows API headers, included the one way the backend needs them: lean, without the min
// and max macros, and without the CreateWindow and DrawText macros that would rename the
// methods of ui/Platform.h in every file that includes both.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif

#include <windows.h>
// The tablet and touch messages: the system's question which gestures a window takes.
#include <tpcshrd.h>

#undef CreateWindow
#undef DrawText
