// Which of the portal's settings the windows follow, and what a value of the wrong kind does.
#include <gtest/gtest.h>

#include "ui/portal/DesktopSettings.h"

namespace ui::portal {
namespace {

// isText keeps its default of false, which is what makes ApplySetting treat the value as a number.
SettingValue Number(std::int64_t n) {
  SettingValue value;
  value.number = n;
  return value;
}

// The number stays 0 here, so only isText tells this value apart from Number(0).
SettingValue Text(const char* text) {
  SettingValue value;
  value.isText = true;
  value.text = text;
  return value;
}

constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kGnome = "org.gnome.desktop.interface";

TEST(AppearanceSettings, ColorSchemeIsDarkForOneLightForTwoAndNoPreferenceOtherwise) {
  const std::pair<std::int64_t, ColorScheme> cases[] = {
      {1, ColorScheme::Dark},          {2, ColorScheme::Light},
      {0, ColorScheme::NoPreference},  {3, ColorScheme::NoPreference},
      {-1, ColorScheme::NoPreference},
  };
  for (const auto& [number, scheme] : cases) {
    SCOPED_TRACE(number);
    DesktopAppearance appearance;
    // Starting from Light rather than the default makes the NoPreference rows prove a write: for
    // 3, ApplySetting must return true and also replace Light.
    appearance.colorScheme = ColorScheme::Light;
    EXPECT_TRUE(ApplySetting(appearance, kAppearance, "color-scheme", Number(number)));
    EXPECT_EQ(appearance.colorScheme, scheme);
  }
}

TEST(AppearanceSettings, CursorThemeAndSizeComeFromGnomesInterfaceSettings) {
  DesktopAppearance appearance;
  // Both calls share one appearance, so the final checks also show that setting the size leaves
  // the theme alone.
  EXPECT_TRUE(ApplySetting(appearance, kGnome, "cursor-theme", Text("DMZ-Black")));
  EXPECT_TRUE(ApplySetting(appearance, kGnome, "cursor-size", Number(48)));
  EXPECT_EQ(appearance.cursorTheme, "DMZ-Black");
  EXPECT_EQ(appearance.cursorSize, 48);
}

TEST(AppearanceSettings, OtherSettingsAndValuesOfTheWrongKindChangeNothing) {
  struct Case {
    const char* nameSpace;
    const char* key;
    SettingValue value;
  };
  // Each row misses on namespace, key, kind or range: -24 is a number as cursor-size needs, but
  // falls below the lower bound of 0.
  const Case cases[] = {
      {kAppearance, "color-scheme", Text("dark")}, {kGnome, "cursor-size", Text("48")},
      {kGnome, "cursor-size", Number(-24)},        {kGnome, "cursor-theme", Number(3)},
      {kGnome, "color-scheme", Number(1)},  // GNOME's own key of that name is a text, not this
      {kAppearance, "cursor-size", Number(48)},    {"org.example", "cursor-theme", Text("Other")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nameSpace << " " << c.key);
    DesktopAppearance appearance;
    // None of these are the defaults, so a rejected setting that reset a field would be caught
    // too. They also differ from the rows' values: taking Number(1) as the portal's color-scheme
    // would turn Light into Dark.
    appearance.colorScheme = ColorScheme::Light;
    appearance.cursorTheme = "Adwaita";
    appearance.cursorSize = 24;
    EXPECT_FALSE(ApplySetting(appearance, c.nameSpace, c.key, c.value));
    EXPECT_EQ(appearance.colorScheme, ColorScheme::Light);
    EXPECT_EQ(appearance.cursorTheme, "Adwaita");
    EXPECT_EQ(appearance.cursorSize, 24);
  }
}

}  // namespace
}  // namespace ui::portal
