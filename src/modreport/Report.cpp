// The band-report engine: lays a template's bands out on pages.
#include "modreport/Report.h"

#include "modreport/MemoLayout.h"
#include "modreport/ReportError.h"
#include "modreport/TemplateXml.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <map>
#include <memory>

namespace modreport {

namespace {

struct Group
{
    const TemplateBand* header = nullptr;
    const TemplateBand* master = nullptr;
    const TemplateBand* detail = nullptr;
    const TemplateBand* footer = nullptr;
};

} // namespace

// One prepare run: the page being filled, the cursor on it and the current row of each dataset.
class ReportBuilder
{
public:
    // Holds references to the report and its prepared pages, so pages and memos are appended to
    // the report's own prepared pages as bands are placed.
    explicit ReportBuilder(Report& report) : m_report(report), m_out(report.m_prepared) {}

    // Template pages are laid out in order, and each one continues the page list and cursor left
    // by the one before.
    void run()
    {
        for (const TemplatePage& page : m_report.m_template.pages)
            runPage(page);
    }

private:
    void runPage(const TemplatePage& page)
    {
        m_page = &page;
        // Page headers and the reprinted group header belong to one template page, so they are
        // reset before any page is started for it.
        m_pageHeaders.clear();
        m_reprintHeader = nullptr;
        // A page marked print-on-previous-page continues at the cursor saved by the last run, on
        // the last prepared page with that page's paper. With no prepared page yet, it starts a
        // new one. startPage runs here before the loop below collects page headers, so the first
        // page of a template page carries no page header; pages started later do.
        if (page.printOnPreviousPage && !m_out.isEmpty()) {
            m_cursor = m_out.lastPageCursor();
        } else {
            startPage();
        }
        QList<Group> groups;
        QList<const TemplateBand*> titles;
        const TemplateBand* pendingHeader = nullptr;
        // Bands are sorted by type in template order. A Header waits for the next MasterData, and
        // a later Header replaces one that is still unclaimed. DetailData and Footer attach only
        // to the latest group and only if its slot is still empty, so any that come before the
        // first MasterData are dropped.
        for (const TemplateBand& band : page.bands) {
            switch (band.type) {
            case BandType::Title: titles << &band; break;
            case BandType::PageHeader: m_pageHeaders << &band; break;
            case BandType::Header: pendingHeader = &band; break;
            case BandType::MasterData:
                groups.append(Group{pendingHeader, &band, nullptr, nullptr});
                pendingHeader = nullptr;
                break;
            case BandType::DetailData:
                if (!groups.isEmpty() && !groups.last().detail)
                    groups.last().detail = &band;
                break;
            case BandType::Footer:
                if (!groups.isEmpty() && !groups.last().footer)
                    groups.last().footer = &band;
                break;
            }
        }
        // Titles print before every group, wherever they sit in the band list.
        for (const TemplateBand* title : titles)
            printBand(*title);
        for (const Group& group : groups)
            runGroup(group);
        // Saved so that a later Append prepare whose page prints on the previous page can continue
        // from here.
        m_out.setLastPageCursor(m_cursor);
    }

    void runGroup(const Group& group)
    {
        // Both datasets are resolved before the row loop, so an unknown dataset name throws even
        // when the master has no rows.
        const DataSet& master = dataSet(group.master->dataSet);
        const DataSet* detail = group.detail ? &dataSet(group.detail->dataSet) : nullptr;
        bool printedAny = false;
        for (int row = 0; row < master.rowCount(); ++row) {
            // Rows are keyed by lower-cased dataset name, so fieldValue finds the current row
            // whatever case an expression uses.
            m_rows[group.master->dataSet.toLower()] = row;
            QList<int> detailRows;
            if (detail) {
                // Detail rows are those whose detailField equals the current master row's
                // masterField value by QVariant comparison. For example, a master row with key 7
                // selects every detail row whose field holds 7. The whole detail dataset is
                // scanned again for each master row.
                const QVariant key = fieldValue(group.master->dataSet, group.detail->masterField);
                const int detailField = detail->fieldIndex(group.detail->detailField);
                if (detailField < 0)
                    throw ReportError(QStringLiteral("Поле %1 не найдено в наборе данных %2")
                                          .arg(group.detail->detailField, group.detail->dataSet));
                for (int d = 0; d < detail->rowCount(); ++d) {
                    if (detail->value(d, detailField) == key)
                        detailRows << d;
                }
                if (detailRows.isEmpty() && !group.master->printIfDetailEmpty)
                    continue;
            }
            // The group header prints once, just before the first master row that is printed. It
            // is registered for reprinting only after it has been placed, so a page break while
            // placing it does not print it twice.
            if (!printedAny && group.header) {
                printBand(*group.header);
                if (group.header->reprintOnNewPage)
                    m_reprintHeader = group.header;
            }
            printedAny = true;
            printBand(*group.master);
            for (int d : detailRows) {
                m_rows[group.detail->dataSet.toLower()] = d;
                printBand(*group.detail);
            }
        }
        // Cleared before the footer, so a page break inside the footer does not repeat the group
        // header and later groups do not inherit it.
        m_reprintHeader = nullptr;
        if (printedAny && group.footer)
            printBand(*group.footer);
    }

    void startPage()
    {
        PreparedPage page;
        page.width = m_page->width;
        page.height = m_page->height;
        page.landscape = m_page->landscape;
        page.leftMargin = m_page->leftMargin;
        page.rightMargin = m_page->rightMargin;
        page.topMargin = m_page->topMargin;
        page.bottomMargin = m_page->bottomMargin;
        m_out.pages().append(page);
        m_cursor = m_page->topMargin;
        // Headers are placed without the break check, so placing them never starts a further page,
        // even when they overflow.
        for (const TemplateBand* header : m_pageHeaders)
            placeBand(*header);
        if (m_reprintHeader)
            placeBand(*m_reprintHeader);
    }

    void printBand(const TemplateBand& band) { placeBand(band, true); }

    // Lays a band out at the cursor, starting a new page first when it does not fit.
    void placeBand(const TemplateBand& band, bool mayBreak = false)
    {
        // A memo with its expanded text and its measured height, gathered before anything is
        // placed.
        struct Cell
        {
            const TemplateMemo* memo;
            QString text;
            double height;
        };
        QList<Cell> cells;
        double bandHeight = band.height;
        // Every text is expanded and measured before the break decision, because a stretching
        // band's height depends on them.
        for (const TemplateMemo& memo : band.memos) {
            const QString text = expand(memo);
            double height = memo.height;
            // MemoLayout measures the wrapped text at the memo's width in pixels. ActualHeight
            // takes exactly the needed height, which may be smaller than the designed one.
            // MaxHeight never shrinks below the designed height.
            if (memo.stretch != StretchMode::None || band.stretch) {
                const MemoLayout layout(memo.style, text, MemoLayout::mmToPx(memo.width));
                const double needed = MemoLayout::pxToMm(layout.neededHeightPx());
                if (memo.stretch == StretchMode::ActualHeight)
                    height = needed;
                else if (memo.stretch == StretchMode::MaxHeight)
                    height = qMax(memo.height, needed);
            }
            // A stretching band grows to its lowest memo bottom but never below its designed
            // height. For example, height 8 with a memo at top 2 needing 10 mm gives 12.
            if (band.stretch)
                bandHeight = qMax(bandHeight, memo.top + height);
            cells.append(Cell{&memo, text, height});
        }
        const PreparedPage& current = m_out.pages().last();
        const double bottom = current.height - current.bottomMargin;
        // Breaks only when the band would pass the bottom margin (the 1e-6 absorbs rounding) and
        // the cursor is already below the top margin. A band taller than any page is therefore
        // placed on the fresh page instead of starting page after page. Example: height 297 and
        // bottom margin 10 give a limit of 287, so cursor 270 plus band 20 (290) starts a new
        // page.
        if (mayBreak && m_cursor + bandHeight > bottom + 1e-6 && m_cursor > current.topMargin + 1e-6)
            startPage();
        // Fetched again because startPage may have appended a page, which can invalidate the
        // earlier reference.
        PreparedPage& page = m_out.pages().last();
        for (const Cell& cell : cells) {
            double height = cell.height;
            // In a stretching band, MaxHeight memos reach down to the band's bottom edge, so
            // neighbouring cells end level.
            if (cell.memo->stretch == StretchMode::MaxHeight && band.stretch)
                height = bandHeight - cell.memo->top;
            page.memos.append(PreparedMemo{QRectF(page.leftMargin + cell.memo->left,
                                                  m_cursor + cell.memo->top, cell.memo->width, height),
                                           cell.text, cell.memo->style});
        }
        m_cursor += bandHeight;
    }

    const DataSet& dataSet(const QString& name)
    {
        // Cached under the lower-cased name for the whole prepare, so a loader runs at most once
        // per prepare and returned references stay valid while the builder lives.
        const QString key = name.toLower();
        if (auto it = m_loaded.find(key); it != m_loaded.end())
            return *it->second;
        // Datasets set directly are searched before loaders. Both are matched case-insensitively,
        // and the first match in the map's key order wins.
        for (auto it = m_report.m_dataSets.cbegin(); it != m_report.m_dataSets.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return *(m_loaded[key] = std::make_shared<DataSet>(it.value()));
        }
        for (auto it = m_report.m_loaders.cbegin(); it != m_report.m_loaders.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return *(m_loaded[key] = std::make_shared<DataSet>(it.value()()));
        }
        throw ReportError(QStringLiteral("Набор данных %1 не найден").arg(name));
    }

    QVariant fieldValue(const QString& dataSetName, const QString& field)
    {
        const DataSet& data = dataSet(dataSetName);
        const int index = data.fieldIndex(field);
        if (index < 0)
            throw ReportError(
                QStringLiteral("Поле %1 не найдено в наборе данных %2").arg(field, dataSetName));
        // A dataset whose row was never set reads row 0. A row past the end, as in an empty
        // dataset, gives a null QVariant.
        const int row = m_rows.value(dataSetName.toLower(), 0);
        return row < data.rowCount() ? data.value(row, index) : QVariant();
    }

    // Replaces every [expression] of the memo's text by its value.
    QString expand(const TemplateMemo& memo)
    {
        // Text between bracket pairs is copied as is, and an opening bracket with no closing one
        // after it leaves the rest literal. For example, "Sum [t.SUM] rub" gives "Sum ", the value
        // and " rub". Brackets do not nest: the first closing bracket ends the expression.
        const QString& text = memo.text;
        QString out;
        qsizetype i = 0;
        while (i < text.size()) {
            const qsizetype open = text.indexOf(QLatin1Char('['), i);
            if (open < 0) {
                out += text.mid(i);
                break;
            }
            const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
            if (close < 0) {
                out += text.mid(i);
                break;
            }
            out += text.mid(i, open - i);
            out += evaluate(text.mid(open + 1, close - open - 1).trimmed(), memo);
            i = close + 1;
        }
        return out;
    }

    QString evaluate(const QString& expression, const TemplateMemo& memo)
    {
        // The count of pages prepared when this band's texts are expanded, including pages kept
        // from earlier Append prepares.
        if (expression.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
            return QString::number(m_out.pageCount());
        if (expression.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        // The dataset name is everything before the first dot and must not be empty. The field may
        // be quoted, so orders."SUM" reads field SUM of dataset orders. The memo's display format
        // turns the value into text.
        const qsizetype dot = expression.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QString name = expression.left(dot).trimmed();
            QString field = expression.mid(dot + 1).trimmed();
            if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
                field = field.mid(1, field.size() - 2);
            return memo.format.apply(fieldValue(name, field));
        }
        // Anything else, including an expression starting with a dot, is an error.
        throw ReportError(
            QStringLiteral("Неизвестное выражение [%1] в ячейке %2").arg(expression, memo.name));
    }

    Report& m_report;
    PreparedReport& m_out;
    const TemplatePage* m_page = nullptr;
    QList<const TemplateBand*> m_pageHeaders;
    const TemplateBand* m_reprintHeader = nullptr;
    double m_cursor = 0;
    std::map<QString, std::shared_ptr<DataSet>> m_loaded;
    QMap<QString, int> m_rows;
};

bool Report::loadFromFile(const QString& path)
{
    // The template is emptied and its script language cleared before the file check. A missing
    // file therefore leaves no trace of the earlier template, and a read error thrown below leaves
    // it empty too.
    m_template = ReportTemplate();
    m_template.scriptLanguage.clear();
    if (!QFileInfo(path).isFile())
        return false;
    m_template = TemplateXml::readFile(path);
    return true;
}

void Report::setDataSet(const QString& name, DataSet dataSet)
{
    // Removal and insertion use the exact name while lookup ignores case, so names differing only
    // in case can both stay registered.
    m_loaders.remove(name);
    m_dataSets.insert(name, std::move(dataSet));
}

void Report::setDataSetLoader(const QString& name, std::function<DataSet()> loader)
{
    m_dataSets.remove(name);
    m_loaders.insert(name, std::move(loader));
}

void Report::removeDataSet(const QString& name)
{
    m_dataSets.remove(name);
    m_loaders.remove(name);
}

void Report::prepare(PrepareMode mode)
{
    // Append keeps the earlier pages. The builder, and with it every loaded dataset, lives only
    // for this call.
    if (mode == PrepareMode::Clear)
        m_prepared.clear();
    ReportBuilder(*this).run();
}

} // namespace modreport
