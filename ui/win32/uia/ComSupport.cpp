/*
 * Turns the library's UTF-8 text, numbers and lists into the COM types handed to screen readers,
 * and a BSTR back into UTF-8. Text and arrays are new allocations owned by the receiver;
 * VariantClear frees a text variant along with its string.
 */
#include "ui/win32/uia/ComSupport.h"

#include <string>

#include "ui/win32/Utf16.h"

namespace ui::win32 {

BSTR BstrFromUtf8(std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  // The explicit length keeps zeros inside the text.
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string Utf8FromBstr(BSTR text) {
  if (text == nullptr) return {};
  return Utf8FromWide(std::wstring_view(text, SysStringLen(text)));
}

VARIANT VariantOfInt(int value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = value;
  return variant;
}

VARIANT VariantOfBool(bool value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_BOOL;
  // VARIANT_TRUE is -1, so a bool cannot be stored directly.
  variant.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return variant;
}

VARIANT VariantOfDouble(double value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_R8;
  variant.dblVal = value;
  return variant;
}

VARIANT VariantOfText(std::string_view utf8) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_BSTR;
  variant.bstrVal = BstrFromUtf8(utf8);
  return variant;
}

SAFEARRAY* IntArray(const std::vector<int>& values) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
  // Out of memory gives the caller nullptr.
  if (array == nullptr) return nullptr;
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    LONG value = values[static_cast<std::size_t>(i)];
    SafeArrayPutElement(array, &i, &value);
  }
  return array;
}

}  // namespace ui::win32
