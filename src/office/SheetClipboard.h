// Cells of a sheet put on the clipboard the way spreadsheets exchange them: tab-separated text for
// plain editors and an HTML table (values as shown, fonts, alignment, wrap, fills, borders and
// merged blocks) that spreadsheet programs paste as cells.
#pragma once

#include "sheet/SheetTypes.h"

#include <QString>

class QMimeData;

namespace sheet {
class Sheet;
}

namespace office {

class SheetClipboard
{
public:
    // The HTML document of the range: one table, a <td> per cell not covered by a merged block.
    static QString html(const sheet::Sheet& sheet, const sheet::CellRange& range);
    // A new mime object with text/plain and text/html of the range (the caller owns it until it is
    // handed to the clipboard).
    static QMimeData* mimeData(const sheet::Sheet& sheet, const sheet::CellRange& range);
};

} // namespace office
