// Opening an annual table: the catalogue, the lock, both years' figures and the sheet's layout, in
// the steps openTable calls in order.
#include "annual/AnnualTable.h"
#include "annual/AnnualTableParts.h"
#include "annual/StoredFigures.h"

#include "annual/AnnualRules.h"
#include "catalog/CatalogueCache.h"
#include "catalog/TakenOverLock.h"
#include "db/ChangeContext.h"
#include "db/Decimal.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QMap>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace annual {

using namespace tableparts;

namespace {

// The statement of tableKeyFor, prepared once for both years.
QString tableKeySql()
{
    // The subquery takes every form number that carried this short name in any year up to y. The
    // outer query then takes the largest table id of table number t among those forms and years,
    // which is the latest catalogue entry in force.
    return QStringLiteral("with s as (select distinct forma from tables where yeary <= :y and "
                          "name_short = :f) select max(t.id_tabl) from tables t join s on "
                          "s.forma = t.forma where t.yeary <= :y and t.tabl = :t");
}

// The table key of a form's table in force in a year, by the statement of tableKeySql.
int tableKeyFor(catalog::CatalogueCache& cache, db::Transaction& tr, int year, const QString& form, int table)
{
    return cache
        .scalar(tr, tableKeySql(),
                {{QStringLiteral("y"), year}, {QStringLiteral("f"), form}, {QStringLiteral("t"), table}})
        .toInt();
}

// Pads a form number to at least three digits, so 12 becomes "012" and 7 becomes "007".
QString padded(int forma)
{
    return QStringLiteral("%1").arg(forma, 3, 10, QLatin1Char('0'));
}

} // namespace

// Opens a table in a fixed order of steps, with the workbook's updates blocked until the function
// returns. The commit before beginOpening ends the snapshot that earlier work read. findTables
// failing leaves nothing open. When the lock reports the table as already open by this user, the
// reading and layout steps are skipped and only finishOpening runs. The layout steps depend on
// each other's state. layOutTitles sets the data rows, columns and extras. fillRows needs them and
// fills rowOf for fillMappedPreviousYear. compareYears and addExtraIndicators read the cells
// filled before them.
bool AnnualTable::openTable(const OpenRequest& request)
{
    sheet::Workbook::UpdateBlocker blocker(m_book);
    Opening o(request);
    clearSheet();
    commitShared();
    beginOpening(o);
    if (!findTables(o))
        return false;
    readForm(o);
    takeLock(o);
    // The figures are read in a snapshot taken after the lock: one taken before it would miss what the
    // lock's previous holder saved meanwhile, and saving would write those figures back.
    commitShared();
    if (o.mode != int(shell::TableMode::AlreadyOpenByMe)) {
        readCatalogue(o);
        readBothYears(o);
        // Creating empty rows is offered only when no reporting-year figures exist, the lock was
        // taken freely (mode 0) and locking applies to this user and form. Declining it ends the
        // open with false.
        if (o.current.isEmpty() && o.mode == 0 && o.locks && !createTable(o))
            return false;
        layOutTitles(o);
        fillRows(o);
        fillMappedPreviousYear(o);
        compareYears(o);
        addExtraIndicators(o);
    }
    finishOpening(o);
    return true;
}

// Resets the opened table and the session to the request, with the table in editable mode until
// takeLock says otherwise. Removing '+' anywhere in the table text means " 2+" becomes "2" before
// it is parsed as a table number.
void AnnualTable::beginOpening(Opening& o)
{
    // Release this user's locks; the new table is the open one from here on.
    releaseLocksAndForget();
    const OpenRequest& request = o.request;
    o.formText = request.form.trimmed();
    o.tableText = request.table.trimmed();
    o.tableText.remove(u'+');
    m_opened = {};
    m_opened.year = request.year;
    m_opened.idLpu = request.idLpu;
    m_opened.layoutYear = request.layoutYear;
    m_opened.form = o.formText;
    m_opened.table = o.tableText;
    m_opened.mode = shell::TableMode::Editable;
    m_session.yeary = request.year;
    m_session.form = o.formText;
    m_session.idLpu = request.idLpu;
    m_session.layoutYear = request.layoutYear;
    m_session.tableMode = shell::TableMode::Editable;

    // Only institutions and the hand-kept consolidations hold typed figures.
    const bool holds = shell::Session::holdsTypedFigures(request.idLpu);
    m_view.saveEnabled = holds;
    m_view.deleteEnabled = holds;
}

// Looks up the catalogue keys of the table for the reporting year and for the year before. The
// previous year has its own key because readBothYears reads each year's figures under that year's
// catalogue entry. A table text that is not a number gives key 0 for both years. Key 0 for the
// reporting year means the table is not found: the opened table is forgotten, a warning is shown
// and the open stops.
bool AnnualTable::findTables(Opening& o)
{
    bool tableOk = false;
    o.tabl = o.tableText.toInt(&tableOk);
    const int year = o.request.year;
    // The catalogue is kept between opens while its version mark stays.
    catalog::CatalogueCache& cache = catalog::CatalogueCache::of(m_database);
    cache.refresh(m_shared);
    m_opened.idTabl = tableOk ? tableKeyFor(cache, m_shared, year, o.formText, o.tabl) : 0;
    m_opened.prevIdTabl = tableOk ? tableKeyFor(cache, m_shared, year - 1, o.formText, o.tabl) : 0;
    m_session.idTabl = m_opened.idTabl;
    if (m_opened.idTabl != 0)
        return true;
    forgetOpened();
    m_prompter.message(QStringLiteral("Таблица ") + o.tableText + QStringLiteral(" формы ") + o.formText +
                           QStringLiteral(" не найдена в каталоге ") + QString::number(year) +
                           QStringLiteral(" года"),
                       kMessageCaption, ui::MessageKind::Warning);
    return false;
}

// Reads the form number and table name of the opened key. If several rows came back, the last
// would win. m_hasFormulas records whether the layout year has a tip 911 condition whose code
// starts with "1" plus the padded form number; for form 12 that prefix is "1012". fillRows then
// writes 0 into the reporting-year cells of rows that have no stored figures.
void AnnualTable::readForm(Opening& o)
{
    QString tableName;
    catalog::CatalogueCache& cache = catalog::CatalogueCache::of(m_database);
    for (const QList<db::Value>& row :
         cache.select(m_shared, QStringLiteral("select forma, name from tables where id_tabl = :k"),
                      {{QStringLiteral("k"), m_opened.idTabl}})) {
        o.forma = row.at(0).toInt();
        tableName = row.at(1).toString();
    }
    m_hasFormulas =
        !cache
             .scalar(m_shared,
                     QStringLiteral("select first 1 1 from uslov where yeary = :y and tip = 911 and "
                                    "cast(kod as varchar(20)) starting with :p"),
                     {{QStringLiteral("y"), o.request.layoutYear},
                      {QStringLiteral("p"), QStringLiteral("1") + padded(o.forma)}})
             .isNull();
    m_view.title = QStringLiteral("т: ") + tableName.trimmed();
}

// Takes the table's lock through the reg procedure when locking applies to this user's group and
// form. The procedure's flag becomes the open mode. 0 means the lock was taken; it also comes with
// a holder's name when the lock is taken over from that holder. 2 means the user already has the
// table open. 1 means another user is editing it, and 3 means another user has closed it for
// changes. Modes 1 and 3 leave the table read-only, with saving and deleting turned off. When
// locking does not apply, the mode stays 0.
void AnnualTable::takeLock(Opening& o)
{
    o.mode = 0;
    o.locks = lockApplies(m_opened.idLpu, m_session.accessGroup, o.formText);
    if (o.locks) {
        db::Procedure reg(m_shared, QStringLiteral("reg"),
                          {QStringLiteral("yeary"), QStringLiteral("id_lpu"), QStringLiteral("id_tabl"),
                           QStringLiteral("name")});
        reg.set(QStringLiteral("yeary"), m_opened.year);
        reg.set(QStringLiteral("id_lpu"), m_opened.idLpu);
        reg.set(QStringLiteral("id_tabl"), m_opened.idTabl);
        reg.set(QStringLiteral("name"), m_session.fio);
        QString holder;
        // A holder who closes the table between the lock check and the look-up of the name, or
        // whose lock is not committed yet, leaves no name: ask again in a fresh snapshot after a
        // growing pause (about 1.2 s in all), which then gets the lock or the holder's name.
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (attempt > 0) {
                // The pauses before attempts 1 to 5 are 40, 80, 160, 320 and 640 ms, about 1.24 s
                // in all. Each pause is followed by a commit so that the next call sees a fresh
                // snapshot.
                QThread::msleep(20UL << attempt);
                commitShared();
            }
            reg.execute();
            o.mode = reg.value(QStringLiteral("flag")).toInt();
            holder = reg.value(QStringLiteral("user_name")).toString().trimmed();
            if (!holder.isEmpty() || (o.mode != 1 && o.mode != 3))
                break;
        }
        if (o.mode == 0 && !holder.isEmpty()) {
            m_prompter.message(catalog::takenOverLockMessage(holder), kMessageCaption);
        } else if (o.mode == 2) {
            m_prompter.message(QStringLiteral("Таблица уже открыта Вами"), kMessageCaption);
        } else if (o.mode == 1 || o.mode == 3) {
            m_prompter.message(
                (o.mode == 1 ? QStringLiteral("Таблица редактируется другим пользователем: ")
                             : QStringLiteral("Таблица закрыта для изменений пользователем: ")) +
                    holder + u'\n' +
                    QStringLiteral("Доступно только для чтения, изменения не будут сохранены!"),
                kMessageCaption, ui::MessageKind::Warning);
            m_view.saveEnabled = false;
            m_view.deleteEnabled = false;
        }
    }
    m_opened.mode = shell::TableMode(o.mode);
    m_session.tableMode = m_opened.mode;
}

// Reads the catalogue rows and columns of the opened table through the catalogue cache. Rows come
// in row-number order and are re-sorted by rang only when the first row has a rang of 1 or more.
// The stable sort keeps the row-number order within equal rangs. The column with number 0 only
// supplies the title over the names. It still counts in grafsRows, from which readBothYears
// derives its field count. The progress range is set to the row count that fillRows steps through.
void AnnualTable::readCatalogue(Opening& o)
{
    catalog::CatalogueCache& cache = catalog::CatalogueCache::of(m_database);
    const catalog::CatalogueCache::Parameters key = {{QStringLiteral("k"), m_opened.idTabl}};
    for (const QList<db::Value>& r :
         cache.select(m_shared,
                      QStringLiteral("select nstr, rang, stroka, stroka1, format "
                                     "from stroki where id_tabl = :k order by nstr"),
                      key))
        o.rows.append({r.at(0).toInt(), r.at(1).toInt(), r.at(2).toString(), r.at(3).toString(),
                       r.at(4).toString().trimmed()});
    if (!o.rows.isEmpty() && o.rows.first().rang >= 1)
        std::stable_sort(o.rows.begin(), o.rows.end(),
                         [](const Row& a, const Row& b) { return a.rang < b.rang; });
    for (const QList<db::Value>& r :
         cache.select(m_shared,
                      QStringLiteral("select ncol, grafa, format_col, format from grafs where id_tabl = :k "
                                     "order by id_tabl, rang"),
                      key)) {
        ++o.grafsRows;
        Column c{r.at(0).toInt(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString().trimmed()};
        if (c.ncol == 0)
            o.namesTitle = c.grafa.trimmed();
        else
            o.columns.append(c);
    }
    m_progress.setMemo(QStringLiteral("   Открытие таблицы"));
    m_progress.setRange(0, int(o.rows.size()));
}

// Both years are read with the field count of the reporting year's columns. Each year is read
// under its own catalogue key, since one table's key can differ between years.
void AnnualTable::readBothYears(Opening& o)
{
    const int fields = figureFieldCount(o.grafsRows);
    StoredFigureReader reader(m_shared, fields);
    o.current = reader.read(m_opened.year, m_opened.idLpu, m_opened.idTabl);
    o.previous = reader.read(m_opened.year - 1, m_opened.idLpu, m_opened.prevIdTabl);
}

// Asks whether to create the missing table. On cancel, this user's locks are released through
// del_registr, the table is forgotten and the sheet is hidden. On OK, one add_data call per
// catalogue row stores that row number with all 25 figures set to zero at scale 4. The result is
// committed and the lists are refreshed through the optional callback.
bool AnnualTable::createTable(Opening& o)
{
    const ui::Answer answer = m_prompter.question(QStringLiteral("Таблица не создана. Создать таблицу ?"),
                                                  kMessageCaption, ui::Buttons::OkCancel, ui::Answer::Ok);
    if (answer != ui::Answer::Ok) {
        // Nothing is opened, so the lock just taken is not kept either.
        db::Procedure del(m_shared, QStringLiteral("del_registr"), {QStringLiteral("name")});
        del.set(QStringLiteral("name"), m_session.fio);
        del.execute();
        commitShared();
        forgetOpened();
        m_view.sheetVisible = false;
        return false;
    }
    const db::JobScope job(m_shared, db::job::save);
    QStringList inputs = {QStringLiteral("yeary"), QStringLiteral("id_lpu"), QStringLiteral("id_tabl"),
                          QStringLiteral("nstr")};
    for (int k = 1; k <= 25; ++k)
        inputs << QStringLiteral("data_%1").arg(k);
    db::Procedure add(m_shared, QStringLiteral("add_data"), inputs);
    add.set(QStringLiteral("yeary"), m_opened.year);
    add.set(QStringLiteral("id_lpu"), m_opened.idLpu);
    add.set(QStringLiteral("id_tabl"), m_opened.idTabl);
    for (int k = 1; k <= 25; ++k)
        add.set(QStringLiteral("data_%1").arg(k), db::Decimal::fromDouble(0, 4));
    for (const Row& r : o.rows) {
        add.set(QStringLiteral("nstr"), r.nstr);
        add.execute();
    }
    commitShared();
    if (m_refreshLists)
        m_refreshLists();
    return true;
}

// Lays out the sheet. Column 1 holds the row names. Column 2 holds the second names and starts at
// width 0, and fillRows widens it only when a row has one. Column 3 holds the row numbers, and
// column 4 is a narrow spacer. Each data column takes three sheet columns from column 5 on, so
// dataEnd is 4 + 3n; for example, n = 3 gives 13. Rows 1 to H carry the titles, row H + 1 the
// column numbers and row H + 2 the years. For example, H = 2 and 40 rows put the data in rows 5 to
// 44.
void AnnualTable::layOutTitles(Opening& o)
{
    sheet::Sheet& s = sheet();
    const int n = int(o.columns.size());
    m_dataColumns = n;
    o.extras = extraIndicators(o.formText, o.tableText);
    o.dataEnd = 4 + 3 * n;
    o.maxCol = o.dataEnd + 2 * int(o.extras.size());
    s.setMaxCol(std::max(o.maxCol, 4));
    // This call must come before m_titleRows is read, because it sets the title depth.
    const QMap<int, int> titleHeights = mergeTitleBlocks(o);
    const int H = m_titleRows;
    m_firstDataRow = H + 3;
    m_lastDataRow = H + 2 + int(o.rows.size());
    s.setMaxRow(m_lastDataRow);
    s.setFixedRows(H + 2);
    s.setFixedCols(4);
    s.setShowRowHeading(false);
    s.setShowColHeading(false);
    s.setColumnWidth(1, 6000);
    s.setColumnWidth(2, 0);
    s.setColumnWidth(3, 1300);
    s.setColumnWidth(4, 100);
    if (o.maxCol >= 5)
        s.setColumnWidths(5, o.maxCol, kDataWidth);
    for (int r = 1; r <= H; ++r) {
        // Row heights only grow here. Each title row's resulting height is also stored as a number
        // in column 3 of that row.
        const int height = std::max(titleHeights.value(r, 0), s.rowHeight(r));
        if (height != s.rowHeight(r))
            s.setRowHeight(r, height);
        s.setNumber(r, 3, height);
    }
    s.merge({1, 1, H, 3});
    s.setText(1, 1, o.namesTitle);
    s.setPattern({1, 1, H + 2, 3}, 1, sheet::kGrey, sheet::kWhite);
    for (int k = 1; k <= n; ++k) {
        const int ncol = o.columns[k - 1].ncol;
        s.setNumber(H + 1, prevColumn(k), ncol);
        s.setNumber(H + 1, currColumn(k), ncol);
        s.setText(H + 2, prevColumn(k), QString::number(m_opened.year - 1));
        s.setText(H + 2, currColumn(k), QString::number(m_opened.year));
        s.setPattern({H + 1, prevColumn(k), H + 2, prevColumn(k)}, 1, sheet::kSilver, sheet::kWhite);
        s.setPattern({H + 1, currColumn(k), H + 2, currColumn(k)}, 1, sheet::kGrey, sheet::kWhite);
        // colOf maps a column number to its reporting-year sheet column.
        m_grid.colOf.insert(ncol, currColumn(k));
    }
}

// Merges each data column's title levels from row 1 downward. Each level covers level.height rows
// and 3 × level.width sheet columns starting at the column's previous-year column. A cell already
// inside a merge belongs to a wider level of an earlier column, so that level is stepped over. The
// returned map gives the height each title row needs. m_titleRows becomes the deepest row reached,
// and is at least 1.
QMap<int, int> AnnualTable::mergeTitleBlocks(Opening& o)
{
    sheet::Sheet& s = sheet();
    const QFont font = sheet::TextMeasurer::font(kFontName, kFontSize);
    QMap<int, int> titleHeights; // row -> height the titles ask for
    int titleRows = 1;
    for (int k = 1; k <= int(o.columns.size()); ++k) {
        const Column& c = o.columns[k - 1];
        // Columns titled "&empty" are recorded in m_hidden.
        if (c.grafa.trimmed() == QLatin1String("&empty"))
            m_hidden.insert(c.ncol);
        const int col = prevColumn(k);
        int cursor = 1;
        for (const TitleLevel& level : titleLevels(c.grafa, c.formatCol)) {
            const sheet::CellRange covering = s.mergeAt(cursor, col);
            if (!covering.isNull()) {
                // An earlier column's block already titles this level.
                cursor = covering.lastRow + 1;
                continue;
            }
            const sheet::CellRange block(cursor, col, cursor + level.height - 1, col + 3 * level.width - 1);
            s.merge(block);
            s.setText(cursor, col, level.text);
            s.setPattern(block, 1, sheet::kSilver, sheet::kWhite);
            // For width 1 the box is floor(36 × 7.416) = 266. A title that measures one line asks
            // for 255. Three lines over one row ask for 720, and three lines over two rows ask for
            // 360 per row.
            const double box = std::floor(36 * level.width * kPixelFactor);
            const int lines = sheet::TextMeasurer::lineCount(level.text, font, box);
            const int height = lines <= 1 ? 255 : lines * 240 / level.height;
            for (int r = cursor; r < cursor + level.height; ++r)
                titleHeights[r] = std::max(titleHeights.value(r, 0), height);
            cursor += level.height;
        }
        titleRows = std::max(titleRows, cursor - 1);
    }
    m_titleRows = titleRows;
    return titleHeights;
}

// Writes the names, numbers and both years' figures of each catalogue row, and collects the
// reporting-year number formats so that each format is set in one pass. A format's slot index is
// reused for equal format texts, and "All" means general with no slot. Slots are recomputed only
// when a row's format text differs from the last one seen. For example, rows 5 to 9 sharing "0.0"
// in column k followed by a general row 10 give one range, rows 5 to 9. The run then restarts at
// row 10 with slot -1, which closeRun ignores.
void AnnualTable::fillRows(Opening& o)
{
    sheet::Sheet& s = sheet();
    const int n = m_dataColumns;
    bool secondNames = false;
    // The number formats of the reporting-year cells are set after filling: the rows of one column
    // that follow each other with the same format make one range, and each format is one pass.
    std::vector<std::pair<QString, std::vector<sheet::CellRange>>> formatted;
    std::vector<int> formatOfColumn(size_t(std::max(n, 0)),
                                    -1); // per column: index into formatted, -1 general
    QString slotsOfRowFormat;
    bool slotsKnown = false;
    struct Run
    {
        int first = 0; // first row, 0 before the first row
        int slot = -1;
    };
    std::vector<Run> runs(formatOfColumn.size());
    auto closeRun = [&](int k, int lastRow) {
        const Run& run = runs[size_t(k - 1)];
        if (run.first > 0 && run.slot >= 0)
            formatted[size_t(run.slot)].second.push_back({run.first, currColumn(k), lastRow, currColumn(k)});
    };
    for (int i = 0; i < o.rows.size(); ++i) {
        const Row& r = o.rows[i];
        const int row = m_firstDataRow + i;
        if (!slotsKnown || r.format != slotsOfRowFormat) {
            for (int k = 1; k <= n; ++k) {
                const QString format = cellFormatOf(r.format, o.columns[k - 1].format);
                int slot = -1;
                if (format != QLatin1String("All")) {
                    for (size_t f = 0; f < formatted.size() && slot < 0; ++f)
                        if (formatted[f].first == format)
                            slot = int(f);
                    if (slot < 0) {
                        slot = int(formatted.size());
                        formatted.push_back({format, {}});
                    }
                }
                formatOfColumn[size_t(k - 1)] = slot;
            }
            slotsOfRowFormat = r.format;
            slotsKnown = true;
        }
        for (int k = 1; k <= n; ++k) {
            Run& run = runs[size_t(k - 1)];
            if (run.first == 0 || run.slot != formatOfColumn[size_t(k - 1)]) {
                closeRun(k, row - 1);
                run = {row, formatOfColumn[size_t(k - 1)]};
            }
        }
        m_grid.rowOf.insert(r.nstr, row);
        s.setNumber(row, 3, r.nstr);
        s.setText(row, 1, r.stroka.trimmed());
        if (!r.stroka1.trimmed().isEmpty()) {
            s.setText(row, 2, r.stroka1.trimmed());
            secondNames = true;
        }
        const auto stored = o.current.constFind(r.nstr);
        const auto before = o.previous.constFind(r.nstr);
        for (int k = 1; k <= n; ++k) {
            // The figures exactly as stored; this year's are remembered for saving.
            if (stored != o.current.constEnd()) {
                const std::optional<db::Decimal> v = stored->value(k - 1);
                if (v && v->units() != 0)
                    m_figures.place(s, row, currColumn(k), v->toNumber());
            } else if (m_hasFormulas) {
                s.setNumber(row, currColumn(k), 0);
            }
            if (before != o.previous.constEnd()) {
                const std::optional<db::Decimal> v = before->value(k - 1);
                if (v && v->units() != 0)
                    s.setDecimal(row, prevColumn(k), v->toNumber());
            }
        }
        // The progress bar is updated every 64 rows, at i = 0, 64, 128 and so on.
        if ((i & 63) == 0)
            m_progress.setPosition(i + 1);
    }
    for (int k = 1; k <= n; ++k)
        closeRun(k, m_firstDataRow + int(o.rows.size()) - 1);
    for (const auto& [format, ranges] : formatted)
        s.setNumberFormats(ranges, format);
    if (secondNames)
        s.setColumnWidth(2, 3000);
    formatBody(o);
}

// Sets the patterns, wrapping, alignment and borders of the whole table. The data rows get their
// pattern, wrapping and fitted heights only when the table has rows; with none, m_lastDataRow is H
// + 2, below m_firstDataRow.
void AnnualTable::formatBody(const Opening& o)
{
    sheet::Sheet& s = sheet();
    const int H = m_titleRows;
    if (m_lastDataRow >= m_firstDataRow) {
        s.setPattern({m_firstDataRow, 1, m_lastDataRow, 3}, 1, sheet::kGrey, sheet::kWhite);
        s.setWrap({m_firstDataRow, 1, m_lastDataRow, 1}, true);
    }
    s.setAlignment({1, 5, m_lastDataRow, std::max(o.maxCol, 5)}, sheet::HAlign::Center, sheet::VAlign::Center,
                   true);
    s.setAlignment({1, 1, H, 3}, sheet::HAlign::Center, sheet::VAlign::Center, true);
    s.setHAlign({H + 1, 1, m_lastDataRow, 1}, sheet::HAlign::Left);
    s.setBorder({1, 1, m_lastDataRow, std::max(o.maxCol, 4)}, sheet::BorderStyle::Thin,
                sheet::BorderStyle::Thin, sheet::kDarkGreyBorder);
    if (m_lastDataRow >= m_firstDataRow)
        s.fitRowHeights(m_firstDataRow, m_lastDataRow);
}

// Shows the sheet. For forms whose text contains "ф.62" or "ф.12-Д", it places the sum formulas
// using the form number, its padded text and the table key. Rights are applied according to the
// open mode. The workbook is marked unmodified so that the cells written while opening do not
// count as edits.
void AnnualTable::finishOpening(const Opening& o)
{
    // Show the sheet; sheet formulas of the forms that keep their totals as formulas.
    m_view.sheetVisible = true;
    m_view.sumVisible = false;
    m_progress.setMemo(QString());
    m_progress.setPosition(0);
    commitShared();
    if (o.formText.contains(QStringLiteral("ф.62")) || o.formText.contains(QStringLiteral("ф.12-Д")))
        placeSumFormulas(o.forma, padded(o.forma), m_opened.idTabl);
    applyRights(o.request, o.mode);
    sheet().setActiveCell(1, 1);
    m_book.setModified(false);
}

} // namespace annual
