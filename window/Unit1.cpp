#include "window/Unit1.h"

#include <string>

#include "search/SearchRun.h"
#include "ui/Application.h"
#include "window/ProgramIcon.h"

TForm1* Form1 = nullptr;

namespace {

// The form's font; where the first family is missing, fontconfig falls back along the list.
const ui::FontSpec FormFont{{"ＭＳ Ｐゴシック", "IPAPGothic", "sans-serif"}, 12, false};

}  // namespace

TForm1::TForm1() : ui::TForm(ui::Application->GetPlatform()) {
  Name = "Form1";
  SetBounds(3, 112, 158, 193);
  SetCaption("Veltrum");
  SetColor(ui::colors::Cream);
  SetFont(FormFont);
  SetIcon(ProgramIconImages());
  SetAppId("org.veltrum.Veltrum");  // window/desktop/org.veltrum.Veltrum.desktop

  // Bottom first: the grid lies over the panel and covers the panel's caption.
  Panel1.Name = "Panel1";
  Panel1.SetParent(this);
  Panel1.SetBounds(16, 32, 125, 97);
  Panel1.SetCaption("Panel1");
  Panel1.SetColor(ui::colors::SkyBlue);
  Panel1.SetTabOrder(2);

  Label3.Name = "Label3";
  Label3.SetParent(&Panel1);
  Label3.SetBounds(8, 5, 14, 12);
  Label3.SetCaption("N=");

  StringGrid1.Name = "StringGrid1";
  StringGrid1.SetParent(this);
  StringGrid1.SetBounds(29, 53, 100, 68);
  StringGrid1.SetColCount(4);
  StringGrid1.SetRowCount(4);
  StringGrid1.SetDefaultColWidth(24);
  StringGrid1.SetDefaultRowHeight(16);
  StringGrid1.SetDragMode(ui::TDragMode::Automatic);
  StringGrid1.SetTabOrder(1);

  Button1.Name = "Button1";
  Button1.SetParent(this);
  Button1.SetBounds(16, 8, 57, 18);
  Button1.SetCaption("Start");
  Button1.SetTabOrder(0);
  Button1.OnClick = [this](ui::TObject* sender) { Button1Click(sender); };

  Label1.Name = "Label1";
  Label1.SetParent(this);
  Label1.SetBounds(7, 176, 66, 12);
  Label1.SetCaption("Elapsed time");

  Label4.Name = "Label4";
  Label4.SetParent(this);
  Label4.SetBounds(7, 160, 31, 12);
  Label4.SetCaption("Found");

  UpDown1.Name = "UpDown1";
  UpDown1.SetParent(this);
  UpDown1.SetBounds(58, 133, 41, 17);
  UpDown1.SetMin(0);
  UpDown1.SetMax(879);
  UpDown1.SetPosition(0);
  UpDown1.SetTabOrder(3);
  UpDown1.OnClick = [this](ui::TObject* sender, ui::TUDBtnType button) {
    UpDown1Click(sender, button);
  };

  // For screen readers: the grid is named by the index line above it, the arrows speak the
  // square's number as the index line shows it (counted from 1), and the two lines at the
  // bottom are the window's status bar.
  Label3.SetFocusControl(&StringGrid1);
  UpDown1.SetAccessibleName("Square");
  UpDown1.ValueText = [](std::int16_t position) { return std::to_string(position + 1); };
  SetStatusLines({&Label4, &Label1});

  OnShortCut = [this](ui::Key key) { return FormShortCut(key); };

  SetActiveControl(&Button1);
}

void TForm1::Button1Click(ui::TObject*) {
  veltrum::SteadyRunClock clock;
  veltrum::RunSearch(Search, *this, clock, ui::Application->GetPlatform().DecimalSeparator());
  // The result, said once at the end of the run, wherever the user is.
  Announce(Label4.Caption() + ", " + Label1.Caption());
}

void TForm1::UpDown1Click(ui::TObject*, ui::TUDBtnType) {
  Search.Count = UpDown1.Position();
  Label3.SetCaption("N= " + std::to_string(Search.Count + 1));
  ShowSquare();
  // The square shown, said once the stepping pauses, unless the arrows have the focus and speak
  // their own new value.
  AnnouncePosition(UpDown1, SquareMessage());
}

std::string TForm1::SquareMessage() {
  // "Square 5: 1 12 13 8, 15 6 3 10, 14 7 2 11, 4 9 16 5": the number as the index line shows
  // it, the cells as the grid shows them, a pause after each row.
  std::string text = "Square " + std::to_string(Search.Count + 1) + ":";
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      text += (column == 0 ? (row == 0 ? " " : ", ") : " ") + StringGrid1.Cell(column, row);
  return text;
}

void TForm1::ShowSquare() {
  for (Row = 0; Row < 4; ++Row)
    for (Column = 0; Column < 4; ++Column)
      StringGrid1.SetCell(Column, Row,
                          std::to_string(Search.Squares[Search.Count][4 * Row + Column]));
}

bool TForm1::FormShortCut(ui::Key Key) {
  if (Key != ui::Key::C) return false;
  StringGrid1.CopyToClipboard(StringGrid1.AllCells());
  return true;
}

ui::TLabel& TForm1::Line(veltrum::StatusLine line) {
  switch (line) {
    case veltrum::StatusLine::Found:
      return Label4;
    case veltrum::StatusLine::Elapsed:
      return Label1;
    case veltrum::StatusLine::Index:
      break;
  }
  return Label3;
}

void TForm1::SetLineText(veltrum::StatusLine line, std::string_view text) {
  Line(line).SetCaption(text);
}

void TForm1::SetCellText(int column, int row, std::string_view text) {
  StringGrid1.SetCell(column, row, text);
}

void TForm1::RepaintLine(veltrum::StatusLine line) {
  Line(line).Repaint();
}

void TForm1::RepaintGrid() {
  StringGrid1.Repaint();
}

void TForm1::SendRepaints() {
  Flush();
}

void TForm1::SetBrowserPosition(std::int16_t position) {
  UpDown1.SetPosition(position);
}

void TForm1::WaitUntilOnScreen() {
  ui::TForm::WaitUntilOnScreen();
}
