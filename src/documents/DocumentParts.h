// The parts every spreadsheet document shares: the signature block, the orientation lists, the
// print header and footer and the print area of the preview.
#pragma once

#include "sheet/PrintSettings.h"
#include "sheet/SheetTypes.h"

#include <QString>

namespace sheet {
class Sheet;
}

namespace documents {

// Writes the signature block under row counter r (texts at r + 2 .. r + 11, each merged across
// columns 1-9, wrapped). Returns the last row written.
int writeSignature(sheet::Sheet& sheet, int r, bool quarterly);

// Orientation of the title page (list A) and of the form sheet (list B): true for portrait.
bool portraitTitlePage(int forma, int year);
bool portraitFormSheet(int forma, int year);

// Workbook files hold at most this many characters of a print header or footer, the section code
// that centres it ("&C") included.
constexpr int kHeaderFooterLimit = 255;

// The footer of a document sheet: the path, the print date and time, the page and page count. A
// path too long for the footer loses its beginning ("…" in its place), never the page fields.
QString documentFooter(const QString& path);
// The header of an annual document sheet: the year and the output path, shortened as in the footer.
QString annualDocumentHeader(int year, const QString& path);
// A text put into a print header or footer as it stands ("&" doubled so it is no code).
QString literalHeaderText(const QString& text);
// literalHeaderText of text, at most room characters long: when it does not fit, its end (keepEnd)
// or its beginning is kept and "…" stands for the rest; a doubled "&" is never cut in two.
QString fittedHeaderText(const QString& text, int room, bool keepEnd);

// Print settings of the open annual table (the annual tab's print button): header with the
// institution, form, table and year, page numbers in the footer, landscape, one page wide.
void setUpAnnualTablePrint(sheet::PrintSettings& p, const QString& institution, const QString& form,
                           const QString& table, const QString& year);

// "$A$1:$L$R" of the preview: L the column after c = max(10, widest + 1).
sheet::CellRange previewPrintArea(int lastRow, int widestColumnCount);

} // namespace documents
