// A grid of text cells with silver grid lines (one pixel wide as designed), a current cell and a
// rectangular selection that the arrow keys move and, with Shift, extend; Ctrl+A selects every
// cell and Ctrl+C copies the selected ones. Cells are not editable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Control.h"

namespace ui {

class TStringGrid : public TControl {
 public:
  TStringGrid();

  void SetColCount(int count);
  void SetRowCount(int count);
  // In pixels at the grid's present density, like its bounds.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int DefaultColWidth() const { return colWidth_; }
  int DefaultRowHeight() const { return rowHeight_; }
  int GridLineWidth() const { return lineWidth_; }

  // Cells are addressed by column, then row. Setting a text only marks that cell for repainting.
  void SetCell(int col, int row, std::string_view text);
  const std::string& Cell(int col, int row) const;

  int Col() const { return col_; }  // the current cell
  int Row() const { return row_; }
  // The selected cells: from the anchor to the current cell, inclusive, or every cell.
  Rect Selection() const;
  Rect AllCells() const { return {0, 0, colCount_, rowCount_}; }
  // Selects every cell, as in a spreadsheet; the current cell stays where it is, and the next
  // move selects from there again.
  void SelectAll();
  // The cells' texts as spreadsheets copy them: row by row, a tab between the cells of a row
  // and each row ended by '\n'. Empty when every one of the cells is empty.
  std::string CellsText(const Rect& cells) const;
  // Puts the cells' text on the clipboard; cells that are all empty leave it as it was.
  void CopyToClipboard(const Rect& cells);
  void CopyToClipboard() { CopyToClipboard(Selection()); }
  // The cell's rectangle in the grid's own coordinates.
  Rect CellRect(int col, int row) const;

  bool CanFocus() const override { return true; }
  void Paint(Canvas& canvas, const Rect& at) override;
  void KeyDown(Key key, bool shift) override;
  // Ctrl+A selects every cell, Ctrl+C copies the selected ones.
  bool CtrlKeyDown(Key key) override;
  void ChangeScale(int pixelsPerInch) override;
  // A table whose children are its cells, row by row.
  void Describe(AccessibleTree& tree, int id) override;
  // Copy, the one action of the table.
  void DoAccessibleAction(const AccessibleRequest& request) override;

 private:
  void Resize();
  // Where the cell's text is kept in cells_, or -1 outside the grid.
  int CellIndex(int col, int row) const;
  int colCount_ = 5;
  int rowCount_ = 5;
  int colWidth_ = 64;
  int rowHeight_ = 24;
  int designColWidth_ = 64;
  int designRowHeight_ = 24;
  int lineWidth_ = 1;
  std::vector<std::string> cells_;
  int col_ = 0, row_ = 0;              // current cell
  int anchorCol_ = 0, anchorRow_ = 0;  // the other corner of the selection
  bool allSelected_ = false;           // every cell, until the next move
};

}  // namespace ui
