// Small pieces for the objects that the backend hands to screen readers: BSTRs, variants and
// integer arrays made from the class library's values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/win32/uia/ComHeaders.h"

namespace ui::win32 {

// A new BSTR of the UTF-8 text; the caller frees it.
BSTR BstrFromUtf8(std::string_view utf8);
// The text of a BSTR as UTF-8; an empty text for nullptr.
std::string Utf8FromBstr(BSTR text);

VARIANT VariantOfInt(int value);
VARIANT VariantOfBool(bool value);
VARIANT VariantOfDouble(double value);
// The variant owns a new BSTR.
VARIANT VariantOfText(std::string_view utf8);

// A one-dimensional array of 32-bit integers (runtime ids, for example); the caller frees it.
SAFEARRAY* IntArray(const std::vector<int>& values);

}  // namespace ui::win32
