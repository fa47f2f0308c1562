// The Table and TableCell interfaces of the grid: the cells are the table's children, row by row.
#include "ui/AccessibleLookup.h"
#include "ui/ClientNumbers.h"
#include "ui/atspi/Interfaces.h"

namespace ui::atspi {
namespace {

// The id of the cell at a position, negative when there is none; callers test for that before they
// use it as an id. Here t must be the table itself, not one of its cells.
int CellOf(const Target& t, int row, int column) {
  return CellAt(*t.view->tree, t.id, row, column);
}

// A position without a cell counts as not selected. IsSelected relies on this, as it passes the
// client's numbers on unchecked.
bool CellSelected(const Target& t, int row, int column) {
  const AccessibleNode* cell = NodeOf(*t.view->tree, CellOf(t, row, column));
  return cell != nullptr && (cell->states & states::Selected);
}

// There is no selection state for a whole row: it is worked out from the cells, and the first
// unselected or missing one settles it. A row of three cells with two selected is not selected.
bool RowSelected(const Target& t, int row) {
  if (row < 0 || row >= t.node->rows) return false;
  for (int column = 0; column < t.node->columns; ++column)
    if (!CellSelected(t, row, column)) return false;
  return true;
}

// The same rule as for rows, walked down the column. The range check comes first because the
// number may come straight from a client through IsColumnSelected.
bool ColumnSelected(const Target& t, int column) {
  if (column < 0 || column >= t.node->columns) return false;
  for (int row = 0; row < t.node->rows; ++row)
    if (!CellSelected(t, row, column)) return false;
  return true;
}

// Worked out afresh from the snapshot at each call, in ascending order. It may visit every cell of
// the table, though a row is left at its first unselected cell.
std::vector<int> SelectedRows(const Target& t) {
  std::vector<int> rows;
  for (int row = 0; row < t.node->rows; ++row)
    if (RowSelected(t, row)) rows.push_back(row);
  return rows;
}

// Independent of SelectedRows: in a table of 3 rows and 4 columns with just row 1 selected, that
// gives {1} and this gives an empty list.
std::vector<int> SelectedColumns(const Target& t) {
  std::vector<int> columns;
  for (int column = 0; column < t.node->columns; ++column)
    if (ColumnSelected(t, column)) columns.push_back(column);
  return columns;
}

// A property handler appends its value to the reply that sd-bus has begun and will send. The
// method handlers further down send their own replies, so the two kinds cannot be swapped in the
// table.
int GetNRows(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "i", t.node->rows);
}

int GetNColumns(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "i", t.node->columns);
}

// Serves both Caption and Summary, which the grid lacks: slot -1 with id 0 is the null reference.
// It has sd-bus's own property signature because it needs no node.
int GetNullReference(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                     void* data, sd_bus_error*) {
  return Self(data).AppendReference(reply, -1, 0);
}

// Counts the very list that GetSelectedRows sends, so the two agree for the same snapshot.
int GetNSelectedRows(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(SelectedRows(t).size()));
}

int GetNSelectedColumns(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(SelectedColumns(t).size()));
}

int GetAccessibleAt(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  const int cell = CellOf(t, row, column);
  Reply reply(m);
  // No cell at the position is an ordinary answer, the null reference, not an error. A cell has
  // the table's slot, since both are in the same tree.
  reply << bridge.AppendReference(*reply, cell < 0 ? -1 : t.slot, cell < 0 ? 0 : cell);
  return reply.Send();
}

// The cell is looked up first so that a position outside the grid gives -1 instead of a computed
// number. Counting row by row, row 1 and column 2 in a table 4 columns wide is index 6.
int GetIndexAt(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(
      m, "i",
      CellOf(t, row, column) < 0 ? -1 : CellIndex(row, column, t.node->rows, t.node->columns));
}

// Reads the cell index that a call names into the cell's row and column, both -1 when no cell
// has that index; a negative result when the call cannot be read.
int ReadCellIndex(sd_bus_message* m, const Target& t, int& row, int& column) {
  int index = 0;
  const int r = Sd().sd_bus_message_read(m, "i", &index);
  // The callers leave both variables uninitialised, so they are set before anything can return.
  // The number of children bounds the index, as the cells are the table's children.
  row = column = -1;
  if (r >= 0)
    CellOfIndex(index, static_cast<int>(t.node->children.size()), t.node->columns, row, column);
  return r;
}

// An index that no cell has is answered with -1; an error goes back only when the call cannot be
// read.
int GetRowAtIndex(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int row, column;
  if (int r = ReadCellIndex(m, t, row, column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "i", row);
}

int GetColumnAtIndex(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int row, column;
  if (int r = ReadCellIndex(m, t, row, column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "i", column);
}

// Rows and columns have no descriptions, so the number in the call is not even read and any number
// gets the empty string.
int GetDescriptionOf(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "s", "");
}

// Answers for both row and column extents: no cell spans more than one row or column, so an
// existing cell gives 1 and a missing one 0.
int GetExtentOne(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "i", CellOf(t, row, column) < 0 ? 0 : 1);
}

// Row and column headers alike are answered with the null reference, whatever number the call
// names.
int GetHeader(sd_bus_message* m, void* data, sd_bus_error*) {
  Reply reply(m);
  reply << Self(data).AppendReference(*reply, -1, 0);
  return reply.Send();
}

int ReplyInts(sd_bus_message* m, const std::vector<int>& values) {
  Reply reply(m);
  // The size is in bytes, not elements: three rows make 12 with a 4-byte int. An empty vector
  // gives an array of size 0, which is a valid reply.
  reply << Sd().sd_bus_message_append_array(*reply, 'i', values.data(),
                                            values.size() * sizeof(int));
  return reply.Send();
}

int GetSelectedRows(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return ReplyInts(m, SelectedRows(t));
}

int GetSelectedColumns(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return ReplyInts(m, SelectedColumns(t));
}

// A row outside the table is answered with false by RowSelected, not with an error.
int IsRowSelected(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int row = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &row); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", RowSelected(t, row) ? 1 : 0);
}

int IsColumnSelected(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int column = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", ColumnSelected(t, column) ? 1 : 0);
}

int IsSelected(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", CellSelected(t, row, column) ? 1 : 0);
}

int GetRowColumnExtentsAtIndex(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int row, column;
  if (int r = ReadCellIndex(m, t, row, column); r < 0) return r;
  // The first value says whether the index named a cell. Testing row is enough, because
  // ReadCellIndex leaves both at -1 when there is none; the other five values are then just filler
  // that the signature demands.
  if (row < 0) return Sd().sd_bus_reply_method_return(m, "biiiib", 0, 0, 0, 0, 0, 0);
  // After the leading true come row, column, the two extents and the selection. Index 6 in a table
  // 4 columns wide gives 1, 1, 2, 1, 1 and then whether that cell is selected.
  return Sd().sd_bus_reply_method_return(m, "biiiib", 1, row, column, 1, 1,
                                         CellSelected(t, row, column) ? 1 : 0);
}

// Serves ColumnSpan and RowSpan alike, in keeping with the extents of 1 that the table reports.
int GetSpanOne(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
               sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "i", 1);
}

// From here on the target is a cell, so its own row and column are used, not the table's counts.
// The pair is sent as one struct.
int GetCellPosition(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "(ii)", t.node->row, t.node->column);
}

// The table is the cell's parent in the same tree, so the slot stays and only the id changes.
int GetCellTable(sd_bus_message* reply, BridgeImpl& bridge, const Target& t) {
  return bridge.AppendReference(reply, t.slot, t.node->parent);
}

// Sends position and spans as four separate numbers, unlike the Position property with its struct.
int GetRowColumnSpan(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_reply_method_return(m, "iiii", t.node->row, t.node->column, 1, 1);
}

int GetHeaderCells(sd_bus_message* m, void*, sd_bus_error*) {
  Reply reply(m);
  // The 0 is the array's element count, so no further arguments follow; the client gets an empty
  // list, not a null reference.
  reply << Sd().sd_bus_message_append(*reply, "a(so)", 0);
  return reply.Send();
}

}  // namespace

// The properties are read-only, and with no flags set they promise no change signals. The
// selection can be read here, but the methods that would change it go to Refuse.
const sd_bus_vtable kTableTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NRows", "i", NodeProperty<GetNRows>, 0, 0),
    SD_BUS_PROPERTY("NColumns", "i", NodeProperty<GetNColumns>, 0, 0),
    SD_BUS_PROPERTY("Caption", "(so)", GetNullReference, 0, 0),
    SD_BUS_PROPERTY("Summary", "(so)", GetNullReference, 0, 0),
    SD_BUS_PROPERTY("NSelectedRows", "i", NodeProperty<GetNSelectedRows>, 0, 0),
    SD_BUS_PROPERTY("NSelectedColumns", "i", NodeProperty<GetNSelectedColumns>, 0, 0),
    SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", NodeMethod<GetAccessibleAt>, 0),
    SD_BUS_METHOD("GetIndexAt", "ii", "i", NodeMethod<GetIndexAt>, 0),
    SD_BUS_METHOD("GetRowAtIndex", "i", "i", NodeMethod<GetRowAtIndex>, 0),
    SD_BUS_METHOD("GetColumnAtIndex", "i", "i", NodeMethod<GetColumnAtIndex>, 0),
    SD_BUS_METHOD("GetRowDescription", "i", "s", GetDescriptionOf, 0),
    SD_BUS_METHOD("GetColumnDescription", "i", "s", GetDescriptionOf, 0),
    SD_BUS_METHOD("GetRowExtentAt", "ii", "i", NodeMethod<GetExtentOne>, 0),
    SD_BUS_METHOD("GetColumnExtentAt", "ii", "i", NodeMethod<GetExtentOne>, 0),
    SD_BUS_METHOD("GetRowHeader", "i", "(so)", GetHeader, 0),
    SD_BUS_METHOD("GetColumnHeader", "i", "(so)", GetHeader, 0),
    SD_BUS_METHOD("GetSelectedRows", "", "ai", NodeMethod<GetSelectedRows>, 0),
    SD_BUS_METHOD("GetSelectedColumns", "", "ai", NodeMethod<GetSelectedColumns>, 0),
    SD_BUS_METHOD("IsRowSelected", "i", "b", NodeMethod<IsRowSelected>, 0),
    SD_BUS_METHOD("IsColumnSelected", "i", "b", NodeMethod<IsColumnSelected>, 0),
    SD_BUS_METHOD("IsSelected", "ii", "b", NodeMethod<IsSelected>, 0),
    SD_BUS_METHOD("AddRowSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("AddColumnSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("RemoveRowSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("RemoveColumnSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("GetRowColumnExtentsAtIndex", "i", "biiiib",
                  NodeMethod<GetRowColumnExtentsAtIndex>, 0),
    SD_BUS_VTABLE_END};

// These handlers expect a cell as their target, where those of kTableTable expect the table. The
// header lists and spans are the same for every cell and skip the lookup.
const sd_bus_vtable kTableCellTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ColumnSpan", "i", GetSpanOne, 0, 0),
    SD_BUS_PROPERTY("RowSpan", "i", GetSpanOne, 0, 0),
    SD_BUS_PROPERTY("Position", "(ii)", NodeProperty<GetCellPosition>, 0, 0),
    SD_BUS_PROPERTY("Table", "(so)", NodeProperty<GetCellTable>, 0, 0),
    SD_BUS_METHOD("GetRowColumnSpan", "", "iiii", NodeMethod<GetRowColumnSpan>, 0),
    SD_BUS_METHOD("GetColumnHeaderCells", "", "a(so)", GetHeaderCells, 0),
    SD_BUS_METHOD("GetRowHeaderCells", "", "a(so)", GetHeaderCells, 0),
    SD_BUS_VTABLE_END};

}  // namespace ui::atspi
