// The process services of Windows (ui/ProcessServices.h): a program for the desktop has no
// console of its own, so its lines come in message boxes, and its text streams are the ones it
// was given or else the console of the command prompt it was started from.
#include <cerrno>
#include <cstdio>

#include "ui/ProcessServices.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui {

void ReportStartupFailure(const std::string& title, const std::string& text) {
  MessageBoxW(nullptr, win32::WideFromUtf8(text).c_str(), win32::WideFromUtf8(title).c_str(),
              MB_OK | MB_ICONSTOP);
}

namespace {

// A handle the program was given for the stream: a file, a pipe or a console.
bool Given(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

TextStreams ConnectTextStreams() {
  TextStreams streams{Given(STD_OUTPUT_HANDLE), Given(STD_ERROR_HANDLE)};
  if ((!streams.output || !streams.errors) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!streams.output) streams.output = std::freopen("CONOUT$", "w", stdout) != nullptr;
    if (!streams.errors) streams.errors = std::freopen("CONOUT$", "w", stderr) != nullptr;
  }
  return streams;
}

bool OutputReaderGone(int error) {
  const DWORD system = GetLastError();
  return error == EPIPE || system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE;
}

void ShowTextBox(const std::string& title, const std::string& text) {
  MessageBoxW(nullptr, win32::WideFromUtf8(text).c_str(), win32::WideFromUtf8(title).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

}  // namespace ui
