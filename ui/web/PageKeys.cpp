/*
 * Turns a browser key event into the library's Key and decides whether the program or the browser
 * gets it. What KeyOfDom cannot match becomes Key::Other, which ProgramTakes refuses.
 */
#include "ui/web/PageKeys.h"

namespace ui::web {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Tab", Key::Tab},       {"Enter", Key::Enter},    {" ", Key::Space},
    {"Escape", Key::Escape}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down}, {"Home", Key::Home},
    {"End", Key::End},       {"PageUp", Key::PageUp},  {"PageDown", Key::PageDown},
};

bool IsLatinLetter(std::string_view key) {
  return key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'));
}

Key LetterKey(char letter) {
  // Setting bit 0x20 folds upper case into lower: 'C' (0x43) and 'c' (0x63) both give Key::C.
  switch (letter | 0x20) {
    case 'a':
      return Key::A;
    case 'c':
      return Key::C;
    default:
      return Key::Other;
  }
}

}  // namespace

Key KeyOfDom(std::string_view key, std::string_view code) {
  for (const NamedKey& named : kNamedKeys)
    if (key == named.name) return named.key;
  if (IsLatinLetter(key)) return LetterKey(key[0]);
  // Tried only after key proves no Latin letter, so the typed character wins over the place;
  // "KeyC" gives its last character, C.
  if (code.size() == 4 && code.substr(0, 3) == "Key") return LetterKey(code[3]);
  return Key::Other;
}

bool ProgramTakes(Key key, bool alt, bool ctrl) {
  if (key == Key::Other) return false;
  if (alt)
    return !ctrl && (key == Key::Left || key == Key::Right || key == Key::Home || key == Key::End);
  if (ctrl) return key == Key::A || key == Key::C;
  return key != Key::A && key != Key::C;
}

}  // namespace ui::web
