// What a table draws, as bytes to compare: a part of a view that keeps the
// print of what it last drew redraws only where the print changed.
#pragma once
#include <string>

class CBaseTable;

namespace table_print {

// The table as a whole: its place, page, colours and columns.
std::string Frame(const CBaseTable& table);
// One cell as drawn (empty: none).
std::string Cell(const CBaseTable& table, int row, int column);
// One row's cells as drawn.
std::string Row(const CBaseTable& table, int row);
// The frame and every row.
std::string Whole(const CBaseTable& table);

}  // namespace table_print
