/*
 * Builds byte prints of a table so that what it draws can be compared. Frame appends the raw bytes
 * of the rectangle, paging, selection, colours and column widths. Cell appends a cell's text and
 * drawing fields, or nothing for a missing cell. Row and Whole concatenate these in a fixed order,
 * so equal prints come from equal fields.
 */
#include "zeb/tables/base/table_print.h"

#include "zeb/tables/base/base_table.h"

namespace table_print {
namespace {

template <class T>
void Put(std::string& print, const T& value) {
  // Appends the value's object bytes as they lie in memory, sizeof value of them.
  print.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string Frame(const CBaseTable& t) {
  std::string print;
  Put(print, t.GetRect());
  Put(print, t.GetTopRow());
  Put(print, t.GetSelRow());
  Put(print, t.GetRowCount());
  Put(print, t.GetBkColor());
  Put(print, t.GetTextColor());
  Put(print, t.GetSelColor());
  for (int c = 0; c < t.GetColumnCount(); ++c) Put(print, t.GetColumnWidth(c));
  return print;
}

std::string Cell(const CBaseTable& t, int row, int column) {
  std::string print;
  const SSubItem* cell = t.GetCellItem(row, column);
  if (!cell) return print;
  print += cell->text;
  // The zero byte ends the variable-length text before the fixed-size fields begin.
  print += '\0';
  Put(print, cell->image);
  Put(print, cell->textColor);
  Put(print, cell->background);
  Put(print, cell->borders);
  Put(print, cell->align);
  Put(print, cell->font);
  return print;
}

std::string Row(const CBaseTable& t, int row) {
  std::string print;
  for (int c = 0; c < t.GetColumnCount(); ++c) print += Cell(t, row, c);
  return print;
}

std::string Whole(const CBaseTable& t) {
  std::string print = Frame(t);
  for (int r = 0; r < t.GetRowCount(); ++r) print += Row(t, r);
  return print;
}

}  // namespace table_print
