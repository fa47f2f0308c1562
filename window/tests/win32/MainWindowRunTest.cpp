// The main window under Windows, created as the program creates it: a click on Start runs the
// whole search on screen, and the window ends with the last square, its counts and its colours.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/Application.h"
#include "ui/win32/testing/WindowProbe.h"
#include "window/Unit1.h"

namespace ui {

void PrintTo(const Color& color, std::ostream* out) {
  *out << '(' << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ')';
}

}  // namespace ui

namespace {

using ui::win32::testing::PostClick;
using ui::win32::testing::PumpUntil;
using ui::win32::testing::ScreenPixel;

std::string GridText() {
  std::string text;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      text += (row + col == 0 ? "" : " ") + Form1->StringGrid1.Cell(col, row);
  return text;
}

TEST(MainWindowOnWindows, AClickOnStartFindsThe880SquaresOnScreen) {
  ui::Application->Initialize();
  ui::Application->CreateForm(Form1);
  Form1->Show();
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->Showing(); }));
  ui::NativeWindow& window = *Form1->Window();
  // The form's background is on the screen once the first paint is done.
  ui::Color background;
  ASSERT_TRUE(PumpUntil(*ui::Application, [&] {
    background = ScreenPixel(window, {3, 150});
    return background == ui::colors::Cream;
  })) << ::testing::PrintToString(background);
  EXPECT_EQ(Form1->Label4.Caption(), "Found");

  // Button1 lies at 16, 8 and is 57 by 18: its centre.
  PostClick(window, {16 + 28, 8 + 9});
  ASSERT_TRUE(PumpUntil(
      *ui::Application, [] { return Form1->Search.Count == 880; }, 60000));
  ui::Application->ProcessMessages();

  EXPECT_EQ(Form1->Label4.Caption(), "Found 880 magic squares");
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(Form1->Label1.Caption().rfind("Elapsed time  ", 0), 0u) << Form1->Label1.Caption();
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Form1->UpDown1.Position(), 879);

  const struct {
    ui::Point at;
    ui::Color color;
  } pixels[] = {
      {{3, 150}, ui::colors::Cream},    // the form, left of the status lines
      {{150, 20}, ui::colors::Cream},   // the form, right of Start
      {{53, 60}, ui::colors::Silver},   // the grid line after the first column
      {{53, 110}, ui::colors::Silver},  // the same line in the last row
  };
  for (const auto& p : pixels) {
    const ui::Color seen = ScreenPixel(window, p.at);
    EXPECT_TRUE(seen == p.color) << p.at.x << "," << p.at.y << ": " << int{seen.r} << " "
                                 << int{seen.g} << " " << int{seen.b};
  }
}

}  // namespace
