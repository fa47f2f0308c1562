/*
 * Asks the kernel, the C library or the steady clock anew at each call, keeping nothing between
 * calls, and maps keysyms to the class library's keys.
 */
#include "ui/unix/UnixDesktop.h"

#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <clocale>
#include <filesystem>

namespace ui::unixdesktop {

std::string ExecutablePath() {
  std::error_code error;
  // With the error_code overload a failed read sets error instead of throwing.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string DecimalSeparator() {
  const char* point = std::localeconv()->decimal_point;
  // Copied into a string at once, since a later setlocale or localeconv call may overwrite the
  // text.
  return point != nullptr && *point != '\0' ? point : ".";
}

std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void DrainWake(int wakeFd) {
  std::uint64_t count = 0;
  // An eventfd read needs 8 bytes, the size of count.
  [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
}

Key KeyOfKeysym(std::uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_Tab:
    // Shift+Tab usually arrives as this keysym, so the direction must come from the event's shift
    // flag.
    case XKB_KEY_ISO_Left_Tab:
      return Key::Tab;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return Key::Enter;
    case XKB_KEY_space:
      return Key::Space;
    case XKB_KEY_Escape:
      return Key::Escape;
    case XKB_KEY_Left:
    // The keypad sends this with Num Lock off; with it on, the same key sends KP_4, which ends as
    // Key::Other.
    case XKB_KEY_KP_Left:
      return Key::Left;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
      return Key::Right;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
      return Key::Up;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
      return Key::Down;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
      return Key::Home;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
      return Key::End;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior:
      return Key::PageUp;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next:
      return Key::PageDown;
    case XKB_KEY_a:
    // Shift or Caps Lock changes the keysym, not the key.
    case XKB_KEY_A:
      return Key::A;
    case XKB_KEY_c:
    case XKB_KEY_C:
      return Key::C;
    default:
      return Key::Other;
  }
}

}  // namespace ui::unixdesktop
