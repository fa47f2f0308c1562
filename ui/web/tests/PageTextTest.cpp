// The page's keys and its reading of UTF-8, which need no page: they run under Node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/web/PageKeys.h"
#include "ui/web/Utf8Text.h"

namespace ui::web {
namespace {

TEST(PageKeys, NamesAndLettersOfTheKeyboardEvents) {
  struct Case {
    const char* key;
    const char* code;
    Key expected;
  };
  const Case cases[] = {
      {"Tab", "Tab", Key::Tab},
      {"Enter", "NumpadEnter", Key::Enter},
      {" ", "Space", Key::Space},
      {"Escape", "Escape", Key::Escape},
      {"ArrowLeft", "ArrowLeft", Key::Left},
      {"ArrowDown", "ArrowDown", Key::Down},
      {"Home", "Home", Key::Home},
      {"PageDown", "PageDown", Key::PageDown},
      {"a", "KeyA", Key::A},
      {"C", "KeyC", Key::C},
      // AZERTY: the key that types "a" is where QWERTY has Q, and the one at A types "q".
      {"a", "KeyQ", Key::A},
      {"q", "KeyA", Key::Other},
      // No Latin letter typed (Cyrillic, or a Mac's Option held): the key's place counts.
      {"с", "KeyC", Key::C},
      {"å", "KeyA", Key::A},
      {"F5", "F5", Key::Other},
      {"r", "KeyR", Key::Other},
      {"Unidentified", "", Key::Other},
      {"Shift", "ShiftLeft", Key::Other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyOfDom(c.key, c.code), c.expected) << c.key << " " << c.code;
}

// The desktop program's keys, and no others: the browser keeps Ctrl+Tab, Alt+Up, Ctrl+Left,
// Ctrl+R and the like.
TEST(PageKeys, TheProgramTakesTheDesktopsKeysAndLeavesTheRestToTheBrowser) {
  struct Case {
    Key key;
    bool alt, ctrl, takes;
  };
  const Case cases[] = {
      {Key::Tab, false, false, true},    {Key::Enter, false, false, true},
      {Key::Space, false, false, true},  {Key::Left, false, false, true},
      {Key::PageUp, false, false, true}, {Key::A, false, true, true},
      {Key::C, false, true, true},       {Key::Left, true, false, true},
      {Key::Right, true, false, true},   {Key::Home, true, false, true},
      {Key::End, true, false, true},     {Key::Tab, false, true, false},
      {Key::Up, true, false, false},     {Key::Left, false, true, false},
      {Key::A, false, false, false},     {Key::C, true, true, false},
      {Key::Left, true, true, false},    {Key::Other, false, false, false},
      {Key::Other, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramTakes(c.key, c.alt, c.ctrl), c.takes)
        << static_cast<int>(c.key) << " alt " << c.alt << " ctrl " << c.ctrl;
  }
}

TEST(Utf8Text, ReadsACharacterAtATimeAndReplacesWhatStartsNone) {
  std::string_view text = "N=\xC3\xA9\xE3\x82\xB4\xF0\x9F\x98\x80\x80z\xE3\x82";
  std::vector<std::uint32_t> characters;
  while (!text.empty()) characters.push_back(NextCharacter(text));
  EXPECT_EQ(characters, (std::vector<std::uint32_t>{'N', '=', 0xE9, 0x30B4, 0x1F600, 0xFFFD, 'z',
                                                    0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace ui::web
