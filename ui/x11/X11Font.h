// A font opened through fontconfig and drawn with Xft.
#pragma once

#include <X11/Xft/Xft.h>

#include <array>
#include <memory>

#include "ui/Platform.h"
#include "ui/x11/Connection.h"

namespace ui::x11 {

class X11Font : public Font {
 public:
  // Throws ui::Exception when no font at all can be opened.
  X11Font(std::shared_ptr<Connection> connection, const FontSpec& request);
  ~X11Font() override;
  X11Font(const X11Font&) = delete;
  X11Font& operator=(const X11Font&) = delete;

  int TextWidth(std::string_view utf8) const override;
  int LineHeight() const override;
  std::string FamilyName() const override;

  XftFont* Handle() const { return font_; }
  int Ascent() const { return font_->ascent; }

 private:
  std::shared_ptr<Connection> connection_;
  XftFont* font_ = nullptr;
  // Advances of the printable ASCII characters, measured once: Xft adds advances without
  // kerning, so an ASCII text's width is their sum. Texts with other characters ask Xft.
  std::array<int, 128> asciiAdvance_{};
};

}  // namespace ui::x11
