// Reads .xlsx workbooks with libzip and pugixml: sheet names, values, formulas (as text), number
// formats, fonts, fills, borders, alignment, protection flags, merges, widths, heights, frozen
// panes, sheet protection, page setup, print area and print titles.
#pragma once

#include <QString>

namespace sheet {

class Workbook;

class XlsxFileReader
{
public:
    // Fills an empty workbook; throws SheetError for a file that is not a readable workbook.
    static void read(Workbook& book, const QString& path);
};

} // namespace sheet
