/*
 * Builds one institution's annual report into a workbook the caller owns, in a fixed order: read
 * the year's title-page workbook and keep only the form's title sheet, fill in the institution and
 * year, insert the form sheet in front, lay out every catalogue table of the form, then add the
 * signature, print setup and save. A Build value carries the per-document state between these
 * steps, chiefly the row counter r and the widest table. A DocumentCatalog on one read transaction
 * is created on first use and reused by later builds. Both are dropped when a build throws, so the
 * next build opens a fresh transaction.
 */
#include "documents/AnnualWorkbook.h"

#include "documents/DocumentCatalog.h"
#include "documents/DocumentNames.h"
#include "documents/DocumentParts.h"
#include "documents/ReplaceExisting.h"
#include "documents/TableLayout.h"

#include "db/Transaction.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace documents {

namespace {

const QString kAutosaveFailed = QStringLiteral(
    "Не удалось провести автосохранение файла. Возможно файл занят другим пользователем. Сохраните "
    "файл самостоятельно.");
const QString kBadTable = QStringLiteral("Некорректное значение формы/таблицы");
const QString kMemo = QStringLiteral("   Формирование отчетной формы");
const QString kOrganisation = QStringLiteral("Наименование отчитывающейся организации");

} // namespace

// Per-document state passed between the steps; book and request are references, so a Build cannot
// outlive the build call that creates it.
struct AnnualWorkbook::Build
{
    Build(sheet::Workbook& wb, const AnnualDocumentRequest& rq) : book(wb), request(rq) {}
    sheet::Workbook& book;
    const AnnualDocumentRequest& request;
    DocumentCatalog* catalog = nullptr;
    int forma = 0;
    QString titleName;
    bool titleFallback = false;
    QString path;
    int r = 1;      // row counter: the title row of the next table is r - 1 after r += 1
    int widest = 0; // largest column count among the tables with other than one row
    QStringList leftOut;
};

AnnualWorkbook::AnnualWorkbook(db::Database& database, ui::Prompter& prompter, ui::Progress& progress,
                               DocumentFolders folders)
    : m_database(database), m_prompter(prompter), m_progress(progress), m_folders(std::move(folders)),
      m_replace(std::make_shared<ReplaceExisting>(prompter))
{
}

AnnualWorkbook::~AnnualWorkbook() = default;

DocumentCatalog& AnnualWorkbook::catalog()
{
    // One read transaction and its prepared statements serve every document of this builder.
    if (!m_catalog) {
        m_tr = std::make_unique<db::Transaction>(m_database, db::Transaction::readParameters());
        m_catalog = std::make_unique<DocumentCatalog>(*m_tr);
    }
    return *m_catalog;
}

WorkbookResult AnnualWorkbook::buildAnnualWorkbook(sheet::Workbook& book,
                                                   const AnnualDocumentRequest& request)
{
    // On any exception the catalog is destroyed before the transaction it was made on, reversing
    // their creation order, and the exception is rethrown unchanged; the next call to catalog()
    // reopens both.
    try {
        return build(book, request);
    } catch (...) {
        m_catalog.reset();
        m_tr.reset();
        throw;
    }
}

WorkbookResult AnnualWorkbook::build(sheet::Workbook& book, const AnnualDocumentRequest& request)
{
    WorkbookResult result;
    Build b(book, request);
    b.catalog = &catalog();
    // The short name is trimmed before the lookup; an unknown form ends the build before the
    // workbook is touched, returning built false and an empty path.
    const std::optional<int> forma = b.catalog->formaOf(request.formShort.trimmed());
    if (!forma) {
        m_prompter.message(kBadTable, {}, ui::MessageKind::Error);
        return result;
    }
    b.forma = *forma;
    // For example, forma 12 gives "тит12", the only sheet kept from the title-page workbook.
    b.titleName = QStringLiteral("тит%1").arg(b.forma);

    // The blocker lives until build returns, so it covers every step through saving.
    sheet::Workbook::UpdateBlocker blocker(book);
    readTitlePage(b);
    fillTitlePage(b);
    addFormSheet(b);
    // The path is set before the tables are laid out, so a build that stops there still reports
    // where the file would have gone.
    b.path = annualFileName(m_folders.output, request.institution, b.forma, request.year, request.today);
    if (request.blank)
        b.path = blankFormName(b.path);
    result.path = b.path;
    // A table missing from the layout year stops the build: progress is cleared, nothing is saved,
    // and built stays false.
    if (!layOutTables(b)) {
        m_progress.setMemo(QString());
        m_progress.setPosition(0);
        return result;
    }
    // The signature block starts at the row after the last table; the row it returns becomes b.r,
    // which the preview later uses as the last printed row.
    b.r = writeSignature(book.sheet(1), b.r, false);
    setUpPrint(b);
    result.built = true;
    result.leftOut = b.leftOut;
    // The warning is shown only to a person who is notified or previewing; otherwise the caller
    // receives the same list through result.leftOut.
    if (!b.leftOut.isEmpty() && (request.notify || request.show))
        m_prompter.message(leftOutMessage(b.leftOut), {}, ui::MessageKind::Warning);
    save(b, result);
    return result;
}

// Step 2: the title-page workbook of the year, reduced to the form's sheet.
void AnnualWorkbook::readTitlePage(Build& b)
{
    // Resetting first means a reused workbook carries nothing over from the previous document.
    b.book.reset();
    const QString base = QDir(QDir::fromNativeSeparators(m_folders.titles.trimmed()))
                             .filePath(QStringLiteral("Титульные листы форм %1").arg(b.request.year));
    QString file;
    // The .xlsx file is taken when both extensions exist.
    for (const QString& ext : {QStringLiteral(".xlsx"), QStringLiteral(".xls")})
        if (QFileInfo::exists(base + ext)) {
            file = base + ext;
            break;
        }
    bool read = false;
    if (!file.isEmpty()) {
        // Only a SheetError is turned into a warning, after which the build goes on with a
        // fallback title sheet; any other exception propagates.
        try {
            b.book.read(file);
            read = true;
        } catch (const sheet::SheetError& e) {
            m_prompter.message(
                QStringLiteral("Не удалось прочитать титульные листы %1: %2").arg(file, e.message()), {},
                ui::MessageKind::Warning);
        }
    }
    // The fallback is an empty workbook whose first sheet already has the title name;
    // titleFallback keeps fillTitlePage from warning a second time.
    if (!read) {
        b.book.reset();
        b.book.setSheetName(1, b.titleName);
        b.titleFallback = true;
        return;
    }
    // Walking from the last sheet down keeps the indices still to be visited valid after each
    // deletion.
    for (int i = b.book.numSheets(); i >= 1; --i)
        if (b.book.sheetName(i) != b.titleName)
            b.book.deleteSheets(i);
}

// Step 3: the institution's name and the year written into the title page, its print setup.
void AnnualWorkbook::fillTitlePage(Build& b)
{
    // When the first sheet is not the title sheet, it gets neither the filled text nor the title
    // print setup.
    if (b.book.sheetName(1) != b.titleName) {
        if (!b.titleFallback)
            m_prompter.message(QStringLiteral("Ошибка при открытии титульного листа"), {},
                               ui::MessageKind::Warning);
        return;
    }
    sheet::Sheet& title = b.book.sheet(1);
    if (!b.request.blank) {
        const QString year = QString::number(b.request.year);
        // Only the first 150 rows and 20 columns are searched; placeholders outside that area stay
        // as they are.
        for (int row = 1; row <= 150; ++row)
            for (int col = 1; col <= 20; ++col) {
                if (!title.hasCell(row, col) || title.isEmpty(row, col))
                    continue;
                QString text = title.text(row, col);
                // The organisation cell is rewritten whole and is not also checked for the year
                // placeholder.
                if (text.contains(kOrganisation)) {
                    title.setText(row, col,
                                  kOrganisation + QStringLiteral(": ") + b.request.institution.trimmed());
                    continue;
                }
                // The six characters after "за " are replaced by the year: "за 20____ г." becomes
                // "за 2023 г." for year 2023.
                qsizetype at = text.indexOf(QStringLiteral("за 20_"));
                if (at < 0)
                    at = text.indexOf(QStringLiteral("за _"));
                if (at >= 0) {
                    text.replace(at + 3, 6, year);
                    title.setText(row, col, text);
                }
            }
    }
    title.setShowGridLines(false);
    sheet::PrintSettings p = title.printSettings();
    p.gridLines = false;
    // Orientation depends on the form and year; the page is fitted to one sheet of paper at 100
    // percent.
    p.landscape = !portraitTitlePage(b.forma, b.request.year);
    p.scale = 100;
    p.fitToPages = true;
    p.fitWide = 1;
    p.fitTall = 1;
    title.setPrintSettings(p);
}

// Step 4: the form sheet in front of the title page.
void AnnualWorkbook::addFormSheet(Build& b)
{
    // Inserting at position 1 moves the title sheet to position 2, and every later step writes to
    // sheet 1.
    b.book.insertSheets(1);
    b.book.setSheetName(1, QStringLiteral("форма_%1").arg(b.forma));
    sheet::Sheet& s = b.book.sheet(1);
    s.setShowGridLines(false);
    b.book.setDefaultFont(QStringLiteral("Arial Cur"), 8);
}

// Steps 6 and 7: every table of the form in the layout year.
bool AnnualWorkbook::layOutTables(Build& b)
{
    // Tables come from the layout year's catalogue, which can differ from the reporting year whose
    // figures are read.
    const QList<CatalogTable> tables = b.catalog->formTables(b.forma, b.request.layoutYear);
    m_progress.setMemo(kMemo);
    // The range's upper bound is at least 1, so a form with no tables still gets a valid range.
    m_progress.setRange(1, std::max(1, int(tables.size())));
    int step = 0;
    for (const CatalogTable& t : tables) {
        m_progress.setPosition(++step);
        b.r += 1;
        const int id = b.catalog->tableIdInLayoutYear(b.request.layoutYear, b.forma, t.tabl);
        // An id of 0 means the table has no entry in the layout year; tables already laid out stay
        // in the workbook, but nothing is saved.
        if (id == 0) {
            m_prompter.message(kBadTable, {}, ui::MessageKind::Error);
            return false;
        }
        layOutTable(b, id, t.tabl, t.name);
    }
    return true;
}

void AnnualWorkbook::layOutTable(Build& b, int idTabl, int tabl, const QString& name)
{
    sheet::Sheet& s = b.book.sheet(1);
    const QList<CatalogRow> rows = b.catalog->rows(idTabl);
    TableFigures figures;
    // For the blank form no figures are queried, and every block gets a null figures pointer, so
    // value cells stay empty.
    if (!b.request.blank)
        figures = b.catalog->figures(b.request.year, b.request.idLpu, idTabl);
    // A split column above 0 lays the table out as two column blocks one below the other; with a
    // single block, the columns are requested with block 0.
    const int split = b.catalog->splitColumn(idTabl);
    const int blocks = split > 0 ? 2 : 1;
    for (int block = 1; block <= blocks; ++block) {
        TableBlock t;
        t.number = QString::number(tabl);
        t.name = name;
        t.columns = b.catalog->columns(idTabl, split, blocks == 2 ? block : 0);
        t.rows = rows;
        t.figures = b.request.blank ? nullptr : &figures;
        if (block == 2) {
            const auto range = b.catalog->dataColumnRange(idTabl);
            // For example, split 8 with a data range starting at column 3 gives 8 - 3 + 2 = 7;
            // without a range the start is taken as 1, giving 9.
            t.firstDataIndex = split - (range ? range->first : 1) + 2;
        }
        const int n = columnCount(t.columns);
        int firstData = 0;
        // firstData is the ncol of the first column that has one (0 when none); together with the
        // column and row counts it picks the layout mode.
        for (const CatalogColumn& c : t.columns)
            if (c.ncol != 0) {
                firstData = c.ncol;
                break;
            }
        t.mode = chooseLayoutMode(firstData, n, int(rows.size()), b.forma, b.request.year, false);
        // Left-out rows are counted only for block 1, so a split table is reported once.
        if (const int left = block == 1 ? rowsLeftOut(t) : 0)
            b.leftOut << QStringLiteral("форма %1, таблица %2 (не показано строк с данными: %3)")
                             .arg(b.forma)
                             .arg(tabl)
                             .arg(left);
        if (block == 2)
            b.r += 2; // block 2 starts one row further down than a next table would
        // The block's title row is r - 1. For example, r = 1 becomes 2 in layOutTables, so the
        // first table starts at row 1; if it ends at row 10, r becomes 12 and the next table
        // starts at row 12, leaving row 11 empty.
        const BlockResult done = layOutBlock(s, b.r - 1, t);
        // One-row tables do not widen the preview print area.
        if (rows.size() != 1)
            b.widest = std::max(b.widest, done.n);
        b.r = done.lastRow + 2;
    }
}

// Print setup of the form sheet.
void AnnualWorkbook::setUpPrint(Build& b)
{
    sheet::Sheet& s = b.book.sheet(1);
    sheet::PrintSettings p = s.printSettings();
    // The blank form prints with neither header nor footer; a filled one names the year and the
    // file.
    if (b.request.blank) {
        p.header.clear();
        p.footer.clear();
    } else {
        p.header = annualDocumentHeader(b.request.year, b.path);
        p.footer = documentFooter(b.path);
    }
    p.gridLines = false;
    p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 0.5;
    p.headerMargin = p.footerMargin = 0.25;
    // Repeated title rows and columns are cleared, and the print area is left empty until the
    // preview sets it.
    p.titleFirstRow = p.titleLastRow = p.titleFirstCol = p.titleLastCol = 0;
    p.colorPrinting = true;
    p.scale = 100;
    p.fitToPages = true;
    p.fitWide = 1;
    // One page wide and up to 500 pages tall, so long forms keep their width and flow down.
    p.fitTall = 500;
    p.printArea = {};
    p.landscape = !portraitFormSheet(b.forma, b.request.year);
    s.setPrintSettings(p);
}

void AnnualWorkbook::save(Build& b, WorkbookResult& result)
{
    // The file opens on the form sheet; a title sheet with nothing on it (no title workbook) is left
    // out rather than shown first as an empty page.
    if (b.book.numSheets() >= 2 && b.book.sheet(2).lastUsedRow() == 0)
        b.book.deleteSheets(2);
    b.book.setCurrentSheet(1);
    // This writes only when the format set asks for a workbook and ReplaceExisting allows it;
    // result.savedPath stays empty otherwise.
    saveDocument(b.book, b.request.formats, m_prompter, *m_replace, result);
    // Without a preview, the success message needs both notify and a file actually written; a
    // refused replacement ends silently.
    if (!b.request.show) {
        m_progress.setMemo(QString());
        m_progress.setPosition(0);
        if (b.request.notify && !result.savedPath.isEmpty())
            m_prompter.message(QStringLiteral("Документ сохранён как: ") + result.savedPath);
        return;
    }
    // The preview shows one more empty sheet in front; the form sheet, now sheet 2, prints its area.
    b.book.insertSheets(1);
    sheet::Sheet& form = b.book.sheet(2);
    sheet::PrintSettings p = form.printSettings();
    // The print area is derived from the final row counter and the widest multi-row table.
    p.printArea = previewPrintArea(b.r, b.widest);
    form.setPrintSettings(p);
    form.setActiveCell(1, 1);
    // The form sheet, now sheet 2, is left as the current sheet.
    b.book.setCurrentSheet(1);
    b.book.setCurrentSheet(2);
    result.preview = true;
}

QString leftOutMessage(const QStringList& leftOut)
{
    // The caller decides how many entries go in; each one takes its own line under the heading.
    return QStringLiteral("Эти таблицы печатаются одной строкой, и в документ вошла только первая "
                          "строка их данных:\n") +
           leftOut.join(u'\n');
}

void saveDocument(sheet::Workbook& book, const QString& formats, ui::Prompter& prompter,
                  ReplaceExisting& replace, WorkbookResult& result)
{
    result.savedPath.clear();
    // Only a format set containing ":xls:" writes a workbook, always with the ".xlsx" extension
    // added to result.path.
    if (!formats.contains(QStringLiteral(":xls:")))
        return;
    const QString file = result.path + QStringLiteral(".xlsx");
    // When replacement is refused, keptExisting is set and no message is shown.
    if (!replace.mayWrite(file)) {
        result.keptExisting = true;
        return;
    }
    try {
        book.write(file);
        // The workbook is marked unmodified only after a successful write.
        book.setModified(false);
        result.savedPath = file;
    } catch (const sheet::SheetError&) {
        prompter.message(kAutosaveFailed, {}, ui::MessageKind::Warning);
    }
}

} // namespace documents
