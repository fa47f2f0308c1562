#include "ui/web/ErrorBox.h"

#include "ui/web/PageCalls.h"
#include "ui/web/WebPlatform.h"

namespace ui::web {

ErrorBox::ErrorBox(WebPlatform& platform, const std::string& caption, const std::string& text,
                   int pixelsPerInch)
    : font_(errorbox::ErrorBoxFont(pixelsPerInch)),
      layout_(errorbox::LayOutErrorBox(font_, text, pixelsPerInch)) {
  WindowSpec request;
  request.title = caption;
  request.bounds = layout_.client;
  window_ = std::make_unique<WebWindow>(platform, request, PageScale(), true);
  // The canvas shows the text; a screen reader reads it from the page.
  veltrum_page_describe_box(window_->Id(), text.c_str());
  dialog_ = std::make_unique<errorbox::ErrorBoxDialog>(*window_, font_, layout_, pixelsPerInch);
}

}  // namespace ui::web
