/*
 * Supplies the pieces every spreadsheet document shares. The signature block is written from fixed
 * tables of row offsets and texts, one for annual and one for quarterly documents. Title page and
 * form sheet orientation come from one rule over form number and year, differing only in how forms
 * 55 and 56 are treated. Header and footer texts have "&" doubled and are cut to fit
 * kHeaderFooterLimit, the print codes they carry being kept whole.
 */
#include "documents/DocumentParts.h"

#include "sheet/Sheet.h"

#include <algorithm>

namespace documents {

namespace {

// One line of a signature block: its row below the row counter and its text.
struct SignatureLine
{
    int offset;
    QString text;
};

// Offsets 4 and 8 have no text, so those rows stay empty; both tables end at offset 11.
const SignatureLine kAnnualSignature[] = {
    {2, QStringLiteral("Руководитель                      _______________________________                 "
                       "________________________")},
    {3, QStringLiteral("организации                                      (Ф.И.О)                             "
                       "                                (подпись)")},
    {5, QStringLiteral("Лицо, ответственное за")},
    {6, QStringLiteral("составление формы            _______________________________                 "
                       "________________________")},
    {7, QStringLiteral("                                                        (должность)                  "
                       "                                      (Ф.И.О подпись)")},
    {9,
     QStringLiteral("_____________________________________         \"_____\" ____________________200___г")},
    {10, QStringLiteral(
             "№ телефона исполнителя                                     (дата составления документа)")},
    {11, QStringLiteral(" ")},
};
const SignatureLine kQuarterlySignature[] = {
    {2, QStringLiteral("Руководитель               ___________________       _________________")},
    {3,
     QStringLiteral("организации                           (Ф.И.О)                             (подпись)")},
    {5, QStringLiteral("Должностное лицо,")},
    {6, QStringLiteral(
            "ответсвенное за         ________________     ________________________      _______________")},
    {7, QStringLiteral("составление формы         (должность)                          (Ф.И.О)               "
                       "            (подпись)")},
    {9, QStringLiteral(
            "                                       ___________________     \"___\" ________20___год")},
    {10, QStringLiteral(
             "                                        (номер контактного            (дата составления")},
    {11, QStringLiteral(
             "                                         телефона)                            документа)")},
};

const int kTitleListA[] = {1, 3, 12, 17, 33, 40, 411, 412, 541, 542, 55, 56, 70, 71, 170};

// The checks run in order: forma 30 from 2004 and forma 63 before 2004 are portrait at once; 55
// and 56 are landscape only when withFiftyFive is false; otherwise list membership decides. Forma
// 55 is portrait on the title page but landscape on the form sheet, and forma 63 from 2004 is not
// listed, so landscape.
bool portrait(int forma, int year, bool withFiftyFive)
{
    if (forma == 30 && year >= 2004)
        return true;
    if (forma == 63 && year < 2004)
        return true;
    if (!withFiftyFive && (forma == 55 || forma == 56))
        return false;
    return std::find(std::begin(kTitleListA), std::end(kTitleListA), forma) != std::end(kTitleListA);
}

} // namespace

int writeSignature(sheet::Sheet& sheet, int r, bool quarterly)
{
    // A generic lambda so one body serves both arrays; since both end at offset 11, the value
    // returned is r + 11.
    auto write = [&](const auto& lines) {
        int last = r;
        for (const SignatureLine& line : lines) {
            const int row = r + line.offset;
            const sheet::CellRange cells(row, 1, row, 9);
            sheet.merge(cells);
            sheet.setAlignment(cells, sheet::HAlign::General, sheet::VAlign::Bottom, true);
            sheet.setText(row, 1, line.text);
            last = row;
        }
        return last;
    };
    return quarterly ? write(kQuarterlySignature) : write(kAnnualSignature);
}

bool portraitTitlePage(int forma, int year)
{
    return portrait(forma, year, true);
}

bool portraitFormSheet(int forma, int year)
{
    return portrait(forma, year, false);
}

QString literalHeaderText(const QString& text)
{
    QString out = text;
    // "&" starts a code in print headers and footers; "&&" prints a single "&".
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString fittedHeaderText(const QString& text, int room, bool keepEnd)
{
    const QString whole = literalHeaderText(text);
    // The literal form is measured, since each doubled "&" takes two characters.
    if (whole.size() <= room)
        return whole;
    const QChar ellipsis(0x2026);
    QString kept; // literal text of the characters kept, "&" doubled
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = keepEnd ? text[n - 1 - i] : text[i];
        const QString piece = c == QLatin1Char('&') ? QStringLiteral("&&") : QString(c);
        // The + 1 keeps room for the ellipsis, and the loop stops at the first piece that does not
        // fit, so "&&" is taken whole or not at all. Example: "abc&def", room 6, keepEnd: f, e, d
        // and "&&" fit (3 + 2 + 1 = 6), c does not, giving "…&&def". Room 0 gives "…" alone.
        if (kept.size() + piece.size() + 1 > room)
            break;
        kept = keepEnd ? piece + kept : kept + piece;
    }
    return keepEnd ? ellipsis + kept : kept + ellipsis;
}

namespace {

// Room left for a text beside the fixed parts of a header or footer.
int roomBeside(const QString& fixed)
{
    // Two characters go to the centring code "&C"; a negative remainder is clamped to 0.
    return std::max(0, kHeaderFooterLimit - 2 - int(fixed.size()));
}

} // namespace

QString documentFooter(const QString& path)
{
    // &D, &T, &P and &N are the print date, time, page and page count; they are appended after the
    // path is fitted, so they are never cut.
    const QString fields = QStringLiteral("  /Печать:&D") + QStringLiteral(" &T/") +
                           QStringLiteral(" Стр.&P") + QStringLiteral(" из") + QStringLiteral(" &N");
    return fittedHeaderText(path, roomBeside(fields), true) + fields;
}

QString annualDocumentHeader(int year, const QString& path)
{
    const QString lead = QStringLiteral("ОТЧЕТНЫЙ ГОД:%1  ").arg(year);
    // The lead is kept whole and the path keeps its end.
    return lead + fittedHeaderText(path, roomBeside(lead), true);
}

void setUpAnnualTablePrint(sheet::PrintSettings& p, const QString& institution, const QString& form,
                           const QString& table, const QString& year)
{
    p.gridLines = false;
    // Names pass through literalHeaderText so an "&" in them prints instead of acting as a code.
    p.header = literalHeaderText(institution + QStringLiteral("   Форма: ") + form +
                                 QStringLiteral("   Таблица: ") + table + QStringLiteral("   Год: ") + year);
    p.footer = QStringLiteral("Стр.&P");
    p.landscape = true;
    p.printArea = {};
    p.titleFirstRow = p.titleLastRow = p.titleFirstCol = p.titleLastCol = 0;
    p.colorPrinting = true;
    p.scale = 100;
    // Fitted one page wide and up to 50 pages tall; the print area and title rows and columns are
    // cleared above.
    p.fitToPages = true;
    p.fitWide = 1;
    p.fitTall = 50;
}

sheet::CellRange previewPrintArea(int lastRow, int widestColumnCount)
{
    // Example: widest 12 gives c = 13 and columns 1..14; widest 3 gives c = 10 and columns 1..11.
    // A lastRow below 1 still gives row 1.
    const int c = std::max(10, widestColumnCount + 1);
    return sheet::CellRange(1, 1, std::max(1, lastRow), c + 1);
}

} // namespace documents
