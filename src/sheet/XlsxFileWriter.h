// Writes a workbook as an .xlsx file with libxlsxwriter: values, formulas (with their computed
// values cached), formats, merges, widths, heights, hidden columns and rows, frozen panes,
// protection and print settings of every sheet. Row and column headings switched off on screen are
// not kept (the format writer cannot express it).
#pragma once

#include <QString>

namespace sheet {

class Workbook;

class XlsxFileWriter
{
public:
    // Throws SheetError when the file cannot be written; an existing file is replaced only once
    // the new one is complete.
    static void write(const Workbook& book, const QString& path);
};

} // namespace sheet
