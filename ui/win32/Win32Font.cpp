// Opens a font with CreateFontW at a character height of the requested pixels (a negative
// height, so that the internal leading comes on top), after checking with EnumFontFamiliesExW
// which requested family is installed.
#include "ui/win32/Win32Font.h"

#include "ui/Exception.h"
#include "ui/win32/Utf16.h"

namespace ui::win32 {
namespace {

// The logical face of dialogs, which GDI maps to Windows' own sans-serif face (Tahoma) or, where
// that is missing, to the closest one installed.
const wchar_t kLogicalDialogFace[] = L"MS Shell Dlg 2";

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one match is enough
}

bool FamilyInstalled(const std::wstring& family) {
  if (family.empty() || family.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  family.copy(query.lfFaceName, family.size());
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

std::wstring ChooseFamily(const std::vector<std::string>& families) {
  for (const std::string& family : families) {
    if (family == "sans-serif") return kLogicalDialogFace;
    if (FamilyInstalled(WideFromUtf8(family))) return WideFromUtf8(family);
  }
  return kLogicalDialogFace;
}

Win32Font::Win32Font(const FontSpec& request) {
  const std::wstring face = ChooseFamily(request.families);
  font_ = CreateFontW(-request.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      request.antialias ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (font_ == nullptr) throw Exception("cannot open a font for the requested families");
  measureDc_ = CreateCompatibleDC(nullptr);
  previousFont_ = SelectObject(measureDc_, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(measureDc_, &metrics);
  lineHeight_ = metrics.tmHeight;  // ascent + descent
}

Win32Font::~Win32Font() {
  SelectObject(measureDc_, previousFont_);
  DeleteDC(measureDc_);
  DeleteObject(font_);
}

int Win32Font::TextWidth(std::string_view utf8) const {
  const std::wstring text = WideFromUtf8(utf8);
  SIZE size{};
  GetTextExtentPoint32W(measureDc_, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

std::string Win32Font::FamilyName() const {
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(measureDc_, LF_FACESIZE, face);
  return Utf8FromWide(face);
}

}  // namespace ui::win32
