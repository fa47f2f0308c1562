/*
 * Shows a table of texts and lets the keyboard move a current cell and stretch a selection from
 * it. The texts lie row by row in one vector, which Resize empties whenever a count changes, so
 * the counts are set before the texts. Selection works out the selected rectangle from the current
 * cell, the anchor and the select-all flag, and painting, copying and the accessible description
 * all ask it. CellRect likewise gives both the painter and the accessible tree the place of a
 * cell.
 */
#include "ui/StringGrid.h"

#include <algorithm>

#include "ui/Form.h"

namespace ui {

TStringGrid::TStringGrid() {
  SetColor(colors::Window);
  SetTabStop(true);
  Resize();
}

// Also sends the current cell and the anchor back to 0, 0, a cell that exists in every grid, since
// the counts are at least 1.
void TStringGrid::Resize() {
  cells_.assign(static_cast<std::size_t>(colCount_ * rowCount_), std::string());
  col_ = row_ = anchorCol_ = anchorRow_ = 0;
  allSelected_ = false;
  Invalidate();
}

void TStringGrid::SetColCount(int count) {
  if (count == colCount_ || count < 1) return;
  colCount_ = count;
  Resize();
}

void TStringGrid::SetRowCount(int count) {
  if (count == rowCount_ || count < 1) return;
  rowCount_ = count;
  Resize();
}

void TStringGrid::SetDefaultColWidth(int width) {
  if (width == colWidth_) return;
  colWidth_ = width;
  // Worked back to designed units, as ChangeScale starts from the designed width each time and so
  // gathers no rounding errors.
  designColWidth_ = DesignedLength(width, PixelsPerInch());
  Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  if (height == rowHeight_) return;
  rowHeight_ = height;
  designRowHeight_ = DesignedLength(height, PixelsPerInch());
  Invalidate();
}

namespace {

// The scaled size of a cell, given how many there are along a side of the grid. Lengths are
// rounded one by one, so the scaled cells and lines can come out a pixel or two longer than the
// scaled side; where the designed ones fitted, all are narrowed alike so that they fit again.
int FittedCellSize(int designedCell, int designedSide, int count, int cell, int line, int side) {
  const bool designedToFit = count * (designedCell + 1) <= designedSide;
  if (!designedToFit || count * (cell + line) <= side) return cell;
  // Say 5 cells designed 64 wide fill a side of 325, and scale to cells of 96, lines of 2 and a
  // side of 488: 5 * 98 = 490 is too long, so each cell gets (488 - 10) / 5 = 95, and 5 * 97 = 485
  // fits.
  return std::max(1, (side - count * line) / count);
}

}  // namespace

void TStringGrid::ChangeScale(int pixelsPerInch) {
  TControl::ChangeScale(pixelsPerInch);
  lineWidth_ = LineWidthAt(pixelsPerInch);
  const Rect design = DesignBounds();
  colWidth_ = FittedCellSize(designColWidth_, design.width, colCount_, Scale(designColWidth_),
                             lineWidth_, Width());
  rowHeight_ = FittedCellSize(designRowHeight_, design.height, rowCount_, Scale(designRowHeight_),
                              lineWidth_, Height());
  Invalidate();
}

int TStringGrid::CellIndex(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return -1;
  return row * colCount_ + col;
}

void TStringGrid::SetCell(int col, int row, std::string_view text) {
  const int index = CellIndex(col, row);
  if (index < 0) return;
  std::string& cell = cells_[static_cast<std::size_t>(index)];
  if (cell == text) return;
  cell = text;
  InvalidateRect(CellRect(col, row));
}

const std::string& TStringGrid::Cell(int col, int row) const {
  // Lets a call for a place outside the grid return a reference that stays valid.
  static const std::string none;
  const int index = CellIndex(col, row);
  return index < 0 ? none : cells_[static_cast<std::size_t>(index)];
}

Rect TStringGrid::Selection() const {
  if (allSelected_) return AllCells();
  const int left = std::min(col_, anchorCol_), top = std::min(row_, anchorRow_);
  // The + 1 counts both ends: with the anchor in column 3 and the current cell in column 1, left
  // is 1 and the width 3.
  return {left, top, std::abs(col_ - anchorCol_) + 1, std::abs(row_ - anchorRow_) + 1};
}

Rect TStringGrid::CellRect(int col, int row) const {
  return {col * (colWidth_ + lineWidth_), row * (rowHeight_ + lineWidth_), colWidth_, rowHeight_};
}

void TStringGrid::KeyDown(Key key, bool shift) {
  int col = col_, row = row_;
  switch (key) {
    case Key::Left:
      --col;
      break;
    case Key::Right:
      ++col;
      break;
    case Key::Up:
      --row;
      break;
    case Key::Down:
      ++row;
      break;
    case Key::Home:
      col = 0;
      break;
    case Key::End:
      col = colCount_ - 1;
      break;
    case Key::PageUp:
      row = 0;
      break;
    case Key::PageDown:
      row = rowCount_ - 1;
      break;
    case Key::Other:
    case Key::Tab:
    case Key::Enter:
    case Key::Space:
    case Key::Escape:
    case Key::A:
    case Key::C:
      return;
  }
  col = std::clamp(col, 0, colCount_ - 1);
  row = std::clamp(row, 0, rowCount_ - 1);
  // At an edge, a key without Shift still has work to do when several cells are selected: it
  // reduces the selection to the current one. The repaint is spared only when nothing would
  // change.
  if (col == col_ && row == row_ && (shift || Selection().width * Selection().height == 1)) return;
  col_ = col;
  row_ = row;
  allSelected_ = false;
  if (!shift) {
    anchorCol_ = col;
    anchorRow_ = row;
  }
  Invalidate();
}

bool TStringGrid::CtrlKeyDown(Key key) {
  if (key == Key::A) {
    SelectAll();
    return true;
  }
  if (key == Key::C) {
    CopyToClipboard();
    return true;
  }
  return false;
}

void TStringGrid::SelectAll() {
  // Drops the old anchor, so that after the next Shift move the selection runs from the present
  // current cell.
  anchorCol_ = col_;
  anchorRow_ = row_;
  if (allSelected_) return;
  allSelected_ = true;
  Invalidate();
}

std::string TStringGrid::CellsText(const Rect& cells) const {
  std::string text;
  bool anyText = false;
  for (int row = cells.top; row < cells.Bottom(); ++row) {
    for (int col = cells.left; col < cells.Right(); ++col) {
      const std::string& cell = Cell(col, row);
      anyText = anyText || !cell.empty();
      text += cell;
      text += col + 1 < cells.Right() ? '\t' : '\n';
    }
  }
  // A row of "a" and an empty cell gives "a", a tab and a line end. Separators alone do not count
  // as text, which is how CopyToClipboard knows to leave the clipboard as it was.
  return anyText ? text : std::string();
}

void TStringGrid::CopyToClipboard(const Rect& cells) {
  const std::string text = CellsText(cells);
  TForm* form = Form();
  if (!text.empty() && form != nullptr) form->SetClipboardText(text);
}

void TStringGrid::Paint(Canvas& canvas, const Rect& at) {
  canvas.FillRect(at, PaintColor());
  const int gridWidth = colCount_ * (colWidth_ + lineWidth_);
  const int gridHeight = rowCount_ * (rowHeight_ + lineWidth_);
  // Each line lies after its cell, within the step that CellRect uses: with cells of 64 and lines
  // of 1, the first line covers pixel column 64 and the second cell starts at 65.
  for (int col = 0; col < colCount_; ++col)
    canvas.FillRect({at.left + (col + 1) * (colWidth_ + lineWidth_) - lineWidth_, at.top,
                     lineWidth_, gridHeight},
                    colors::Silver);
  for (int row = 0; row < rowCount_; ++row)
    canvas.FillRect({at.left, at.top + (row + 1) * (rowHeight_ + lineWidth_) - lineWidth_,
                     gridWidth, lineWidth_},
                    colors::Silver);

  const Font* font = ControlFont();
  // In an inactive window the grid has no keyboard focus, so its current cell shows as selected.
  const bool focused = ShowsFocus();
  const bool cues = focused && FocusCuesVisible();
  const Rect selection = Selection();
  // The clip on entry, put back after each text that had to be narrowed, so that one cell's clip
  // does not limit the next.
  const Rect clip = canvas.Clip();
  const int inset = Scale(2);
  for (int row = 0; row < rowCount_; ++row) {
    for (int col = 0; col < colCount_; ++col) {
      const Rect cell = CellRect(col, row).Offset(at.left, at.top);
      const Rect visible = cell.Intersect(clip);
      if (visible.Empty()) continue;
      const bool current = col == col_ && row == row_;
      // The current cell shows the focus rectangle instead of the selection colours while the
      // grid has the focus.
      const bool highlighted = selection.Contains({col, row}) && !(current && focused);
      if (highlighted) canvas.FillRect(cell, colors::Highlight);
      const std::string& text = Cell(col, row);
      if (font != nullptr && !text.empty()) {
        const Color ink = highlighted ? colors::HighlightText : colors::WindowText;
        // Narrowing the clip costs requests to the X server; a text that fits needs none.
        const bool fits = visible == cell && inset + font->TextWidth(text) <= cell.width &&
                          inset + font->LineHeight() <= cell.height;
        if (!fits) canvas.ClipTo(visible);
        canvas.DrawText(*font, cell.left + inset, cell.top + inset, text, ink);
        if (!fits) canvas.ClipTo(clip);
      }
      // Drawn after the text, so that the text cannot cover it.
      if (current && focused && cues) canvas.DrawFocusRect(cell);
    }
  }
}

void TStringGrid::Describe(AccessibleTree& tree, int id) {
  AccessibleNode& table = tree.Node(id);
  table.role = AccessibleRole::Table;
  table.rows = rowCount_;
  table.columns = colCount_;
  table.row = row_;
  table.column = col_;
  table.actions = {AccessibleAction::Copy};
  table.actionKeys = {"Ctrl+C"};
  // Bounds and states are copied before the loop, which adds nodes to the tree and so keeps off
  // the reference to the table's own node.
  const Rect at = table.bounds;
  const std::uint32_t inherited =
      table.states & (states::Enabled | states::Visible | states::Showing);
  const bool focused = (table.states & states::Focused) != 0;
  const Rect selection = Selection();
  for (int row = 0; row < rowCount_; ++row) {
    for (int col = 0; col < colCount_; ++col) {
      AccessibleNode cell;
      cell.role = AccessibleRole::TableCell;
      cell.text = Cell(col, row);
      cell.name = cell.text;
      cell.row = row;
      cell.column = col;
      cell.bounds = CellRect(col, row).Offset(at.left, at.top).Intersect(at);
      cell.states = inherited | states::Selectable;
      // The current cell counts as selected here even with the focus, though Paint then leaves out
      // its highlight.
      if (selection.Contains({col, row})) cell.states |= states::Selected;
      const bool current = col == col_ && row == row_;
      if (current && focused) cell.states |= states::Focused;
      const int cellId = tree.Add(id, std::move(cell));
      // Narrows the tree's focus to the current cell, but only when the table itself has it.
      if (current && focused) tree.focus = cellId;
    }
  }
}

void TStringGrid::DoAccessibleAction(const AccessibleRequest& request) {
  if (request.action == AccessibleAction::Copy) CopyToClipboard();
}

}  // namespace ui
