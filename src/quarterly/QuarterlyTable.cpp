#include "quarterly/QuarterlyTable.h"

#include "catalog/KvartalSelection.h"
#include "catalog/TakenOverLock.h"
#include "common/NumberFormat.h"
#include "db/ChangeContext.h"
#include "db/Decimal.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace quarterly {

namespace {

// The default font of the built grid.
const QString kFontName = QStringLiteral("Arial Cur");
constexpr double kFontSize = 8;
// The title of every message box this class shows.
const QString kCaption = QStringLiteral("Сообщение");

// The question followed by the open table it acts on, so that it never depends on what the selectors
// show by now.
QString aboutTable(const QString& question, const OpenTable& t)
{
    // Before any table is opened there is no key, so the question stays alone.
    if (t.idTabl <= 0)
        return question;
    return question + QStringLiteral("\n\n") + t.tableName.trimmed() + QStringLiteral(" (") +
           t.lpuName.trimmed() +
           QStringLiteral(", %1 г., период %2)").arg(t.year).arg(t.periodText.trimmed());
}
// The width of each shown data column, in pixels.
constexpr int kDataWidth = 100; // pixels
// Institutions with keys below this hide their "-0.00" columns. Keys above it allow sums and the
// hiding of flagged rows.
constexpr int kMinusFormatKey = 43;
// Keys at or below this are consolidations: they are not saved or deleted here, and only they
// (keys 1..100) give a breakdown.
constexpr int kConsolidationKey = 100;

// These are the parameter names data_1..data_25, one for each of the 25 figure fields the
// procedures take.
QStringList dataInputs()
{
    QStringList names;
    for (int k = 1; k <= 25; ++k)
        names << QStringLiteral("data_%1").arg(k);
    return names;
}

// Rows whose height flag is "F" are hidden in these tables for institutions.
bool hidesFlaggedRows(int tabl)
{
    return tabl == 508 || tabl == 525 || tabl == 545;
}

} // namespace

// A catalogue row: its row number, its name, the height flag and a fill colour written as decimal
// digits.
struct QuarterlyTable::Row
{
    int nstr = 0;
    QString stroka;
    QString height;
    QString strColor;
};

// A catalogue column. The entry with ncol 0 is the heading of the names column, not a data column.
struct QuarterlyTable::Column
{
    int ncol = 0;
    QString grafa;
    QString format;
};

// Selects the institutions that make up one consolidated figure. The field name is put into the
// text, because a column cannot be a bound parameter. Only institutions with keys above 100, whose
// consolidation list contains ":id:", and whose value is positive are returned.
QString Breakdown::sql() const
{
    const QString f = QStringLiteral("data_%1").arg(field);
    return QStringLiteral("select l.id_lpu, l.name_lpu , d.") + f +
           QStringLiteral(" from data_kvartal d inner join lpu_kvartal l on l.id_lpu=d.id_lpu "
                          " where d.yeary=:y and d.id_tabl=:t and d.nstr=:nstr and l.id_lpu>100 "
                          " and l.swod containing(':'||:id_swod||':') and d.") +
           f + QStringLiteral(">0 and d.kvartal = :kv");
}

// Only references are kept, so the transaction, prompter, progress and workbook must outlive the
// table.
QuarterlyTable::QuarterlyTable(db::Transaction& shared, ui::Prompter& prompter, ui::Progress& progress,
                               sheet::Workbook& book, const QString& fio)
    : m_shared(shared), m_prompter(prompter), m_progress(progress), m_book(book), m_fio(fio)
{
}

QuarterlyTable::~QuarterlyTable() = default;

sheet::Sheet& QuarterlyTable::sheet()
{
    return m_book.currentSheet();
}

const sheet::Sheet& QuarterlyTable::sheet() const
{
    return m_book.currentSheet();
}

// Uses the injected callback when one is set. Otherwise it commits the shared transaction and
// starts a new one.
void QuarterlyTable::commitShared()
{
    if (m_commitShared)
        m_commitShared();
    else
        m_shared.commitAndRestart();
}

void QuarterlyTable::clearProgress()
{
    m_progress.setMemo(QString());
    m_progress.setPosition(0);
}

// --- layout rules ---

int QuarterlyTable::periodNumber(const QString& periodText)
{
    return catalog::KvartalSelection::kvartalNumber(periodText);
}

// Cumulative periods have three fixed headings. Quarters have four headings, and for the first
// quarter the fourth becomes the previous year's first quarter: year Y gives "1 кв.(Y-1г.)". This
// matches the fourth set that readFigures reads.
QStringList QuarterlyTable::periodCaptions(int period, int year)
{
    if (period >= 5)
        return {QStringLiteral("I полугодие"), QStringLiteral("9 месяцев"), QStringLiteral("12 месяцев")};
    QStringList captions;
    for (int q = 1; q <= 4; ++q)
        captions << QString::number(q) + QStringLiteral(" квартал");
    if (period == 1)
        captions[3] =
            QStringLiteral("1") + QStringLiteral(" кв.(") + QString::number(year - 1) + QStringLiteral("г.)");
    return captions;
}

// Gives the heading text of the chosen period's columns, so that showChosenPeriodOnly can compare
// headings with it. For periods 5 and above it takes the catalogue's item at index period-1.
QString QuarterlyTable::chosenCaption(int period)
{
    if (period >= 1 && period <= 4)
        return QString::number(period) + QStringLiteral(" квартал");
    return catalog::KvartalSelection::periodItems().value(period - 1);
}

// Gives 20 pixels for each started 33 characters, capped at 160. A 70-character name gives
// (70+32)/33 = 3, so 60. Callers multiply the result by 15 for the sheet's height unit.
int QuarterlyTable::nameRowHeight(int nameLength)
{
    if (nameLength <= 0)
        return 0;
    return std::min(160, 20 * ((nameLength + 32) / 33));
}

QList<int> QuarterlyTable::rowNumbers() const
{
    return m_rowNumbers;
}

// --- opening ---

bool QuarterlyTable::openTable(const OpenRequest& request)
{
    // Progress runs over 11 steps, the same steps as the numbered comments below.
    m_progress.setMemo(QStringLiteral("   Открытие таблицы"));
    m_progress.setRange(1, 11);
    m_progress.setPosition(1);
    // 1. The period and the table as the catalogue names it.
    commitShared();
    // Zero means the period text was not recognised.
    const int period = periodNumber(request.periodText);
    if (period == 0) {
        clearProgress();
        return false;
    }
    // 2. Table keys, institution key and the lock.
    OpenTable previous = m_table;
    m_table = {};
    m_table.year = request.year;
    m_table.period = period;
    m_table.periodText = request.periodText.trimmed();
    m_table.lpuName = request.lpuName.trimmed();
    m_table.tableName = catalog::KvartalSelection::tableArgument(request.tableText);
    // Cumulative periods have three columns per data column, and quarters have four.
    m_table.periods = period >= 5 ? 3 : 4;
    if (!callOpenProcedure(request, period)) {
        m_table = previous;
        clearProgress();
        return false;
    }
    m_progress.setPosition(2);
    // 3. Save and delete for institutions and quarters only.
    const bool editable = m_table.idLpu > kConsolidationKey && m_table.isQuarter() && !m_readOnly;
    // 4. The lock decides whether anything is shown.
    if (!lockAllowsOpening()) {
        m_table = previous;
        clearProgress();
        return false;
    }
    // The flags are stored only once the lock allows opening.
    m_view.saveEnabled = editable;
    m_view.deleteEnabled = editable;
    // The table's number selects the fixed sums and the hiding of flagged rows.
    m_table.tabl = readTablNumber();
    m_progress.setPosition(3);

    // 5. Rows and columns of the catalogue.
    const QList<Row> rows = readRows();
    QString namesTitle;
    const QList<Column> columns = readColumns(namesTitle);
    m_progress.setPosition(4);

    // 6. Figures of the periods shown.
    Figures figures = readFigures(period);
    m_progress.setPosition(5);

    // 7. A table without stored rows for the chosen quarter may be created; the cumulative periods
    // are only viewed, so an empty one is shown empty instead of being filled with zero rows.
    const int chosenSet = period >= 5 ? period - 5 : period - 1;
    if (figures.value(chosenSet).isEmpty() && !m_table.isQuarter()) {
        m_prompter.message(QStringLiteral("Данных за период \"%1\" нет").arg(m_table.periodText), kCaption);
    } else if (figures.value(chosenSet).isEmpty()) {
        if (!createRows(rows)) {
            m_table = previous;
            clearProgress();
            return false;
        }
        // Figures are read again so that the zero rows just created appear.
        figures = readFigures(period);
    }
    m_progress.setPosition(6);

    // 8.-9. The grid.
    buildGrid(rows, columns, namesTitle, figures);

    // 10. Show it.
    m_view.gridVisible = true;
    // Sums are offered only for quarters of institutions with keys above 43.
    m_view.sumEnabled = m_table.isQuarter() && m_table.idLpu > kMinusFormatKey;
    m_view.controlEnabled = true;
    m_view.closeEnabled = true;
    m_view.documentsEnabled = true;
    m_progress.setPosition(11);
    // The new grid counts as unmodified, so closing it straight away asks no question.
    commitShared();
    clearProgress();
    m_book.setModified(false);
    return true;
}

// Runs the open procedure and reads the table keys, the institution key, the lock mode and the
// lock holder. It fails only when the table key is 0. The lock messages follow the mode: 0 with a
// holder gives a taken-over notice, 1 is being edited by another user, and 3 is closed.
// lockAllowsOpening decides afterwards.
int QuarterlyTable::callOpenProcedure(const OpenRequest& request, int period)
{
    db::Procedure open(m_shared, QStringLiteral("open_tabl_kvartal"),
                       {QStringLiteral("yeary"), QStringLiteral("kvartal"), QStringLiteral("name_lpu"),
                        QStringLiteral("name_tabl"), QStringLiteral("nameComputerUser")});
    open.set(QStringLiteral("yeary"), request.year);
    open.set(QStringLiteral("kvartal"), period);
    open.set(QStringLiteral("name_lpu"), request.lpuName.trimmed());
    open.set(QStringLiteral("name_tabl"), m_table.tableName);
    open.set(QStringLiteral("nameComputerUser"), m_fio);
    open.execute();
    m_table.idTabl = open.value(QStringLiteral("ID_TEdit_kvart")).toInt();
    m_table.prevIdTabl = open.value(QStringLiteral("prevID_TEdit_kvart")).toInt();
    m_table.idLpu = open.value(QStringLiteral("idLPU_kvart")).toInt();
    m_table.mode = open.value(QStringLiteral("flags_edit")).toInt();
    const QString holder = open.value(QStringLiteral("user_name")).toString().trimmed();
    if (m_table.idTabl == 0) {
        m_prompter.message(QStringLiteral("Tаблица не существует!"), kCaption, ui::MessageKind::Warning);
        return false;
    }
    if (m_table.prevIdTabl == 0)
        m_prompter.message(QStringLiteral("Не найдена таблица для сравнения с предыдущим годом!"), kCaption);
    if (m_table.mode == 0 && !holder.isEmpty())
        m_prompter.message(catalog::takenOverLockMessage(holder), kCaption);
    else if (m_table.mode == 1)
        m_prompter.message(QStringLiteral("Таблица редактируется другим пользователем: ") + holder, kCaption,
                           ui::MessageKind::Warning);
    else if (m_table.mode == 3)
        m_prompter.message(QStringLiteral("Таблица закрыта для изменений пользователем: ") + holder, kCaption,
                           ui::MessageKind::Warning);
    return true;
}

// Only mode 0 opens. Mode 2 is already open by this user, so it enables closing, which lets the
// user release that lock. Modes 1 and 3 were already warned about and are refused without a
// further message.
bool QuarterlyTable::lockAllowsOpening()
{
    if (m_table.mode == 2) {
        m_prompter.message(QStringLiteral("Таблица уже открыта Вами"), kCaption);
        m_view.closeEnabled = true;
        return false;
    }
    return m_table.mode == 0;
}

int QuarterlyTable::readTablNumber()
{
    db::Statement st(m_shared, QStringLiteral("select tabl from tables_kvartal where id_tabl = :k"));
    st.set(QStringLiteral("k"), m_table.idTabl);
    return st.scalar().toInt();
}

// Rows are read in catalogue order (rang, then nstr), with the height flag and colour trimmed.
QList<QuarterlyTable::Row> QuarterlyTable::readRows()
{
    QList<Row> rows;
    db::Statement st(m_shared, QStringLiteral("select nstr, stroka, height, str_color from stroki_kvartal "
                                              "where id_tabl = :k order by rang, nstr"));
    st.set(QStringLiteral("k"), m_table.idTabl);
    st.execute();
    while (st.next())
        rows.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString().trimmed(),
                     st.value(3).toString().trimmed()});
    return rows;
}

QList<QuarterlyTable::Column> QuarterlyTable::readColumns(QString& namesTitle)
{
    QList<Column> columns;
    db::Statement st(
        m_shared,
        QStringLiteral("select ncol, grafa, format from grafs_kvartal where id_tabl = :k order by ncol"));
    st.set(QStringLiteral("k"), m_table.idTabl);
    st.execute();
    while (st.next()) {
        Column c{st.value(0).toInt(), st.value(1).toString(), st.value(2).toString().trimmed()};
        if (c.ncol == 0)
            namesTitle = c.grafa;
        else
            columns.append(c);
    }
    return columns;
}

// Reads one set per shown period. Period 2 reads quarters (Y,1), (Y,2), (Y,3), (Y,4). Period 1
// reads (Y,1), (Y,2), (Y,3) and then (Y-1,1) from the previous table. Period 6 reads periods 5, 6
// and 7.
QuarterlyTable::Figures QuarterlyTable::readFigures(int period)
{
    // Sets 1 to 3 (and 4 for a quarter): the periods shown, in column order.
    struct Source
    {
        int year;
        int kvartal;
        int idTabl;
    };
    QList<Source> sources;
    if (period >= 5) {
        for (int p = 5; p <= 7; ++p)
            sources.append({m_table.year, p, m_table.idTabl});
    } else {
        for (int q = 1; q <= 3; ++q)
            sources.append({m_table.year, q, m_table.idTabl});
        if (period == 1)
            sources.append({m_table.year - 1, 1, m_table.prevIdTabl});
        else
            sources.append({m_table.year, 4, m_table.idTabl});
    }
    QString sql = QStringLiteral("select nstr");
    for (int k = 1; k <= 25; ++k)
        sql += QStringLiteral(", data_%1").arg(k);
    sql += QStringLiteral(
        " from data_kvartal where yeary = :y and kvartal = :kv and id_lpu = :l and id_tabl = :t");
    // One statement is prepared once and bound again for each source.
    db::Statement st(m_shared, sql);
    Figures sets;
    for (const Source& s : sources) {
        QHash<int, QList<std::optional<db::Decimal>>> set;
        // A source without a table key, such as a missing previous table, is not queried, but its
        // empty set is still appended. The set index therefore always equals the period column d.
        if (s.idTabl > 0) {
            st.set(QStringLiteral("y"), s.year);
            st.set(QStringLiteral("kv"), s.kvartal);
            st.set(QStringLiteral("l"), m_table.idLpu);
            st.set(QStringLiteral("t"), s.idTabl);
            st.execute();
            while (st.next()) {
                QList<std::optional<db::Decimal>> values;
                values.reserve(25);
                for (int k = 1; k <= 25; ++k) {
                    const db::Value v = st.value(k);
                    // NULL is kept as nullopt so that saving can write it back as NULL.
                    values.append(v.isNull() ? std::nullopt : std::optional<db::Decimal>(v.toDecimal()));
                }
                // Sets are keyed by row number. A repeated nstr replaces the earlier values.
                set.insert(st.value(0).toInt(), values);
            }
        }
        sets.append(set);
    }
    return sets;
}

// Asks first. On OK, it inserts, for each catalogue row, a row of 25 zeros with 4 decimals under
// the save job. It then commits and refreshes the lists.
bool QuarterlyTable::createRows(const QList<Row>& rows)
{
    if (m_prompter.question(QStringLiteral("Таблица не создана. Создать таблицу ?"), kCaption,
                            ui::Buttons::OkCancel, ui::Answer::Ok) != ui::Answer::Ok) {
        // Nothing is shown, so the lock just taken on this table is not kept either; the locks of
        // tables opened before stay.
        // The lock row was committed after the shared transaction began: an isolated write sees it.
        db::Transaction write(m_shared.database(), db::Transaction::writeParameters());
        db::Statement release(write, QStringLiteral("delete from registr_kvartal where name = :n and "
                                                    "yeary = :y and id_lpu = :l and id_tabl = :t"));
        release.set(QStringLiteral("n"), m_fio);
        release.set(QStringLiteral("y"), m_table.year);
        release.set(QStringLiteral("l"), m_table.idLpu);
        release.set(QStringLiteral("t"), m_table.idTabl);
        release.execute();
        write.commit();
        commitShared();
        return false;
    }
    QStringList inputs = {QStringLiteral("yeary"), QStringLiteral("kvartal"), QStringLiteral("id_lpu"),
                          QStringLiteral("id_tabl"), QStringLiteral("nstr")};
    inputs << dataInputs();
    const db::JobScope job(m_shared, db::job::save);
    db::Procedure add(m_shared, QStringLiteral("Add_data_kvartal"), inputs);
    add.set(QStringLiteral("yeary"), m_table.year);
    add.set(QStringLiteral("kvartal"), m_table.period);
    add.set(QStringLiteral("id_lpu"), m_table.idLpu);
    add.set(QStringLiteral("id_tabl"), m_table.idTabl);
    for (const QString& name : dataInputs())
        add.set(name, db::Decimal::fromDouble(0, 4));
    for (const Row& r : rows) {
        add.set(QStringLiteral("nstr"), r.nstr);
        add.execute();
    }
    commitShared();
    if (m_refreshLists)
        m_refreshLists();
    return true;
}

bool QuarterlyTable::hidesMinusColumns() const
{
    return m_table.idLpu < kMinusFormatKey || m_table.period >= 5;
}

// Converts pixels to 1/256 of a character width. With 7-pixel characters, 100 px gives
// round(25600/7) = 3657. A width of zero or less, or an unknown character width, gives 0, which
// hides the column.
void QuarterlyTable::setWidthPixels(int sheetColumn, int pixels)
{
    const double unit = m_book.characterWidthPixels();
    sheet().setColumnWidth(sheetColumn, pixels <= 0 || unit <= 0 ? 0 : int(std::lround(pixels * 256 / unit)));
}

void QuarterlyTable::buildGrid(const QList<Row>& rows, const QList<Column>& columns,
                               const QString& namesTitle, const Figures& figures)
{
    // Sheet updates are held back until the blocker goes out of scope.
    sheet::Workbook::UpdateBlocker blocker(m_book);
    sheet::Sheet& s = sheet();
    // Protection is off while the grid is built and is switched on again at the end.
    s.setProtectionEnabled(false);
    s.clear();
    m_book.setDefaultFont(kFontName, kFontSize);
    m_table.rows = int(rows.size());
    m_table.dataColumns = int(columns.size());
    m_minusColumns.clear();
    m_rowNumbers.clear();
    m_figures.clear();
    m_chosenRead.clear();
    const int gridCols = m_table.periods * m_table.dataColumns;
    // A single row gets a second, thin row from layRows. The max with 1 keeps a data row even for
    // an empty catalogue.
    const int dataRows = rows.size() == 1 ? 2 : int(rows.size());
    // At least one data column is kept so that the sheet is never narrower than the titles.
    s.setMaxCol(std::max(kTitleCols + gridCols, kTitleCols + 1));
    s.setMaxRow(kTitleRows + std::max(dataRows, 1));
    s.setFixedRows(kTitleRows);
    s.setFixedCols(kTitleCols);
    s.setShowRowHeading(false);
    s.setShowColHeading(false);
    // The whole sheet is locked; only the chosen quarter's columns are unlocked below.
    s.setProtection(s.wholeSheet(), true, false);
    m_progress.setPosition(7);
    layTitles(columns, namesTitle);
    m_progress.setPosition(8);
    layRows(rows, columns, figures);
    m_progress.setPosition(10);
    // Only the chosen quarter's cells take typed figures, and only while the table may be saved.
    if (m_view.saveEnabled.value_or(false) && m_table.isQuarter()) {
        for (int j = 0; j < m_table.dataColumns; ++j) {
            const int g = gridColumn(m_table.period - 1, j, m_table.periods);
            if (!m_minusColumns.contains(g) && !rows.isEmpty())
                s.setProtection({sheetRow(0), sheetCol(g), sheetRow(int(rows.size()) - 1), sheetCol(g)},
                                false, false);
        }
    }
    s.setProtectionEnabled(true);
    // The active cell is the first data row, at grid column period-1 for a quarter and grid column
    // 0 for a cumulative period.
    s.setActiveCell(sheetRow(0), sheetCol(std::max(0, m_table.period >= 5 ? 0 : m_table.period - 1)));
}

void QuarterlyTable::layTitles(const QList<Column>& columns, const QString& namesTitle)
{
    sheet::Sheet& s = sheet();
    const int P = m_table.periods;
    // Heights are in pixels times 15, the same as in layRows.
    s.setRowHeight(1, 20 * 15);
    s.setRowHeight(2, 112 * 15);
    s.setRowHeight(3, 20 * 15);
    setWidthPixels(1, 200);
    setWidthPixels(2, 40);
    // Column 3 is hidden.
    setWidthPixels(3, 0);
    const sheet::CellRange titles(1, 1, kTitleRows, s.maxCol());
    s.setAlignment(titles, sheet::HAlign::Center, sheet::VAlign::Center, true);
    // The corner block over the names and row numbers is filled grey.
    s.setPattern({1, 1, kTitleRows, kTitleCols}, 1, sheet::kGrey, sheet::kWhite);
    s.setText(2, 1, namesTitle.trimmed());
    const QStringList captions = periodCaptions(m_table.period, m_table.year);
    const int chosen = m_table.period >= 5 ? m_table.period - 5 : m_table.period - 1;
    for (int j = 0; j < columns.size(); ++j) {
        const Column& c = columns[j];
        // A "-0.00" column is shown with two decimals. When hidesMinusColumns holds, its columns
        // are hidden and filled with zeros by layRows.
        const bool minus = c.format == QLatin1String("-0.00");
        for (int d = 0; d < P; ++d) {
            const int g = gridColumn(d, j, P);
            const int col = sheetCol(g);
            s.setText(1, col, captions.value(d));
            s.setText(2, col, c.grafa.trimmed());
            s.setNumber(3, col, c.ncol);
            // The chosen period's headings are grey and the rest are silver. colourCells uses
            // silver to skip non-chosen columns.
            s.setPattern({1, col, kTitleRows, col}, 1, d == chosen ? sheet::kGrey : sheet::kSilver,
                         sheet::kWhite);
            const bool twoDecimals = c.format == QLatin1String("0.00") || minus;
            const QString numberFormat = twoDecimals ? QStringLiteral("0.00") : QStringLiteral("0");
            // One pass over the column's cells: number format and alignment together.
            s.modifyFormat({sheetRow(0), col, s.maxRow(), col}, [&numberFormat](sheet::CellFormat& f) {
                f.numberFormat = numberFormat;
                f.hAlign = sheet::HAlign::Right;
            });
            if (minus && hidesMinusColumns()) {
                m_minusColumns.insert(g);
                setWidthPixels(col, 0);
            } else {
                setWidthPixels(col, kDataWidth);
            }
        }
    }
}

void QuarterlyTable::layRows(const QList<Row>& rows, const QList<Column>& columns, const Figures& figures)
{
    sheet::Sheet& s = sheet();
    const int P = m_table.periods;
    // Rows flagged "F" are hidden only in the listed tables, and only for institutions with keys
    // above 43.
    const bool hideFlagged = hidesFlaggedRows(m_table.tabl) && m_table.idLpu > kMinusFormatKey;
    const int chosenSet = m_table.period >= 5 ? m_table.period - 5 : m_table.period - 1;
    // This copy of the chosen set is what saveQuarter compares against and writes back.
    m_chosenRead = figures.value(chosenSet);
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int sr = sheetRow(r);
        const QString name = row.stroka;
        QString shownName = name;
        // Only trailing spaces are removed. The height is computed from the trimmed length.
        while (shownName.endsWith(u' '))
            shownName.chop(1);
        s.setText(sr, 1, shownName);
        s.setNumber(sr, 2, row.nstr);
        m_rowNumbers.append(row.nstr);
        if (const int h = nameRowHeight(int(shownName.size())); h > 0)
            s.setRowHeight(sr, h * 15);
        // The flag is compared without regard to case, and a matching row is hidden by a height of
        // 0.
        if (hideFlagged && row.height.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
            s.setRowHeight(sr, 0);
        s.setWrap({sr, 1, sr, 1}, true);
        bool colourOk = false;
        // The colour is parsed as a decimal integer. An empty or non-numeric value leaves the row
        // without a fill.
        const qlonglong colour = row.strColor.toLongLong(&colourOk);
        if (!row.strColor.isEmpty() && colourOk)
            s.setPattern({sr, 1, sr, 2}, 1, sheet::Rgb(colour), sheet::kWhite);
        for (int d = 0; d < P; ++d) {
            const auto& set = figures.value(d);
            const auto found = set.constFind(row.nstr);
            for (int j = 0; j < columns.size(); ++j) {
                const int g = gridColumn(d, j, P);
                // Hidden "-0.00" columns get 0 even when the row has no stored figures.
                if (m_minusColumns.contains(g)) {
                    s.setNumber(sr, sheetCol(g), 0);
                    continue;
                }
                // A row missing from a set leaves that period's cells empty.
                if (found == set.constEnd())
                    continue;
                // The figures exactly as stored; the chosen quarter's are remembered for saving.
                const std::optional<db::Decimal> v = found->value(j);
                const DecimalNumber figure = v ? v->toNumber() : DecimalNumber();
                // The chosen period's figures go through m_figures so that the stored value is
                // remembered for each cell. Other periods are written as plain values.
                if (d == chosenSet)
                    m_figures.place(s, sr, sheetCol(g), figure);
                else
                    s.setDecimal(sr, sheetCol(g), figure);
            }
        }
    }
    // This pairs with the two-row sheet set in buildGrid.
    if (rows.size() == 1) {
        // A grid of one row keeps a thin second row.
        const int sr = sheetRow(1);
        s.setRowHeight(sr, 2 * 15);
        s.setNumber(sr, sheetCol(0), 0);
    }
}

// --- saving, closing, deleting ---

bool QuarterlyTable::saveQuarter()
{
    // Returns true without writing for tables that are not saved here: none open, a cumulative
    // period, years up to 2000, consolidations, or read-only mode.
    if (!m_table.isOpen() || !m_table.isQuarter() || m_table.year <= 2000 ||
        m_table.idLpu <= kConsolidationKey || m_readOnly)
        return true;
    commitShared();
    const db::JobScope job(m_shared, db::job::save);
    const int n = m_table.rows;
    m_progress.setMemo(QStringLiteral("   Сохранение изменений"));
    // The progress range is 2 for fewer than 3 rows, otherwise 2n-4. With n = 10 the range is 18,
    // and after row index 3 the position is min(8, 18) = 8.
    m_progress.setRange(0, n < 3 ? 2 : 2 * n - 4);
    QStringList inputs = {QStringLiteral("yeary"), QStringLiteral("update_time"), QStringLiteral("id_lpu"),
                          QStringLiteral("id_tabl"), QStringLiteral("nstr")};
    inputs << dataInputs() << QStringLiteral("kvartal");
    // One procedure is set up. The year, time, keys and quarter are set once, and nstr and the 25
    // fields are set for each row.
    db::Procedure update(m_shared, QStringLiteral("update_data_kvartal"), inputs);
    update.set(QStringLiteral("yeary"), m_table.year);
    update.set(QStringLiteral("update_time"),
               QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    update.set(QStringLiteral("id_lpu"), m_table.idLpu);
    update.set(QStringLiteral("id_tabl"), m_table.idTabl);
    update.set(QStringLiteral("kvartal"), m_table.period);
    sheet::Sheet& s = sheet();
    const int q = m_table.period;
    bool ok = true;
    for (int r = 0; r < n && ok; ++r) {
        const int sr = sheetRow(r);
        // The row number is taken from column 2 of the sheet, where layRows put it.
        const int nstr = int(s.value(sr, 2).number);
        update.set(QStringLiteral("nstr"), nstr);
        // What each cell of the chosen quarter stores: the figure read while the cell holds it,
        // otherwise its number rounded as shown. A figure read as null that still shows 0, and the
        // fields past the table's columns, are written back as they were read.
        const auto read = m_chosenRead.constFind(nstr);
        // A row missing from the read set counts as read with zero (4 decimals). Otherwise the
        // stored field is used, which may be NULL.
        auto readField = [&](int k) {
            return read == m_chosenRead.constEnd() ? std::optional<db::Decimal>(db::Decimal(0, 4))
                                                   : read->value(k);
        };
        QList<std::optional<db::Decimal>> sent;
        QList<std::pair<int, DecimalNumber>> figures;
        for (int k = 0; k < 25 && ok; ++k) {
            std::optional<db::Decimal> v = readField(k);
            if (k < m_table.dataColumns) {
                // Quarter columns are located with 4 periods, since only quarters are saved.
                const int col = sheetCol(gridColumn(q - 1, k, 4));
                // Returns nothing when the cell holds something that is not a number.
                const std::optional<DecimalNumber> figure = m_figures.toStore(s, sr, col);
                std::optional<db::Decimal> fits;
                if (figure)
                    fits = db::Decimal::fromNumber(*figure, 4);
                if (!figure) {
                    m_prompter.message(QStringLiteral("Строка ") + s.text(sr, 2) +
                                           QStringLiteral(", графа ") + s.text(3, col) +
                                           QStringLiteral(": \"") + s.text(sr, col).trimmed() +
                                           QStringLiteral("\" - не число. Строка не сохранена, сохранение "
                                                          "остановлено."),
                                       kCaption, ui::MessageKind::Warning);
                    ok = false;
                } else if (!fits) {
                    // Beyond NUMERIC(18,4): stored it would come back as another number.
                    m_prompter.message(QStringLiteral("Строка ") + s.text(sr, 2) +
                                           QStringLiteral(", графа ") + s.text(3, col) +
                                           QStringLiteral(": число ") +
                                           figure->toString(numfmt::decimalSeparator(m_locale)) +
                                           QStringLiteral(" не помещается в базу данных. Строка не "
                                                          "сохранена, сохранение остановлено."),
                                       kCaption, ui::MessageKind::Warning);
                    ok = false;
                } else {
                    // A field read as NULL stays NULL while the cell shows zero. For example, NULL
                    // with 0 shown sends NULL, and NULL with 5 shown sends 5.
                    if (v || !figure->isZero())
                        v = *fits;
                    // Cells are marked as stored only after the row's update has run.
                    figures.append({col, fits->toNumber()});
                }
            }
            // Fields past the table's columns are sent as they were read.
            sent.append(v);
            update.set(QStringLiteral("data_%1").arg(k + 1), v ? db::Value(*v) : db::Value());
        }
        // A bad cell stops the save at its row. Rows before it are already committed.
        if (!ok)
            break;
        update.execute();
        // Each row is committed on its own.
        commitShared();
        for (const auto& [col, figure] : figures)
            m_figures.stored(s, sr, col, figure);
        // The read set now holds what was sent, so the next save compares against it.
        m_chosenRead.insert(nstr, sent);
        m_progress.setPosition(std::min(2 * r + 2, n < 3 ? 2 : 2 * n - 4));
    }
    commitShared();
    clearProgress();
    // The workbook stays modified when the save stopped early.
    if (ok)
        m_book.setModified(false);
    return ok;
}

bool QuarterlyTable::closeTable()
{
    // Asks only when unsaved edits could be lost: a shown, editable quarter with changes. The
    // default answer is No.
    if (m_view.gridVisible && m_table.isOpen() && m_table.isQuarter() && !m_readOnly && m_book.isModified() &&
        m_prompter.question(aboutTable(QStringLiteral("Данные в таблице не сохранены, закрыть таблицу без "
                                                      "сохранения?"),
                                       m_table),
                            kCaption, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return false;
    commitShared();
    // The lock rows are released by a procedure that is passed the user's name.
    db::Procedure del(m_shared, QStringLiteral("del_registr_kvartal"), {QStringLiteral("name")});
    del.set(QStringLiteral("name"), m_fio);
    del.execute();
    commitShared();
    m_view.gridVisible = false;
    m_view.deleteEnabled = false;
    // -1 is none of the modes the open procedure gives, and marks that no lock is held.
    m_table.mode = -1;
    m_book.setModified(false);
    return true;
}

void QuarterlyTable::deleteTable()
{
    commitShared();
    // The question comes before the check for an open table.
    if (m_prompter.question(aboutTable(QStringLiteral("Удалить выбранную таблицу ?"), m_table), kCaption,
                            ui::Buttons::OkCancel, ui::Answer::Cancel) != ui::Answer::Ok)
        return;
    if (!m_table.isOpen()) {
        m_prompter.message(QStringLiteral("Не выбрана таблица для удаления. Откройте нужную таблицу"),
                           kCaption);
        return;
    }
    // Consolidations and the cumulative periods are computed, never typed here.
    if (m_table.idLpu <= kConsolidationKey || !m_table.isQuarter() || m_readOnly)
        return;
    // The figures are deleted and the lock released in one commit. On a database error, the
    // transaction is rolled back and restarted so that the shared transaction stays usable.
    try {
        const db::JobScope job(m_shared, db::job::deletion);
        db::Statement st(m_shared, QStringLiteral("delete from data_kvartal where yeary = :y and id_lpu = :l "
                                                  "and id_tabl = :t and kvartal = :kv"));
        st.set(QStringLiteral("y"), m_table.year);
        st.set(QStringLiteral("l"), m_table.idLpu);
        st.set(QStringLiteral("t"), m_table.idTabl);
        st.set(QStringLiteral("kv"), m_table.period);
        st.execute();
        db::Procedure del(m_shared, QStringLiteral("del_registr_kvartal"), {QStringLiteral("name")});
        del.set(QStringLiteral("name"), m_fio);
        del.execute();
        commitShared();
    } catch (const db::Error&) {
        m_shared.rollback();
        m_shared.start();
        m_prompter.message(QStringLiteral("Ошибка при удалении. Таблица не удалена"), kCaption,
                           ui::MessageKind::Warning);
        return;
    }
    m_view.gridVisible = false;
    m_view.deleteEnabled = false;
    m_table.mode = -1;
    m_prompter.message(QStringLiteral("Таблица удалена"), kCaption);
    if (m_refreshLists)
        m_refreshLists();
}

// --- sums and views ---

bool QuarterlyTable::fixedSums()
{
    if (m_table.idTabl == 0)
        return false;
    sheet::Sheet& s = sheet();
    // For grid columns 0..lastGridCol, writes into grid row `target` the sum of the source grid
    // rows. Numbers are added directly and text is read with the locale; unreadable text adds
    // nothing. Rows past the table are skipped.
    auto sumInto = [&](int lastGridCol, int target, const QList<int>& sources) {
        if (target >= m_table.rows)
            return;
        for (int g = 0; g <= lastGridCol && g < m_table.periods * m_table.dataColumns; ++g) {
            double sum = 0;
            for (int r : sources)
                if (r < m_table.rows) {
                    const sheet::CellValue v = s.value(sheetRow(r), sheetCol(g));
                    if (v.isNumber())
                        sum += v.number;
                    else if (const auto read = numfmt::readNumber(v.text, m_locale))
                        sum += *read;
                }
            s.setNumber(sheetRow(target), sheetCol(g), sum);
        }
    };
    if (m_table.tabl == 508) {
        sumInto(11, 98, {2, 4, 8, 11, 16, 19, 26, 35, 41, 44, 49, 51, 53, 55, 57, 63, 66, 71, 74, 80, 87});
        return true;
    }
    if (m_table.tabl == 507) {
        sumInto(5, 5, {0, 1, 2, 3, 4});
        return true;
    }
    return false;
}

// Gives every data column its width back, keeping hidden "-0.00" columns at 0.
void QuarterlyTable::allPeriods()
{
    sheet::Workbook::UpdateBlocker blocker(m_book);
    const int gridCols = m_table.periods * m_table.dataColumns;
    for (int g = 0; g < gridCols; ++g)
        setWidthPixels(sheetCol(g), m_minusColumns.contains(g) ? 0 : kDataWidth);
}

// Hides each column whose heading differs from the chosen period's caption. For the first quarter,
// this includes the previous year's column.
void QuarterlyTable::showChosenPeriodOnly()
{
    sheet::Workbook::UpdateBlocker blocker(m_book);
    sheet::Sheet& s = sheet();
    const QString chosen = chosenCaption(m_table.period);
    const int gridCols = m_table.periods * m_table.dataColumns;
    for (int g = 0; g < gridCols; ++g)
        if (s.text(1, sheetCol(g)) != chosen)
            s.setColumnWidth(sheetCol(g), 0);
}

// Fills the name cells of rows whose number is in rowNumbers. Then, in non-silver (chosen-period)
// columns whose row-3 number matches `column`, it fills the heading and colours the font of those
// rows.
void QuarterlyTable::colourCells(const QList<int>& rowNumbers, const QString& column, unsigned rgb)
{
    sheet::Sheet& s = sheet();
    const sheet::Rgb colour = rgb;
    QList<int> rows;
    for (int r = 0; r < m_table.rows; ++r)
        if (rowNumbers.contains(int(s.value(sheetRow(r), 2).number))) {
            rows << r;
            s.setPattern({sheetRow(r), 1, sheetRow(r), 2}, 1, colour, sheet::kWhite);
        }
    const int gridCols = m_table.periods * m_table.dataColumns;
    for (int g = 0; g < gridCols; ++g) {
        const int col = sheetCol(g);
        if (s.format(3, col).patternFg == sheet::kSilver || s.text(3, col).trimmed() != column.trimmed())
            continue;
        s.setPattern({3, col, 3, col}, 1, colour, sheet::kWhite);
        for (int r : rows)
            s.setFontColor({sheetRow(r), col, sheetRow(r), col}, colour);
    }
}

// --- breakdown ---

std::optional<Breakdown> QuarterlyTable::breakdownAt(int sheetRowIndex, int sheetColIndex) const
{
    // A breakdown exists only for consolidations, whose keys run from 1 to 100.
    if (m_table.idTabl == 0 || m_table.idLpu <= 0 || m_table.idLpu > kConsolidationKey)
        return std::nullopt;
    const int r = sheetRowIndex - sheetRow(0);
    const int g = sheetColIndex - sheetCol(0);
    if (r < 0 || r >= m_table.rows || g < 0 || g >= m_table.periods * m_table.dataColumns)
        return std::nullopt;
    const sheet::Sheet& s = sheet();
    Breakdown b;
    b.nstr = int(s.value(sheetRowIndex, 2).number);
    b.column = int(s.value(3, sheetColIndex).number);
    b.periodCaption = s.text(1, sheetColIndex);
    // The stored field is the column's place among the table's columns, as opening and saving use it.
    b.field = g / m_table.periods + 1;
    b.idSwod = m_table.idLpu;
    b.year = m_table.year;
    b.idTabl = m_table.idTabl;
    // The period follows the heading. The previous year's column uses the previous table and
    // quarter 1, a quarter heading gives its first digit, and cumulative headings go through
    // periodNumber.
    if (b.periodCaption.contains(QStringLiteral("1 кв."))) {
        b.year = m_table.year - 1;
        b.period = 1;
        b.idTabl = m_table.prevIdTabl;
    } else if (b.periodCaption.contains(QStringLiteral("квартал"))) {
        b.period = b.periodCaption.left(1).toInt();
    } else {
        b.period = periodNumber(b.periodCaption);
    }
    b.caption = QStringLiteral("Состав свода:  год - [") + QString::number(b.year) + QStringLiteral("]; [") +
                b.periodCaption + QStringLiteral("]; [") + m_table.tableName +
                QStringLiteral("]; строка - [") + QString::number(b.nstr) + QStringLiteral("]; графа - [") +
                QString::number(b.column) + QStringLiteral("]");
    return b;
}

// Runs the breakdown's query on the given transaction and returns key, trimmed name and value as a
// double for each contributing institution.
QList<Contributor> QuarterlyTable::contributors(db::Transaction& tr, const Breakdown& b)
{
    QList<Contributor> out;
    db::Statement st(tr, b.sql());
    st.set(QStringLiteral("y"), b.year);
    st.set(QStringLiteral("t"), b.idTabl);
    st.set(QStringLiteral("nstr"), b.nstr);
    st.set(QStringLiteral("id_swod"), b.idSwod);
    st.set(QStringLiteral("kv"), b.period);
    st.execute();
    while (st.next())
        out.append({st.value(0).toInt(), st.value(1).toString().trimmed(), st.value(2).toDouble()});
    return out;
}

} // namespace quarterly
