// The desktop's settings that the windows follow, read from the settings portal
// (org.freedesktop.portal.Settings) on the session bus without ever waiting for it: the light or
// dark style, and the cursor theme and size that GNOME's settings give. Read at start and
// followed while the program runs; where there is no bus, no portal or no such setting, none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sd_bus;
struct sd_bus_message;

namespace ui::portal {

enum class ColorScheme { NoPreference, Dark, Light };

struct DesktopAppearance {
  ColorScheme colorScheme = ColorScheme::NoPreference;
  std::string cursorTheme;  // empty: none given
  int cursorSize = 0;       // 0: none given
};

// One setting's value as the portal sends it: a number or a text.
struct SettingValue {
  bool isText = false;
  std::int64_t number = 0;
  std::string text;
};

// Takes one setting into the appearance; false when it is none that the windows follow or its
// value makes no sense for it (a text for a size, a negative size), which leaves it as it was.
bool ApplySetting(DesktopAppearance& appearance, std::string_view nameSpace, std::string_view key,
                  const SettingValue& value);

class DesktopSettings {
 public:
  // Connects to the session bus and asks the portal, waiting for neither; nullptr where there is
  // no session bus or libsystemd is missing.
  static std::unique_ptr<DesktopSettings> Open();
  ~DesktopSettings();
  DesktopSettings(const DesktopSettings&) = delete;
  DesktopSettings& operator=(const DesktopSettings&) = delete;

  // What to wait for in the program's poll: the bus's descriptor, its poll events, and how long
  // until sd-bus must run (a reply's time limit) in milliseconds, -1 for no limit. -1 as the
  // descriptor once the bus has gone.
  int Fd() const;
  short PollEvents() const;
  int TimeoutMs() const;
  // Handles what the bus has sent, without waiting; true when the appearance changed.
  bool Process();
  const DesktopAppearance& Appearance() const { return appearance_; }

  // The bus's answers, for its callbacks.
  void ReadAllReplied(sd_bus_message* reply);
  void SettingChanged(sd_bus_message* signal);

 private:
  explicit DesktopSettings(sd_bus* bus) : bus_(bus) {}
  void Close();

  sd_bus* bus_;
  DesktopAppearance appearance_;
  bool changed_ = false;
};

}  // namespace ui::portal
