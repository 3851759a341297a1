// A1 notation: column letters ("A".."Z", "AA".. "CF".. "IV"..) and cell names such as "F12".
#pragma once

#include "sheet/SheetTypes.h"

#include <QString>

namespace sheet {

// Column number (1-based) to letters: 1 "A", 26 "Z", 27 "AA", 84 "CF". Empty for col < 1.
QString columnName(int col);
// Letters to column number; 0 when the text is not only letters A-Z (case-insensitive).
int columnNumber(const QString& letters);
// "F12" for (12, 6).
QString cellName(int row, int col);
// Parses "F12" or "$F$12"; false when it is not a cell name.
bool parseCellName(const QString& text, int& row, int& col);
// "A1:C5" (or "A1" for one cell).
QString rangeName(const CellRange& range);
// Parses "A1:C5", "$A$1:$C$5" or "A1"; a null range when it cannot be read.
CellRange parseRangeName(const QString& text);

} // namespace sheet
