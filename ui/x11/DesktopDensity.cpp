// Reads RESOURCE_MANAGER afresh each time rather than through XGetDefault, whose database Xlib
// loads once when the display opens and so never sees the desktop change its scale.
#include "ui/x11/DesktopDensity.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

#include "ui/Density.h"

namespace ui::x11 {
namespace {

constexpr int kLeast = DesignedPixelsPerInch / 4;
constexpr int kMost = DesignedPixelsPerInch * 10;

}  // namespace

int PixelsPerInchFromResources(const std::string& resources) {
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources.c_str());
  if (database == nullptr) return DesignedPixelsPerInch;
  char* type = nullptr;
  XrmValue value{};
  std::string text;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
    text.assign(value.addr, strnlen(value.addr, value.size));
  XrmDestroyDatabase(database);

  // The resource is written with a full stop whatever the user's locale.
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double dpi = 0;
  if (!(in >> dpi) || !std::isfinite(dpi) || dpi <= 0) return DesignedPixelsPerInch;
  return std::clamp(static_cast<int>(std::lround(std::min(dpi, double{kMost}))), kLeast, kMost);
}

int ReadDesktopPixelsPerInch(Display* display, Window root) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // A resource database is a few kilobytes; 16 MB is far past any real one.
  const long kMaxLongs = 4 << 20;
  if (XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, kMaxLongs, False, XA_STRING, &type,
                         &format, &count, &remaining, &data) != Success) {
    return DesignedPixelsPerInch;
  }
  std::string resources;
  if (data != nullptr && type == XA_STRING && format == 8)
    resources.assign(reinterpret_cast<const char*>(data), count);
  if (data != nullptr) XFree(data);
  return PixelsPerInchFromResources(resources);
}

}  // namespace ui::x11
