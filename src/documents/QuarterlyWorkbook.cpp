/*
 * Builds the quarterly report on the first sheet of a workbook and saves it.
 * buildQuarterlyWorkbook opens a read transaction with a quarterly DocumentCatalog on it, resets
 * the book, finds the institution's key through a stored procedure, then writes the heading in
 * rows 1-2, every table holding figures from row 4 down, and the signature block below them. It
 * then names the file (with the blank suffix for a blank form), sets print settings, warns about
 * tables with hidden rows, saves, and only when the request asks to show it sets the preview print
 * area.
 */
#include "documents/QuarterlyWorkbook.h"

#include "documents/DocumentCatalog.h"
#include "documents/DocumentNames.h"
#include "documents/DocumentParts.h"
#include "documents/ReplaceExisting.h"
#include "documents/TableLayout.h"

#include "db/Procedure.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace documents {

QString quarterlyPeriodText(int period, const QString& item)
{
    // Periods 1-4 get fixed texts; any other value falls back to the trimmed item text.
    switch (period) {
    case 1: return QStringLiteral("1-ый квартал");
    case 2: return QStringLiteral("2-ой квартал");
    case 3: return QStringLiteral("3-ий квартал");
    case 4: return QStringLiteral("4-ый квартал");
    default: return item.trimmed();
    }
}

QuarterlyWorkbook::QuarterlyWorkbook(db::Database& database, ui::Prompter& prompter, ui::Progress& progress,
                                     DocumentFolders folders)
    : m_database(database), m_prompter(prompter), m_progress(progress), m_folders(std::move(folders))
{
}

WorkbookResult QuarterlyWorkbook::buildQuarterlyWorkbook(sheet::Workbook& book,
                                                         const QuarterlyDocumentRequest& request)
{
    WorkbookResult result;
    // The catalogue's statements run in this transaction, so tr is declared first and is destroyed
    // after catalog.
    db::Transaction tr(m_database, db::Transaction::readParameters());
    DocumentCatalog catalog(tr, ReportKind::Quarterly);
    sheet::Workbook::UpdateBlocker blocker(book);
    book.reset();
    book.setSheetName(1, kQuarterlySheetName);
    sheet::Sheet& s = book.sheet(1);
    s.setShowGridLines(false);
    // Key 0 when the procedure returns NULL; tables and figures are then looked up with 0.
    const int key = institutionKey(tr, request);
    book.setDefaultFont(QStringLiteral("Arial Cur"), 8);
    writeHeading(s, request);

    int widest = 0;
    int r = layOutTables(s, catalog, request, key, widest, result.leftOut);
    // The signature's last row is r + 11, since both signature tables end at offset 11, so r moves
    // there and the preview area covers it.
    writeSignature(s, r, true);
    r += 11;
    result.path =
        quarterlyFileName(m_folders.output, request.institution, request.year, request.period, request.today);
    if (request.blank)
        result.path = blankFormName(result.path);
    setUpPrint(s, request, result.path);
    result.built = true;
    // leftOut is gathered whether or not the document is shown; the warning appears only when it
    // is.
    if (!result.leftOut.isEmpty() && request.show)
        m_prompter.message(leftOutMessage(result.leftOut), {}, ui::MessageKind::Warning);
    ReplaceExisting replace(m_prompter);
    saveDocument(book, request.formats, m_prompter, replace, result);
    m_progress.setMemo(QString());
    m_progress.setPosition(0);
    if (!request.show)
        return result;
    // The preview area is set after saving, so the saved file keeps the empty print area
    // setUpPrint gave it.
    sheet::PrintSettings p = s.printSettings();
    p.printArea = previewPrintArea(r, widest);
    s.setPrintSettings(p);
    s.setActiveCell(1, 1);
    result.preview = true;
    return result;
}

// The institution key of the quarterly directory for the institution's text.
int QuarterlyWorkbook::institutionKey(db::Transaction& tr, const QuarterlyDocumentRequest& request)
{
    // Five parameters are declared; only yeary and name_lpu get values here.
    db::Procedure open(tr, QStringLiteral("open_tabl_kvartal"),
                       {QStringLiteral("yeary"), QStringLiteral("kvartal"), QStringLiteral("name_lpu"),
                        QStringLiteral("name_tabl"), QStringLiteral("nameComputerUser")});
    open.set(QStringLiteral("yeary"), request.year);
    open.set(QStringLiteral("name_lpu"), request.institution.trimmed());
    open.execute();
    const db::Value key = open.value(QStringLiteral("IDLPU_KVART"));
    return key.isNull() ? 0 : key.toInt();
}

void QuarterlyWorkbook::writeHeading(sheet::Sheet& s, const QuarterlyDocumentRequest& request)
{
    sheet::FontSpec font;
    font.name = QStringLiteral("Courier New Cur");
    font.size = 11;
    // Both heading rows are merged across columns 1-9 and share one font.
    const sheet::CellRange first(1, 1, 1, 9);
    const sheet::CellRange second(2, 1, 2, 9);
    s.merge(first);
    s.merge(second);
    s.setFont(sheet::CellRange(1, 1, 2, 9), font);
    s.setText(1, 1,
              QStringLiteral("Сведения о деятельности лечебного учр. за %1 %2 года")
                  .arg(quarterlyPeriodText(request.period, request.periodItem))
                  .arg(request.year));
    s.setText(2, 1, request.institution.trimmed());
}

// Every table with figures of the institution in the year, by key; returns the row counter.
int QuarterlyWorkbook::layOutTables(sheet::Sheet& s, DocumentCatalog& catalog,
                                    const QuarterlyDocumentRequest& request, int key, int& widest,
                                    QStringList& leftOut)
{
    const QList<CatalogTable> tables = catalog.quarterlyTablesWithFigures(request.year, key);
    m_progress.setMemo(QStringLiteral("   Формирование отчетной формы"));
    // The range is at least 1 so an institution without tables still gets a valid range.
    m_progress.setRange(1, std::max(1, int(tables.size())));
    // Starting at 4 with the step below puts the first block at row 4; after each block r =
    // lastRow + 2, so a block ending at row 20 puts the next at row 22, leaving one empty row.
    int r = 4;
    int step = 0;
    for (const CatalogTable& t : tables) {
        m_progress.setPosition(++step);
        r += 1;
        TableBlock b;
        b.number = QString::number(t.idTabl);
        b.name = t.name;
        b.columns = catalog.columns(t.idTabl);
        b.rows = catalog.rows(t.idTabl);
        const TableFigures figures =
            request.blank ? TableFigures{} : catalog.figures(request.year, key, t.idTabl, request.period);
        // A blank form gets no figures; figures is local to this iteration and b.figures points at
        // it, so it stays alive only until layOutBlock has run.
        b.figures = request.blank ? nullptr : &figures;
        b.hideZeroRows = true;
        b.oneRowBox = 667;
        int firstData = 0;
        // firstData is the ncol of the first non-zero column in the order columns() returns, by
        // number for quarterly tables, and 0 when there is none.
        for (const CatalogColumn& c : b.columns)
            if (c.ncol != 0) {
                firstData = c.ncol;
                break;
            }
        b.mode =
            chooseLayoutMode(firstData, columnCount(b.columns), int(b.rows.size()), 0, request.year, true);
        // Tables that lose rows are named by table number with the count of hidden rows holding
        // data.
        if (const int left = rowsLeftOut(b))
            leftOut << QStringLiteral("т.%1 (не показано строк с данными: %2)").arg(t.tabl).arg(left);
        const BlockResult done = layOutBlock(s, r - 1, b);
        // A block with exactly one row does not widen the preview area.
        if (b.rows.size() != 1)
            widest = std::max(widest, done.n);
        r = done.lastRow + 2;
    }
    return r;
}

void QuarterlyWorkbook::setUpPrint(sheet::Sheet& s, const QuarterlyDocumentRequest& request,
                                   const QString& path)
{
    sheet::PrintSettings p = s.printSettings();
    // Blank forms print with no header or footer.
    if (request.blank) {
        p.header.clear();
        p.footer.clear();
    } else {
        const QString lead = QStringLiteral("ОТЧЕТНЫЙ ГОД:%1 КВ.:%2")
                                 .arg(request.year)
                                 .arg(quarterlyPeriodText(request.period, request.periodItem));
        // The institution keeps its beginning here (keepEnd false), unlike the path in the footer,
        // which keeps its end.
        p.header =
            lead + fittedHeaderText(request.institution, kHeaderFooterLimit - 2 - int(lead.size()), false);
        p.footer = documentFooter(path);
    }
    p.gridLines = false;
    p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 0.5;
    p.headerMargin = p.footerMargin = 0.25;
    p.titleFirstRow = p.titleLastRow = p.titleFirstCol = p.titleLastCol = 0;
    p.colorPrinting = true;
    p.landscape = false;
    p.scale = 100;
    p.fitToPages = true;
    p.fitWide = 1;
    // Portrait, one page wide and up to 500 pages tall; title rows and columns are cleared.
    p.fitTall = 500;
    p.printArea = {};
    s.setPrintSettings(p);
}

} // namespace documents
