// What the platform shares with its windows: the window classes it registered, the queue of
// translated events that WaitEvent hands out, the window that owns the error box, and the news
// that a screen reader has started listening.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

class Desktop {
 public:
  explicit Desktop(HINSTANCE instance) : instance(instance) {}
  // Unregisters the classes; the windows that used them are gone by then, since each holds on
  // to the desktop.
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // The window class named after the program's class name, registered with procedure on first
  // use. Throws ui::PlatformError when the class cannot be registered.
  std::wstring ClassFor(const std::string& className, WNDPROC procedure);

  // Drops the queued events of a window that is going away.
  void Forget(const NativeWindow* window);

  // How the program's first window is shown: as the program that started this one asked in
  // its start-up information (a shortcut set to start minimized, say); every later one SW_SHOW.
  int TakeStartupShowCommand();

  const HINSTANCE instance;
  std::deque<Event> events;
  HWND lastCreated = nullptr;  // owner of the error box
  // A window's bridge has just started listening: WaitEvent returns early for the first snapshot.
  bool listeningStarted = false;

 private:
  std::vector<std::wstring> classes_;
  bool startupShowTaken_ = false;
};

}  // namespace ui::win32
