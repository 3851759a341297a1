/*
 * Fills a word-processor template for one institution's form and saves it as a document. build
 * picks the template by form and layout year and opens it. fill types the header bookmarks, then
 * walks every bookmark and hands table bookmarks to TableFiller, which types figures cell by cell
 * with the document cursor, and finally types the signature and date. A Stop exception carries an
 * error that has already been shown from TableFiller up to fill, which ends the build without
 * saving. The builder keeps one read transaction, one catalogue and one ReplaceExisting across all
 * its calls.
 */
#include "documents/WordDocument.h"

#include "documents/DocumentCatalog.h"
#include "documents/DocumentNames.h"
#include "documents/ReplaceExisting.h"
#include "documents/TableBookmark.h"
#include "documents/TableLayout.h"

#include "db/Transaction.h"
#include "office/DocxDocument.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace documents {

namespace {

// Shown when the form's short name or a bookmark's table number has no catalogue entry.
const QString kBadTable = QStringLiteral("Некорректное значение формы/таблицы");
// In the table with this id, value 3 of each row holds a month number and is typed as the month's
// genitive name.
constexpr int kMonthTable = 19566;
// Font size passed with every figure typed into a table cell.
constexpr double kFigureSize = 9;

// A build that has to stop: its message is already shown.
struct Stop
{
};

void typeAt(office::DocxDocument& doc, const QString& bookmark, const QString& text)
{
    // A bookmark missing from the template is skipped without a message.
    if (doc.goTo(bookmark))
        doc.typeText(text);
}

int rowIndex(const QList<CatalogRow>& rows, int nstr)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].nstr == nstr)
            return i;
    return -1;
}

int columnIndex(const QList<CatalogColumn>& columns, int ncol)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].ncol == ncol)
            return i;
    return -1;
}

// Holds the request by reference, so it must not outlive the call to fill that creates it.
class TableFiller
{
public:
    TableFiller(office::DocxDocument& doc, DocumentCatalog& catalog, ui::Prompter& prompter,
                const WordDocumentRequest& request, int forma)
        : m_doc(doc), m_catalog(catalog), m_prompter(prompter), m_request(request), m_forma(forma)
    {
    }

    void fill(const QString& bookmark, const TableBookmark& b)
    {
        // An unknown table stops the whole document, not just this bookmark.
        const int id = m_catalog.tableIdInLayoutYear(m_request.layoutYear, m_forma, b.tabl);
        if (id == 0) {
            m_prompter.message(kBadTable, {}, ui::MessageKind::Error);
            throw Stop{};
        }
        const TableFigures figures = m_catalog.figures(m_request.year, m_request.idLpu, id);
        const QList<CatalogRow> rows = m_catalog.rows(id, true);
        const QList<CatalogColumn> columns = m_catalog.columns(id);
        const auto range = m_catalog.dataColumnRange(id);
        // m is the ncol of the first data column (1 when the catalogue gives no range). Figures
        // are addressed relative to it.
        const int m = range ? range->first : 1;
        // An absent row bound defaults to the first or last catalogue row's number, or 0 when the
        // table has no rows.
        const int r1 = b.firstRow.value_or(rows.isEmpty() ? 0 : rows.first().nstr);
        const int r2 = b.lastRow.value_or(rows.isEmpty() ? 0 : rows.last().nstr);
        const int c1 = b.firstColumn.value_or(m);
        // An absent last column defaults to the range's end. Without a range it is 0, which no
        // column matches, so each row runs to the last column.
        const int c2 = b.lastColumn.value_or(range ? range->second : 0);

        // The cursor starts at the bookmark, which stands in the block's first cell.
        m_doc.goTo(bookmark);
        const int first = rowIndex(rows, r1);
        // A missing first row only skips this bookmark; the other bookmarks are still filled.
        if (first < 0) {
            m_prompter.message(QStringLiteral("Не найдена строка %1,  табл.%2").arg(r1).arg(b.tabl));
            return;
        }
        for (int i = first; i < rows.size(); ++i) {
            // Rows run until r2 is typed or the catalogue ends. A missing r2 therefore fills to
            // the last row.
            const int rights = fillRow(rows[i].nstr, columns, figures, m, c1, c2, id, b.tabl);
            if (rows[i].nstr == r2 || i + 1 == rows.size())
                break;
            // After moving down, the cursor steps back as many cells as the row stepped forward,
            // to reach the block's first column again.
            m_doc.moveDown();
            for (int k = 0; k < rights; ++k)
                m_doc.previousCell();
        }
    }

private:
    // Types the values of one row; returns how many times the cursor went to the next cell.
    int fillRow(int nstr, const QList<CatalogColumn>& columns, const TableFigures& figures, int m, int c1,
                int c2, int idTabl, int tabl)
    {
        const int first = columnIndex(columns, c1);
        // Returning 0 means no step back, because the cursor never moved.
        if (first < 0) {
            m_prompter.message(QStringLiteral("Не найдена графа %1, табл.%2").arg(c1).arg(tabl));
            return 0;
        }
        const FigureRow* row = figures.find(nstr);
        int rights = 0;
        for (int j = first; j < columns.size(); ++j) {
            // The DATA index is relative to the first data column: m = 3 and ncol 5 give k = 3.
            const int k = columns[j].ncol - m + 1;
            const std::optional<double> v = row ? row->value(k) : std::nullopt;
            // A missing or zero value is typed as "-".
            QString text = QStringLiteral("-");
            if (v && *v != 0)
                text = idTabl == kMonthTable && k == 3 ? genitiveMonth(int(*v)) : cutFigure(*v);
            m_doc.typeText(text, kFigureSize);
            // Stops at c2 or at the last column. Each nextCell is counted so that fill can walk
            // back.
            if (columns[j].ncol == c2 || j + 1 == columns.size())
                break;
            m_doc.nextCell();
            ++rights;
        }
        return rights;
    }

    office::DocxDocument& m_doc;
    DocumentCatalog& m_catalog;
    ui::Prompter& m_prompter;
    const WordDocumentRequest& m_request;
    int m_forma;
};

} // namespace

QString cutFigure(double value)
{
    // Keeps at most two digits after the decimal separator and truncates rather than rounds:
    // "3,14159" becomes "3,14". A "." is looked for first, then ",".
    const QString text = valueText(value);
    qsizetype at = text.indexOf(QLatin1Char('.'));
    if (at < 0)
        at = text.indexOf(QLatin1Char(','));
    return at < 0 ? text : text.left(at + 3);
}

QString genitiveMonth(int month)
{
    static const QStringList names = {
        QStringLiteral("января"),  QStringLiteral("февраля"), QStringLiteral("марта"),
        QStringLiteral("апреля"),  QStringLiteral("мая"),     QStringLiteral("июня"),
        QStringLiteral("июля"),    QStringLiteral("августа"), QStringLiteral("сентября"),
        QStringLiteral("октября"), QStringLiteral("ноября"),  QStringLiteral("декабря")};
    // Empty for a number outside 1-12.
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString joinTelephones(const QString& chief, const QString& statistician)
{
    // Both parts are trimmed. With one empty the other stands alone, with both empty the result is
    // empty, otherwise they are joined by ", ".
    if (chief.trimmed().isEmpty())
        return statistician.trimmed();
    if (statistician.trimmed().isEmpty())
        return chief.trimmed();
    return chief.trimmed() + QStringLiteral(", ") + statistician.trimmed();
}

QString templatePath(const QString& folder, int forma, int layoutYear)
{
    // Backslashes become "/" so the folder works whatever separators it was entered with.
    const QDir dir(QDir::fromNativeSeparators(folder.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString stem = QStringLiteral("%1_%2").arg(forma).arg(layoutYear);
    // Form 30 with layout year 2004 tries 30_2004.dotx, .docx and .dot in that order. When none
    // exists the .dotx path is returned, and build reports it missing.
    for (const char* ext : {".dotx", ".docx", ".dot"}) {
        const QString path = dir.filePath(stem + QLatin1String(ext));
        if (QFileInfo::exists(path))
            return path;
    }
    return dir.filePath(stem + QStringLiteral(".dotx"));
}

WordDocument::WordDocument(db::Database& database, ui::Prompter& prompter, ui::Progress& progress,
                           DocumentFolders folders)
    : m_database(database), m_prompter(prompter), m_progress(progress), m_folders(std::move(folders)),
      m_replace(std::make_shared<ReplaceExisting>(prompter))
{
}

WordDocument::~WordDocument() = default;

WordResult WordDocument::buildWordDocument(const WordDocumentRequest& request)
{
    // One read transaction and its prepared statements serve every document of this builder.
    if (!m_catalog) {
        m_tr = std::make_unique<db::Transaction>(m_database, db::Transaction::readParameters());
        m_catalog = std::make_unique<DocumentCatalog>(*m_tr);
    }
    try {
        return build(request, *m_catalog);
    } catch (...) {
        // After any failure both are dropped, the catalogue first because it uses the transaction,
        // so the next call starts with fresh ones. The exception goes on to the caller.
        m_catalog.reset();
        m_tr.reset();
        throw;
    }
}

WordResult WordDocument::build(const WordDocumentRequest& request, DocumentCatalog& catalog)
{
    WordResult result;
    // Each early return leaves built false and no path, and its message has already been shown.
    const std::optional<int> forma = catalog.formaOf(request.formShort.trimmed());
    if (!forma) {
        m_prompter.message(kBadTable, {}, ui::MessageKind::Error);
        return result;
    }
    const std::optional<InstitutionDetails> lpu = catalog.institution(request.idLpu);
    if (!lpu) {
        m_prompter.message(QStringLiteral("Не найдено учреждение в списке ЛПУ!"));
        return result;
    }
    const QString source = templatePath(m_folders.templates, *forma, request.layoutYear);
    std::unique_ptr<office::DocxDocument> doc;
    // Existence is checked before opening, so a missing template gets its own message and any
    // other opening failure carries the library's reason.
    if (!QFileInfo::exists(source)) {
        m_prompter.message(QStringLiteral("Не удалось открыть шаблон документа: ") + source, {},
                           ui::MessageKind::Error);
        return result;
    }
    try {
        doc = std::make_unique<office::DocxDocument>(source);
    } catch (const office::DocxError& e) {
        m_prompter.message(QStringLiteral("Не удалось открыть шаблон документа: ") + source +
                               QStringLiteral(" (") + e.message() + QLatin1Char(')'),
                           {}, ui::MessageKind::Error);
        return result;
    }

    // The blank form skips filling, so every bookmark stays as the template has it. A failed fill
    // saves nothing.
    if (!request.blank && !fill(*doc, request, catalog, *lpu, *forma, source))
        return result;

    // The blank form's name is derived from the filled one's, and ".docx" is added last.
    QString path = annualFileName(m_folders.output, request.institution, *forma, request.year, request.today);
    if (request.blank)
        path = blankFormName(path);
    path += QStringLiteral(".docx");
    result.path = path;
    m_progress.setPosition(0);
    // When the person declines, path is set but savedPath stays empty, and keptExisting marks the
    // case.
    if (!m_replace->mayWrite(path)) {
        result.keptExisting = true;
        return result;
    }
    try {
        doc->save(path);
    } catch (const office::DocxError& e) {
        m_prompter.message(QStringLiteral("Не удалось сохранить документ %1: %2").arg(path, e.message()), {},
                           ui::MessageKind::Error);
        return result;
    }
    // show is passed on only for a document that was really saved.
    result.built = true;
    result.savedPath = path;
    result.show = request.show;
    if (request.notify)
        m_prompter.message(QStringLiteral("Файл сохранён как ") + path);
    return result;
}

bool WordDocument::fill(office::DocxDocument& doc, const WordDocumentRequest& request,
                        DocumentCatalog& catalog, const InstitutionDetails& lpu, int forma,
                        const QString& source)
{
    // Header bookmarks are typed before the bookmark list is walked.
    typeAt(doc, QStringLiteral("OtchYear"), QString::number(request.year));
    typeAt(doc, QStringLiteral("NameLpu"), request.institution);
    typeAt(doc, QStringLiteral("OMS"), lpu.oms);
    typeAt(doc, QStringLiteral("Adres"), lpu.indexPunkt + QStringLiteral(", ") + lpu.punkt);

    const QStringList bookmarks = doc.bookmarks();
    // One progress step per bookmark, table or not. The range is at least 1 so that a template
    // without bookmarks still has a valid range.
    m_progress.setRange(1, std::max(1, int(bookmarks.size())));
    TableFiller filler(doc, catalog, m_prompter, request, forma);
    try {
        int step = 0;
        for (const QString& name : bookmarks) {
            m_progress.setPosition(++step);
            std::optional<TableBookmark> b;
            try {
                // Non-table bookmarks parse to nothing and are skipped. An unreadable number in a
                // table bookmark stops the build.
                b = parseTableBookmark(name);
            } catch (const BookmarkError& e) {
                m_prompter.message(e.message(), {}, ui::MessageKind::Error);
                throw Stop{};
            }
            if (b)
                filler.fill(name, *b);
        }
    } catch (const Stop&) {
        // Progress goes back to 0 and false tells build not to save.
        m_progress.setPosition(0);
        return false;
    }
    // Values the template's tables had no cells for only bring a warning; the document is still
    // saved.
    if (doc.droppedTexts() > 0)
        m_prompter.message(
            QStringLiteral("Не все значения поместились в таблицы шаблона %1: %2 значений не записано.")
                .arg(source)
                .arg(doc.droppedTexts()),
            {}, ui::MessageKind::Warning);

    // Signature, telephones and the date of today go in after the tables; the year is written with
    // two digits.
    typeAt(doc, QStringLiteral("GlavVr"), lpu.fioGlavVr);
    typeAt(doc, QStringLiteral("MedSt"), lpu.fioStat);
    typeAt(doc, QStringLiteral("Telefon"), joinTelephones(lpu.telefonGlavVr, lpu.telefonStat));
    typeAt(doc, QStringLiteral("Day"), QString::number(request.today.day()));
    typeAt(doc, QStringLiteral("Month"), genitiveMonth(request.today.month()));
    typeAt(doc, QStringLiteral("Year"), request.today.toString(QStringLiteral("yy")));
    return true;
}

} // namespace documents
