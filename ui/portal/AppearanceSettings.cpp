// The settings by name: the portal's own color-scheme (org.freedesktop.appearance: 1 dark,
// 2 light, 0 or anything else no preference) and GNOME's cursor-theme and cursor-size
// (org.gnome.desktop.interface), which GTK and other toolkits read from the portal too.
#include "ui/portal/DesktopSettings.h"

namespace ui::portal {

bool ApplySetting(DesktopAppearance& appearance, std::string_view nameSpace, std::string_view key,
                  const SettingValue& value) {
  if (nameSpace == "org.freedesktop.appearance" && key == "color-scheme") {
    if (value.isText) return false;
    appearance.colorScheme = value.number == 1   ? ColorScheme::Dark
                             : value.number == 2 ? ColorScheme::Light
                                                 : ColorScheme::NoPreference;
    return true;
  }
  if (nameSpace != "org.gnome.desktop.interface") return false;
  if (key == "cursor-theme" && value.isText) {
    appearance.cursorTheme = value.text;
    return true;
  }
  if (key == "cursor-size" && !value.isText && value.number >= 0 && value.number <= 1024) {
    appearance.cursorSize = static_cast<int>(value.number);
    return true;
  }
  return false;
}

}  // namespace ui::portal
