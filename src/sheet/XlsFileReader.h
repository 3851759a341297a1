// Reads legacy .xls workbooks through freexl: sheet names and cell values only (formula cells come
// back empty, formats are not read).
#pragma once

#include <QString>

namespace sheet {

class Workbook;

class XlsFileReader
{
public:
    // Fills an empty workbook; throws SheetError for a file that freexl cannot read.
    static void read(Workbook& book, const QString& path);
};

} // namespace sheet
