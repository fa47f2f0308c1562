/*
 * Changes the display's resource property, resizes windows from outside and reads back window
 * pixels and the pointer's image, over a connection of its own. The constructor saves the root
 * window's RESOURCE_MANAGER text and the destructor puts it back, so changes made in between last
 * only as long as the object. ReadAndCloseDialog is static and uses none of that state; it works
 * through a separate ProgramProbe.
 */
#include "testing/x11/DensityDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <stdexcept>

#include "testing/x11/ProgramProbe.h"
#include "testing/x11/WindowPixels.h"
#include "ui/x11/X11Platform.h"

namespace ui::x11::testing {

DensityDesktop::DensityDesktop() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("tests cannot open the display");
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so 1 << 20 allows 4 MiB of text. The False keeps the
  // property in place while it is read.
  XGetWindowProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, 0, 1 << 20, False,
                     XA_STRING, &type, &format, &count, &remaining, &data);
  if (data != nullptr) {
    // Remembers whether there was a property of type STRING at all, so that the destructor can
    // choose between writing the text back and deleting the property.
    hadResources_ = type == XA_STRING;
    savedResources_.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
}

DensityDesktop::~DensityDesktop() {
  if (hadResources_) {
    SetResources(savedResources_);
  } else {
    XDeleteProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER);
  }
  XSync(display_, False);
  XCloseDisplay(display_);
}

void DensityDesktop::SetDpi(int pixelsPerInch) {
  // SetDpi(144) writes "Xft.dpi:\t144\n" as the whole text, so other resources are gone until the
  // destructor restores them.
  SetResources("Xft.dpi:\t" + std::to_string(pixelsPerInch) + "\n");
}

void DensityDesktop::SetResources(const std::string& text) {
  const Window root = DefaultRootWindow(display_);
  if (text.empty()) {
    XDeleteProperty(display_, root, XA_RESOURCE_MANAGER);
  } else {
    XChangeProperty(display_, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  }
  // When this returns, the server has made the change and sent out its property events, though the
  // program may not have handled them yet.
  XSync(display_, False);
}

void DensityDesktop::ForceClientSize(NativeWindow& window, int width, int height) {
  // The request comes over this object's connection, not the program's, so the program learns of
  // the new size only through its events.
  XResizeWindow(display_, XWindowOf(window), static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XSync(display_, False);
}

std::vector<Color> DensityDesktop::Pixels(NativeWindow& window, const Rect& area) {
  std::vector<Color> pixels = ReadWindowPixels(display_, XWindowOf(window), area);
  // An empty result counts as a failure, so a caller that gets a vector back has at least one
  // pixel.
  if (pixels.empty()) throw std::runtime_error("cannot read the window's pixels");
  return pixels;
}

std::vector<std::vector<Color>> DensityDesktop::ReadAndCloseDialog(const std::string& title,
                                                                   Color background,
                                                                   const std::vector<Rect>& areas,
                                                                   int timeoutMs) {
  ProgramProbe probe;
  const Window dialog = probe.WaitForPaintedWindow(title, background, timeoutMs);
  if (dialog == 0) return {};
  std::vector<std::vector<Color>> pixels;
  // One entry per area, in the same order. Capture clips to the window and gives an empty entry
  // when the window is no longer viewable, so an entry can be smaller than its area.
  for (const Rect& area : areas) pixels.push_back(probe.Capture(dialog, area));
  probe.Close(dialog);
  return pixels;
}

DensityDesktop::ShownPointer DensityDesktop::PointerImage() {
  XFixesCursorImage* image = XFixesGetCursorImage(display_);
  if (image == nullptr) throw std::runtime_error("cannot read the pointer's image");
  // The fields are copied out before the image is freed, so the result owns nothing of Xlib's.
  const ShownPointer shown{image->width, image->height, {image->xhot, image->yhot}};
  XFree(image);
  return shown;
}

}  // namespace ui::x11::testing
