// Fonts: the first installed family of the request is opened, "sans-serif" stands for Windows'
// own face, and the metrics follow the text given in UTF-8.
#include "ui/win32/Win32Font.h"
#include "ui/win32/tests/Win32TestSupport.h"

namespace ui::win32 {
namespace {

using FontTest = Win32Test;

TEST_F(FontTest, OpensTheFirstInstalledFamilyOfTheRequest) {
  // What the system maps its dialog face to: Tahoma on Windows, a host font under Wine.
  const std::string dialogFace =
      platform->OpenFont(FontSpec{{"sans-serif"}, 12, false})->FamilyName();
  ASSERT_FALSE(dialogFace.empty());
  ASSERT_NE(dialogFace, "IPAPGothic");
  const struct {
    std::vector<std::string> families;
    std::string opened;
  } cases[] = {
      // The program's own list: the first family is not installed here.
      {{"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
        "IPAPGothic", "sans-serif"},
       "IPAPGothic"},
      {{"No Such Family", "IPAPGothic"}, "IPAPGothic"},
      {{"IPAPGothic", "sans-serif"}, "IPAPGothic"},
      // The generic family always exists, so what follows it is never tried.
      {{"sans-serif", "IPAPGothic"}, dialogFace},
      {{"No Such Family", "sans-serif"}, dialogFace},
      {{"No Such Family", "Nor This One"}, dialogFace},
      {{}, dialogFace},
  };
  for (const auto& c : cases) {
    auto font = platform->OpenFont(FontSpec{c.families, 12, false});
    EXPECT_EQ(font->FamilyName(), c.opened) << (c.families.empty() ? "" : c.families.front());
  }
  EXPECT_EQ(ChooseFamily({"No Such Family", "sans-serif"}), L"MS Shell Dlg 2");
}

TEST_F(FontTest, MeasuresUtf8TextAtTheRequestedCharacterHeight) {
  for (const int pixels : {12, 20}) {
    auto font = platform->OpenFont(FontSpec{{"IPAPGothic"}, pixels, false});
    // A negative height asks for the character height; the line adds the internal leading.
    EXPECT_GE(font->LineHeight(), pixels);
    EXPECT_LE(font->LineHeight(), pixels * 3 / 2);
    EXPECT_EQ(font->TextWidth(""), 0);
    EXPECT_GT(font->TextWidth("N= 880"), font->TextWidth("N="));
    // One kanji, three bytes of UTF-8: one full-width character, not three narrow ones.
    const int kanji = font->TextWidth("\xE9\xAD\x94");
    EXPECT_GE(kanji, pixels - 1);
    EXPECT_LE(kanji, pixels + 1);
  }
}

}  // namespace
}  // namespace ui::win32
