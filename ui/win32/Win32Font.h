// A GDI font, opened from the first family of the request that is installed.
#pragma once

#include <string>
#include <vector>

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

// The face name to open: the first of families that is installed, where "sans-serif" stands for
// the logical dialog face, which GDI always maps to an installed sans-serif face; when none is
// installed, that dialog face as well.
std::wstring ChooseFamily(const std::vector<std::string>& families);

class Win32Font : public Font {
 public:
  explicit Win32Font(const FontSpec& request);
  ~Win32Font() override;
  Win32Font(const Win32Font&) = delete;
  Win32Font& operator=(const Win32Font&) = delete;

  int TextWidth(std::string_view utf8) const override;
  int LineHeight() const override { return lineHeight_; }
  std::string FamilyName() const override;

  HFONT Handle() const { return font_; }

 private:
  HFONT font_;
  HDC measureDc_;  // a memory DC with the font selected, for widths and the face name
  HGDIOBJ previousFont_;
  int lineHeight_ = 0;
};

}  // namespace ui::win32
