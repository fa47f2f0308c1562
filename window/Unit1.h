// The main window: the Start button, the grid on its panel, the three status lines and the
// browser arrows, and all the data of the program.
#pragma once

#include <cstdint>
#include <string>

#include "search/MagicSearch.h"
#include "search/SearchDisplay.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/StringGrid.h"
#include "ui/UpDown.h"

class TForm1 : public ui::TForm, public veltrum::SearchDisplay {
 public:
  TForm1();

  ui::TButton Button1;
  ui::TStringGrid StringGrid1;
  ui::TLabel Label1;  // elapsed-time line
  ui::TPanel Panel1;
  ui::TLabel Label3;  // index line, on the panel
  ui::TLabel Label4;  // found-count line
  ui::TUpDown UpDown1;

  // Start: runs the whole search on screen.
  void Button1Click(ui::TObject* Sender);
  // Browser step: shows the stored square at the arrows' position.
  void UpDown1Click(ui::TObject* Sender, ui::TUDBtnType Button);
  // Fills the grid from square number Count.
  void ShowSquare();
  // Ctrl and a key that the focused control did not take: Ctrl+C on Start or the arrows copies
  // the whole square shown.
  bool FormShortCut(ui::Key Key);
  // The square shown, as screen readers say it after a step.
  std::string SquareMessage();

  // Count, the quad table, the working values and the 880 squares; zero until the first run.
  veltrum::MagicSearch Search{};
  // The browser's loop counters.
  std::int32_t Row = 0;
  std::int32_t Column = 0;

  // What the Start command shows through.
  void SetLineText(veltrum::StatusLine line, std::string_view text) override;
  void SetCellText(int column, int row, std::string_view text) override;
  void RepaintLine(veltrum::StatusLine line) override;
  void RepaintGrid() override;
  void SendRepaints() override;
  void SetBrowserPosition(std::int16_t position) override;
  void WaitUntilOnScreen() override;

 private:
  ui::TLabel& Line(veltrum::StatusLine line);
};

extern TForm1* Form1;
