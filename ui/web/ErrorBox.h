// The error box in the page: the box that the Unix backends draw (ui/errorbox/), on a canvas of
// its own in a layer over the page that takes the page's input until the box is dismissed.
#pragma once

#include <memory>
#include <string>

#include "ui/Platform.h"
#include "ui/errorbox/ErrorBoxDialog.h"
#include "ui/web/WebFont.h"
#include "ui/web/WebWindow.h"

namespace ui::web {

class ErrorBox {
 public:
  // Throws ui::Exception when the page has no font to write the box in.
  ErrorBox(WebPlatform& platform, const std::string& caption, const std::string& text,
           int pixelsPerInch);

  const NativeWindow* Window() const { return window_.get(); }
  // Handles one event of the box's window; false once the box is dismissed.
  bool Handle(const Event& event) { return dialog_->Handle(event); }

 private:
  WebFont font_;
  errorbox::ErrorBoxLayout layout_;
  std::unique_ptr<WebWindow> window_;
  std::unique_ptr<errorbox::ErrorBoxDialog> dialog_;
};

}  // namespace ui::web
