// The Windows clipboard: open, empty, set and close, with a brief retry while another program
// holds it open.
#include "ui/win32/Clipboard.h"

#include <cstring>

#include "ui/win32/Utf16.h"

namespace ui::win32 {
namespace {

// At most about 50 ms in all: long enough for a program that only reads the clipboard, short
// enough that the window does not seem to hang.
constexpr int kOpenAttempts = 6;
constexpr DWORD kOpenPauseMs = 10;

bool OpenClipboardSoon(HWND owner) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (attempt > 0) Sleep(kOpenPauseMs);
    if (OpenClipboard(owner)) return true;
  }
  return false;
}

// The text in movable global memory, as the clipboard takes it; nullptr when there is none.
HGLOBAL GlobalTextOf(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return nullptr;
  void* at = GlobalLock(memory);
  if (at == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(at, text.c_str(), bytes);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

std::wstring ClipboardTextOf(const std::string& text) {
  std::wstring wide;
  for (wchar_t c : WideFromUtf8(text)) {
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  return wide;
}

bool PutOnClipboard(HWND owner, const std::string& text) {
  HGLOBAL memory = GlobalTextOf(ClipboardTextOf(text));
  if (memory == nullptr) return false;
  if (!OpenClipboardSoon(owner)) {
    GlobalFree(memory);
    return false;
  }
  // Once set, the memory is the system's.
  const bool set = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  if (!set) GlobalFree(memory);
  CloseClipboard();
  return set;
}

}  // namespace ui::win32
