// The line box from a font's declared metrics, without any display server: the choice among
// the sources and its rounding, and the numbers a face read through FreeType gives.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "ui/unixfont/FontPattern.h"
#include "ui/unixfont/LineMetrics.h"
#include "ui/unixfont/tests/GdiLineBoxes.h"

namespace ui::unixfont {
namespace {

// The sources in their order: the Windows metrics, the bounding box, the renderer's numbers.
TEST(LineMetricsChoice, TakesWindowsMetricsThenTheBoundingBoxThenTheRenderers) {
  const long scale12 = YScaleAt(12, 2048);  // 12 pixels of a 2048-unit em
  const LineMetrics renderer{11, 2};
  DeclaredLineBox declared;
  declared.hasWindowsMetrics = true;
  declared.winAscent = 1802;
  declared.winDescent = 401;
  declared.hasBoundingBox = true;
  declared.yMax = 1876;
  declared.yMin = -470;
  declared.unitsPerEm = 2048;
  LineMetricsSource source = LineMetricsSource::Renderer;
  EXPECT_EQ(ChooseLineMetrics(declared, scale12, renderer, &source), (LineMetrics{11, 2}));
  EXPECT_EQ(source, LineMetricsSource::WindowsMetrics);
  EXPECT_EQ(ChooseLineMetrics(declared, YScaleAt(24, 2048), renderer), (LineMetrics{21, 5}));

  declared.hasWindowsMetrics = false;  // no OS/2 table, or one with both values 0
  EXPECT_EQ(ChooseLineMetrics(declared, scale12, renderer, &source), (LineMetrics{11, 3}));
  EXPECT_EQ(source, LineMetricsSource::BoundingBox);

  declared.hasBoundingBox = false;  // not scalable
  EXPECT_EQ(ChooseLineMetrics(declared, scale12, renderer, &source), renderer);
  EXPECT_EQ(source, LineMetricsSource::Renderer);
  EXPECT_EQ(ChooseLineMetrics({}, 0, renderer, &source), renderer) << "no face to read";
  EXPECT_EQ(source, LineMetricsSource::Renderer);
}

// GDI rounds a scaled length to 1/64 pixel, then to the nearest pixel, halves up.
TEST(LineMetricsChoice, RoundsAsGdiDoes) {
  EXPECT_EQ(ScaledFontUnits(1024, YScaleAt(12, 2048)), 6);
  EXPECT_EQ(ScaledFontUnits(1104, YScaleAt(12, 2048)), 6);  // 6.469 pixels
  EXPECT_EQ(ScaledFontUnits(1109, YScaleAt(12, 2048)), 7);  // 6.498, 6.5 in 1/64 pixels
  EXPECT_EQ(ScaledFontUnits(1112, YScaleAt(12, 2048)), 7);  // 6.516 pixels
  EXPECT_EQ(ScaledFontUnits(1100, YScaleAt(1000, 1000)), 1100);
}

// The file of the font fontconfig matches for the form's families.
std::string FormFontFile() {
  FcPattern* pattern = PatternFor({{"ＭＳ Ｐゴシック", "IPAPGothic", "sans-serif"}, 12, false});
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* path = nullptr;
  FcChar8* family = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(family)) == "IPAPGothic" &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (match != nullptr) FcPatternDestroy(match);
  return file;
}

// A face read straight through FreeType gives the line box Windows' GDI gives IPAPGothic, as
// the X11 backend's Xft faces do.
TEST(FaceLineMetrics, TheFormsFontHasTheLineBoxWindowsGivesIt) {
  const std::string file = FormFontFile();
  ASSERT_FALSE(file.empty()) << "IPAPGothic is not installed";
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
  for (const auto& c : testing::kIpaPGothicLineBoxes) {
    SCOPED_TRACE(c.pixels);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, c.pixels), 0);
    LineMetricsSource source = LineMetricsSource::Renderer;
    EXPECT_EQ(LineMetricsOf(face, {1, 1}, &source), (LineMetrics{c.ascent, c.descent}));
    EXPECT_EQ(source, LineMetricsSource::WindowsMetrics);
  }
  EXPECT_EQ(LineMetricsOf(nullptr, {9, 3}), (LineMetrics{9, 3})) << "no face: the renderer's box";
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace
}  // namespace ui::unixfont
