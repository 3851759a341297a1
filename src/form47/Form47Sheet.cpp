// Open, save, both years / current year only and close of the form-47 sheet.
#include "form47/Form47Sheet.h"

#include "annual/AnnualRules.h"
#include "catalog/TakenOverLock.h"
#include "control/DbTableCatalogue.h"
#include "control/SideChecker.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "form47/CellRule.h"
#include "form47/CodeList.h"
#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <algorithm>
#include <cmath>

namespace form47 {

namespace {

// Font used both as the workbook default and for measuring heading text, so the measured line
// counts match what the sheet shows.
const QString kFontName = QStringLiteral("Arial Cur");
constexpr double kFontSize = 8;
// Scales a span of data columns into the width handed to TextMeasurer::lineCount: 24 per data
// column when both years are shown, 12 when only the edited year is.
constexpr double kPixelFactor = 7.416;
constexpr int kRuleWidth = 3000;
// Number of rule fields read from and written to uslov_formir47 (usl1 to usl35); data columns past
// this count get no rules.
constexpr int kMaxRules = 35;
constexpr sheet::Rgb kSilverFill = 12632256;
constexpr sheet::Rgb kWhiteFill = 16777215;
constexpr sheet::Rgb kGreyFill = 14079959;
constexpr sheet::Rgb kBorderColour = 4342338;

// Trims, parses as a number and truncates toward zero: "12.7" gives 12, while "" or "abc" gives
// fallback.
int parsedNumber(const QString& text, int fallback)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(v) : fallback;
}

} // namespace

// One catalogue column of the table; ncol 0 is the heading of the row-name column rather than a
// data column.
struct Form47Sheet::Column
{
    int ncol = 0;
    QString grafa;
    QString formatCol;
};

struct Form47Sheet::Row
{
    int nstr = 0;
    QString stroka;
};

// One condition row: the institution-list formula and the rules in usl order, so rules[k-1]
// belongs to the k-th data column.
struct Form47Sheet::Condition
{
    QString uplpu;
    QStringList rules;
};

Form47Sheet::Form47Sheet(db::Transaction& shared, shell::Session& session, ui::Prompter& prompter,
                         ui::Progress& progress, sheet::Workbook& book)
    : m_shared(shared), m_session(session), m_prompter(prompter), m_progress(progress), m_book(book)
{
}

// Creates a sheet when the workbook has none, so every caller works on sheet 1.
sheet::Sheet& Form47Sheet::sheet()
{
    if (m_book.numSheets() == 0)
        m_book.insertSheets(1);
    return m_book.sheet(1);
}

// An injected callback takes precedence; otherwise the shared transaction is committed and
// restarted only while it is active.
void Form47Sheet::commitShared()
{
    if (m_commitShared)
        m_commitShared();
    else if (m_shared.isActive())
        m_shared.commitAndRestart();
}

// Runs del_registr for the session's fio; lock calls it before registering and close calls it on
// leaving.
void Form47Sheet::releaseLocks()
{
    db::Procedure del(m_shared, QStringLiteral("del_registr"), {QStringLiteral("name")});
    del.set(QStringLiteral("name"), m_session.fio);
    del.execute();
}

// Only access groups 2 and 3, and group 4 when the session form contains "62", register the table;
// everyone else opens it unregistered.
bool Form47Sheet::takesLock() const
{
    const int group = m_session.accessGroup;
    return group == 2 || group == 3 || (group == 4 && m_session.form.contains(QLatin1String("62")));
}

bool Form47Sheet::lock(const SheetKey& key)
{
    // Registrations under this name are dropped even for users who take no lock.
    releaseLocks();
    if (!takesLock())
        return true;
    db::Procedure reg(m_shared, QStringLiteral("reg"),
                      {QStringLiteral("yeary"), QStringLiteral("id_lpu"), QStringLiteral("id_tabl"),
                       QStringLiteral("name")});
    reg.set(QStringLiteral("yeary"), key.year);
    reg.set(QStringLiteral("id_lpu"), key.variant);
    reg.set(QStringLiteral("id_tabl"), m_idTabl);
    reg.set(QStringLiteral("name"), m_session.fio);
    reg.execute();
    // Flag 1 refuses the open and names the holder; flag 2 (already yours) and flag 0 with a user
    // name (taken over) only inform; any other flag opens silently.
    const int flag = reg.value(QStringLiteral("flag")).toInt();
    if (flag == 1) {
        m_prompter.message(QStringLiteral("Таблица открыта другим пользователем: ") +
                           reg.value(QStringLiteral("user_name")).toString().trimmed());
        return false;
    }
    if (flag == 2)
        m_prompter.message(QStringLiteral("Таблица уже открыта Вами"));
    else if (flag == 0 && !reg.value(QStringLiteral("user_name")).toString().trimmed().isEmpty())
        m_prompter.message(
            catalog::takenOverLockMessage(reg.value(QStringLiteral("user_name")).toString().trimmed()));
    return true;
}

// openConditions: lays out the form-47 table and fills both years' conditions.
bool Form47Sheet::openConditions(const SheetKey& key)
{
    commitShared();
    m_book.setDefaultFont(kFontName, kFontSize);
    // Picks the largest id_tabl among form-47 entries of this table number in force up to the
    // year; null when the catalogue has none.
    db::Statement tableKey(m_shared, QStringLiteral("select max(id_tabl) from tables where yeary <= :y and "
                                                    "forma = 47 and tabl = :t"));
    tableKey.set(QStringLiteral("y"), key.year);
    tableKey.set(QStringLiteral("t"), key.tabl);
    const db::Value found = tableKey.scalar();
    if (found.isNull()) {
        m_prompter.message(
            QStringLiteral("Таблица %1 формы 47 не найдена в каталоге %2 года").arg(key.tabl).arg(key.year));
        return false;
    }
    // m_idTabl has to be set before lock, because the registration is keyed by it.
    m_idTabl = found.toInt();
    if (!lock(key))
        return false;

    m_progress.setMemo(QStringLiteral("   Открытие таблицы"));
    QList<Row> rows;
    // Catalogue order (rang, then nstr) fixes the order of the sheet's data rows.
    db::Statement rowQuery(m_shared, QStringLiteral("select nstr, stroka from stroki where id_tabl = :k "
                                                    "order by rang, nstr"));
    rowQuery.set(QStringLiteral("k"), m_idTabl);
    rowQuery.execute();
    while (rowQuery.next())
        rows.append({rowQuery.value(0).toInt(), rowQuery.value(1).toString()});
    QList<Column> columns;
    QString namesHeading;
    db::Statement colQuery(m_shared,
                           QStringLiteral("select ncol, grafa, format_col from grafs where id_tabl = :k "
                                          "order by id_tabl, rang"));
    colQuery.set(QStringLiteral("k"), m_idTabl);
    colQuery.execute();
    while (colQuery.next()) {
        const Column c{colQuery.value(0).toInt(), colQuery.value(1).toString(), colQuery.value(2).toString()};
        // The ncol 0 heading goes into cell (1,1); every other column becomes a data column in
        // rang order.
        if (c.ncol == 0)
            namesHeading = c.grafa;
        else
            columns.append(c);
    }
    // Conditions keyed by upstr; if two rows share an upstr, the one read later replaces the
    // earlier one.
    auto conditionsOf = [&](int year) {
        QHash<int, Condition> out;
        db::Statement st(m_shared,
                         QStringLiteral("select * from uslov_formir47 where upyear = :y and uptabl = :t "
                                        "and upswod = :v order by upstr"));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("t"), key.tabl);
        st.set(QStringLiteral("v"), key.variant);
        st.execute();
        while (st.next()) {
            Condition c;
            c.uplpu = st.value(QStringLiteral("uplpu")).toString();
            for (int k = 1; k <= kMaxRules; ++k)
                c.rules.append(st.value(QStringLiteral("usl%1").arg(k)).toString());
            out.insert(st.value(QStringLiteral("upstr")).toInt(), c);
        }
        return out;
    };
    const QHash<int, Condition> current = conditionsOf(key.year);
    // The previous year's conditions of the same table and variant fill the left column of each
    // pair, for comparison only.
    const QHash<int, Condition> previous = conditionsOf(key.year - 1);

    {
        // The whole layout is done inside the blocker's scope.
        sheet::Workbook::UpdateBlocker blocker(m_book);
        sheet().clear();
        layOut(key, columns, rows, current, previous);
        if (!namesHeading.trimmed().isEmpty())
            sheet().setText(1, 1, namesHeading.trimmed());
    }
    // The sheet counts as open only after a complete layout; it now matches the database, so it is
    // marked unmodified.
    m_open = key;
    m_book.setModified(false);
    m_progress.setMemo(QString());
    m_progress.setPosition(0);
    commitShared();
    return true;
}

void Form47Sheet::layOut(const SheetKey& key, const QList<Column>& columns, const QList<Row>& rows,
                         const QHash<int, Condition>& current, const QHash<int, Condition>& previous)
{
    sheet::Sheet& s = sheet();
    const int n = int(columns.size());
    // Three sheet columns per data column after the first three: with 2 data columns the last is 9
    // (4, 5, 6 and 7, 8, 9).
    m_lastColumn = 3 + 3 * n;
    s.setShowRowHeading(false);
    s.setShowColHeading(false);
    s.setMaxCol(m_lastColumn);
    // Provisional row count; the final one is set at 323, once the heading rows are known.
    s.setMaxRow(std::max(int(rows.size()) + 2, 1));
    s.setColumnWidth(1, 6000);
    s.setColumnWidth(2, 1300);
    s.setColumnWidth(3, 6000);
    if (m_lastColumn >= 4)
        s.setColumnWidths(4, m_lastColumn, kRuleWidth);
    s.setFixedCols(2);
    // Default height 255 for rows 1 to 1000 before headings and data raise it.
    s.setRowHeights(1, 1000, 255);

    // H heading rows, then H+1 for column numbers, H+2 for years, and data from H+3.
    const int H = placeHeadings(columns);
    m_headingRows = H;
    for (int k = 1; k <= n; ++k) {
        const int prev = prevColumn(k);
        s.setNumber(H + 1, prev, columns[k - 1].ncol);
        s.setNumber(H + 1, prev + 1, columns[k - 1].ncol);
        s.setText(H + 2, prev, QString::number(key.year - 1));
        // saveConditions finds the edited year's columns by this year text, so it must stay the
        // bare year number.
        s.setText(H + 2, prev + 1, QString::number(key.year));
        s.setPattern({H + 1, prev, H + 2, prev}, 1, kSilverFill, kWhiteFill);
        s.setPattern({H + 1, prev + 1, H + 2, prev + 1}, 1, kGreyFill, kGreyFill);
        // The third column of each triple is a spacer kept at width 0.
        s.setColumnWidth(prev + 2, 0);
    }
    // Columns 1 and 2 are merged down over the headings only when there is more than one heading
    // row.
    if (H > 1) {
        s.merge({1, 1, H, 1});
        s.merge({1, 2, H, 2});
    }
    fitHeadingHeights(columns);

    // With no catalogue rows this equals H+2, and the save loop then writes nothing.
    m_lastDataRow = H + 2 + int(rows.size());
    const sheet::CellRange area(1, 1, std::max(m_lastDataRow, H + 2), m_lastColumn);
    s.setMaxRow(area.lastRow);
    s.setBorder(area, sheet::BorderStyle::Thin, sheet::BorderStyle::Thin, kBorderColour);
    s.setAlignment(area, sheet::HAlign::Center, sheet::VAlign::Center, true);
    s.setAlignment({1, 1, area.lastRow, 3}, sheet::HAlign::Left, sheet::VAlign::Center, true);
    // Freezes exactly H+2 rows; showBothYears recovers H as fixedRows() - 2.
    s.setFixedRows(H + 2);
    fillRows(rows, n, current, previous);
}

// Places the multi-level headings; returns the number of heading rows.
int Form47Sheet::placeHeadings(const QList<Column>& columns)
{
    sheet::Sheet& s = sheet();
    int headingRows = 1;
    // Levels are laid top-down from row 1; a level that is already merged was placed by an earlier
    // column sharing it, so the cursor just skips below it.
    for (int k = 1; k <= columns.size(); ++k) {
        const int col = prevColumn(k);
        int cursor = 1;
        for (const annual::TitleLevel& level :
             annual::titleLevels(columns[k - 1].grafa, columns[k - 1].formatCol)) {
            const sheet::CellRange covering = s.mergeAt(cursor, col);
            if (!covering.isNull()) {
                cursor = covering.lastRow + 1;
                continue;
            }
            // Width 3 * level.width covers whole triples: a level of width 2 at column 4 spans
            // columns 4 to 9.
            const sheet::CellRange block(cursor, col, cursor + level.height - 1, col + 3 * level.width - 1);
            s.merge(block);
            s.setText(cursor, col, level.text);
            s.setWrap(block, true);
            s.setPattern(block, 1, kSilverFill, kWhiteFill);
            s.setText(cursor, col + 1, level.text);
            s.setPattern(sheet::CellRange::cell(cursor, col + 1), 1, kGreyFill, kGreyFill);
            cursor += level.height;
        }
        // The table's heading depth is the deepest cursor over all columns.
        headingRows = std::max(headingRows, cursor - 1);
    }
    return headingRows;
}

// Raises heading rows to what their texts need and records the raised heights in column 3.
void Form47Sheet::fitHeadingHeights(const QList<Column>& columns)
{
    sheet::Sheet& s = sheet();
    const QFont font = sheet::TextMeasurer::font(kFontName, kFontSize);
    QSet<std::pair<int, int>> seen;
    for (int k = 1; k <= columns.size(); ++k) {
        const int col = prevColumn(k);
        for (int r = 1; r <= m_headingRows; ++r) {
            const sheet::CellRange block = s.mergeAt(r, col);
            // Each merge block is measured once, from the column where it starts; unmerged cells
            // and blocks starting elsewhere are skipped.
            if (block.isNull() || block.firstCol != col || seen.contains({block.firstRow, block.firstCol}))
                continue;
            seen.insert({block.firstRow, block.firstCol});
            // a is the number of data columns the block spans (at least 1); with a = 2 the box is
            // trunc(2 * 24 * 7.416) = 355.
            const int a = std::max(1, block.colCount() / 3);
            const int b = block.rowCount();
            const double box = std::trunc(a * 24 * kPixelFactor);
            const int lines = sheet::TextMeasurer::lineCount(s.text(block.firstRow, col), font, box);
            // One line gives 220; otherwise the lines are shared over the block's rows: 3 lines
            // over 2 rows give trunc(630 / 2) = 315.
            const int h = lines == 1 ? 220 : int(std::trunc(lines * 210.0 / b));
            for (int row = block.firstRow; row <= block.lastRow; ++row) {
                if (s.rowHeight(row) >= h)
                    continue;
                s.setRowHeight(row, h);
                // The raised height is recorded in column 3 of the heading row; showBothYears
                // restores heights from there.
                s.setNumber(row, 3, h);
                // Heights below 210 are raised to 220, and the record is set to match.
                if (h < 210) {
                    s.setRowHeight(row, 220);
                    s.setText(row, 3, QStringLiteral("220"));
                }
            }
        }
    }
}

void Form47Sheet::fillRows(const QList<Row>& rows, int columnCount, const QHash<int, Condition>& current,
                           const QHash<int, Condition>& previous)
{
    sheet::Sheet& s = sheet();
    // Data begins below the column-number and year rows.
    const int first = m_headingRows + 3;
    m_progress.setRange(0, int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const int row = first + i;
        const Row& r = rows[i];
        s.setText(row, 1, r.stroka.trimmed());
        s.setNumber(row, 2, r.nstr);
        const auto cur = current.constFind(r.nstr);
        const auto prev = previous.constFind(r.nstr);
        // Column 3 gets the current year's formula; the previous year's is not shown.
        if (cur != current.constEnd() && !cur->uplpu.trimmed().isEmpty())
            s.setText(row, 3, cur->uplpu.trimmed());
        s.fitRowHeights(row, row);
        s.setPattern({1, 1, row, 3}, 1, kGreyFill, kGreyFill);
        // QStringList::value returns an empty string past the end, so short rule lists leave cells
        // empty.
        for (int k = 1; k <= columnCount && k <= kMaxRules; ++k) {
            if (prev != previous.constEnd() && !prev->rules.value(k - 1).isEmpty())
                s.setText(row, prevColumn(k), prev->rules.value(k - 1));
            if (cur != current.constEnd() && !cur->rules.value(k - 1).isEmpty())
                s.setText(row, currColumn(k), cur->rules.value(k - 1));
        }
        m_progress.setPosition(i + 1);
    }
}

// saveConditions: writes the edited year's rules of every data row, numbered after the other tables.
bool Form47Sheet::saveConditions()
{
    // Without an open sheet there is no key to write under.
    if (!m_open)
        return false;
    const SheetKey key = *m_open;
    commitShared();
    sheet::Sheet& s = sheet();
    const int first = m_headingRows + 3;
    m_progress.setMemo(QStringLiteral("  Сохранение изменений"));
    m_progress.setRange(0, std::max(0, m_lastDataRow - first + 1));
    try {
        // Codes continue after the largest kod of the other tables of the same year and variant:
        // with a maximum of 120 and three rows, codes 121 to 123 are written. With no other rows
        // the base is 0.
        db::Statement maxKod(m_shared, QStringLiteral("select max(kod) from uslov_formir47 where upyear = :y "
                                                      "and upswod = :v and uptabl <> :t"));
        maxKod.set(QStringLiteral("y"), key.year);
        maxKod.set(QStringLiteral("v"), key.variant);
        maxKod.set(QStringLiteral("t"), key.tabl);
        const db::Value k = maxKod.scalar();
        const int base = k.isNull() ? 0 : k.toInt();

        // Only the edited-year column of each triple carries this year's text in row H+2, and
        // spacers carry none, so ruleColumns[i] is the (i+1)-th data column.
        QList<int> ruleColumns; // columns of the edited year, from column 4 on
        const QString yearText = QString::number(key.year);
        for (int c = 4; c <= m_lastColumn; ++c)
            if (s.text(m_headingRows + 2, c).trimmed() == yearText)
                ruleColumns.append(c);

        // The check runs before any row is written, so a refused sheet changes nothing in the
        // database.
        if (refuseUncomputable(key, ruleColumns)) {
            m_progress.setPosition(0);
            m_progress.setMemo(QStringLiteral(" "));
            return false;
        }
        db::Procedure up(m_shared, QStringLiteral("Up_uslov_formir47"));
        // Every data row is written, including rows without rules; a row number that does not
        // parse is written as 0.
        for (int row = first, r = 1; row <= m_lastDataRow; ++row, ++r) {
            up.clearParameters();
            up.set(QStringLiteral("upyear"), key.year);
            up.set(QStringLiteral("upform"), 47);
            up.set(QStringLiteral("uptabl"), key.tabl);
            up.set(QStringLiteral("upswod"), key.variant);
            for (int i = 0; i < kMaxRules; ++i)
                up.set(QStringLiteral("usl%1").arg(i + 1),
                       i < ruleColumns.size() ? s.text(row, ruleColumns[i]).trimmed() : QString());
            up.set(QStringLiteral("kod"), base + r);
            up.set(QStringLiteral("upstr"), parsedNumber(s.text(row, 2), 0));
            up.set(QStringLiteral("uplpu"), s.text(row, 3).trimmed());
            up.execute();
            m_progress.setPosition(r);
        }
        commitShared();
    } catch (const db::Error& e) {
        // Nothing of a refused save stays pending: the person sees why and can correct the rule.
        m_shared.rollback();
        m_progress.setPosition(0);
        m_progress.setMemo(QStringLiteral(" "));
        m_prompter.message(QStringLiteral("Условия не сохранены: ") + QString::fromUtf8(e.what()), {},
                           ui::MessageKind::Error);
        return false;
    }
    // Cleared only after the commit; a refused or failed save leaves the sheet marked modified.
    m_book.setModified(false);
    m_progress.setPosition(0);
    m_progress.setMemo(QStringLiteral(" "));
    return true;
}

// The rules and formulas of the sheet that the computation could not use, each named by row and
// column; when there are any, nothing is saved and the person is told which they are.
bool Form47Sheet::refuseUncomputable(const SheetKey& key, const QList<int>& ruleColumns)
{
    sheet::Sheet& s = sheet();
    // Rules are checked against the catalogue of the sheet's year, the same one the computation
    // uses.
    control::DbTableCatalogue catalogue(m_shared, key.year);
    const control::SideChecker checker(&catalogue);
    QStringList problems;
    for (int row = m_headingRows + 3; row <= m_lastDataRow; ++row) {
        const QString nstr = s.text(row, 2).trimmed();
        if (const QString formula = s.text(row, 3).trimmed(); !formula.isEmpty()) {
            try {
                // Only whether the formula parses is checked here; its institution keys are not
                // looked up.
                ListFormula::parse(formula);
            } catch (const FormulaError& e) {
                problems << QStringLiteral("строка %1, список учреждений: %2").arg(nstr, e.why());
            }
        }
        for (int c : ruleColumns) {
            const QString rule = s.text(row, c).trimmed();
            if (rule.isEmpty())
                continue;
            // Every problem is collected rather than stopping at the first, and the column is
            // named by its number from row H+1.
            if (const auto why = CellRule::problem(rule, checker))
                problems << QStringLiteral("строка %1, графа %2: %3")
                                .arg(nstr, s.text(m_headingRows + 1, c).trimmed(), *why);
        }
    }
    if (problems.isEmpty())
        return false;
    m_prompter.message(QStringLiteral("Условия не сохранены: их нельзя рассчитать.\n") +
                           problems.join(QLatin1Char('\n')),
                       {}, ui::MessageKind::Error);
    return true;
}

void Form47Sheet::close()
{
    m_progress.setMemo(QString());
    // Locks are released before the commit, so their deletion is committed with it.
    releaseLocks();
    commitShared();
    // After this, save and the two view functions do nothing until the next open.
    m_open.reset();
}

// showBothYears: shows both years' columns and gives the heading rows the heights recorded at open.
void Form47Sheet::showBothYears()
{
    if (!m_open)
        return;
    sheet::Sheet& s = sheet();
    sheet::Workbook::UpdateBlocker blocker(m_book);
    // Year-row text marks exactly the rule columns, so spacers keep width 0.
    for (int c = 4; c <= m_lastColumn; ++c)
        if (!s.text(m_headingRows + 2, c).trimmed().isEmpty())
            s.setColumnWidth(c, kRuleWidth);
    for (int r = 1; r <= s.fixedRows() - 2; ++r)
        s.setRowHeight(r, parsedNumber(s.text(r, 3), 220));
    m_book.setModified(true);
}

// showEditedYearOnly: shows the edited year's columns only and measures the heading heights for them.
void Form47Sheet::showEditedYearOnly()
{
    if (!m_open)
        return;
    sheet::Sheet& s = sheet();
    sheet::Workbook::UpdateBlocker blocker(m_book);
    m_book.setDefaultFont(kFontName, kFontSize);
    for (int c = 4; c <= m_lastColumn; ++c)
        s.setColumnWidth(c, (c - 4) % 3 == 1 ? kRuleWidth : 0);
    const QFont font = sheet::TextMeasurer::font(kFontName, kFontSize);
    for (int i = 1; i <= m_headingRows; ++i) {
        for (int c = 4; c <= m_lastColumn; ++c) {
            sheet::CellRange range = s.mergeAt(i, c);
            if (range.isNull())
                range = sheet::CellRange::cell(i, c);
            const int w = range.colCount();
            // A merged range wider than 2 shows one column per data column it spans: columns 4 to
            // 9 give 2, and a box of trunc(2 * 12 * 7.416) = 177.
            const int shown = w > 2 ? std::max(1, w / 3) : w;
            const double box = std::trunc(shown * 12 * kPixelFactor);
            const int lines = sheet::TextMeasurer::lineCount(s.text(i, c), font, box);
            const int h = lines <= 1 ? 220 : int(std::trunc(lines * 210.0 / range.rowCount()));
            for (int row = range.firstRow; row <= range.lastRow; ++row) {
                // Heights only rise here and nothing is written to column 3, so showBothYears
                // still restores the heights recorded at open.
                if (s.rowHeight(row) < h)
                    s.setRowHeight(row, h);
                if (h < 210)
                    s.setRowHeight(row, 220);
            }
        }
    }
    m_book.setModified(true);
}

} // namespace form47
