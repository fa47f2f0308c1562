// The X headers the tests use. They define None and Bool as macros, which GoogleTest also uses
// as names, so they are included through X11TestSupport.h after GoogleTest.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
