#include "annual/AnnualTable.h"

#include "annual/AnnualRules.h"
#include "catalog/TakenOverLock.h"
#include "common/DateText.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "control/PrefetchingFigureSource.h"
#include "control/RuleEvaluator.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace annual {

namespace {

const QString kFontName = QStringLiteral("Arial Cur");
constexpr double kFontSize = 8;
constexpr double kPixelFactor = 7.416;
constexpr int kDataWidth = 3000;
const QString kIndicators = QStringLiteral("Показатели");
const QString kMessageCaption = QStringLiteral("Сообщение");

using Figures = QMap<int, QList<std::optional<db::Decimal>>>; // nstr -> DATA_1..DATA_m, as stored

// The statement of tableKeyFor, prepared once for both years.
QString tableKeySql()
{
    return QStringLiteral("with s as (select distinct forma from tables where yeary <= :y and "
                          "name_short = :f) select max(t.id_tabl) from tables t join s on "
                          "s.forma = t.forma where t.yeary <= :y and t.tabl = :t");
}

// The table key of a form's table in force in a year, by the statement of tableKeySql.
int tableKeyFor(db::Statement& st, int year, const QString& form, int table)
{
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("f"), form);
    st.set(QStringLiteral("t"), table);
    return st.scalar().toInt();
}

Figures readFigures(db::Transaction& tr, int year, int idLpu, int idTabl, int fields)
{
    Figures out;
    if (idTabl == 0 || fields <= 0)
        return out;
    QString sql = QStringLiteral("select nstr");
    for (int k = 1; k <= fields; ++k)
        sql += QStringLiteral(", data_%1").arg(k);
    sql += QStringLiteral(" from read_data(:y, :l, :t)");
    db::Statement st(tr, sql);
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("l"), idLpu);
    st.set(QStringLiteral("t"), idTabl);
    st.execute();
    while (st.next()) {
        QList<std::optional<db::Decimal>> row;
        row.reserve(fields);
        for (int k = 1; k <= fields; ++k) {
            const db::Value v = st.value(k);
            row.append(v.isNull() ? std::nullopt : std::optional<db::Decimal>(v.toDecimal()));
        }
        out.insert(st.value(0).toInt(), row);
    }
    return out;
}

QString padded(int forma)
{
    return QStringLiteral("%1").arg(forma, 3, 10, QLatin1Char('0'));
}

} // namespace

struct AnnualTable::Column
{
    int ncol = 0;
    QString grafa;
    QString formatCol;
    QString format;
};

struct AnnualTable::Row
{
    int nstr = 0;
    int rang = 0;
    QString stroka;
    QString stroka1;
    QString format;
};

AnnualTable::AnnualTable(db::Database& database, db::Transaction& shared, shell::Session& session,
                         ui::Prompter& prompter, ui::Progress& progress, common::Platform& platform,
                         sheet::Workbook& book)
    : m_database(database), m_shared(shared), m_session(session), m_prompter(prompter), m_progress(progress),
      m_platform(platform), m_book(book)
{
}

AnnualTable::~AnnualTable() = default;

sheet::Sheet& AnnualTable::sheet()
{
    return m_book.currentSheet();
}

void AnnualTable::commitShared()
{
    if (m_commitShared)
        m_commitShared();
    else
        m_shared.commitAndRestart();
}

std::optional<double> AnnualTable::cellNumber(int row, int col) const
{
    const sheet::CellValue v = m_book.currentSheet().value(row, col);
    if (v.isNumber())
        return v.number;
    if (v.isText() && !v.text.trimmed().isEmpty())
        return numfmt::readNumber(v.text, m_locale);
    return std::nullopt;
}

void AnnualTable::clearSheet()
{
    m_figures.clear();
    sheet::Sheet& s = sheet();
    s.setProtectionEnabled(false);
    s.clear();
    s.setProtection(s.wholeSheet(), true, false);
    s.setActiveCell(1, 1);
    m_book.setDefaultFont(kFontName, kFontSize);
    m_grid = {};
    m_hidden.clear();
    m_firstDataRow = m_lastDataRow = 0;
    m_titleRows = 0;
    m_dataColumns = 0;
}

// What one opening works with from step to step: the texts of the request, the table's form and
// catalogue, the figures of both years and the sheet's extent.
struct AnnualTable::Opening
{
    explicit Opening(const OpenRequest& r) : request(r) {}

    const OpenRequest& request;
    QString formText;  // the form box's text, trimmed
    QString tableText; // the table box's text without "+"
    int tabl = 0;
    int forma = 0;
    bool locks = false; // whether the user takes the table's lock
    int mode = 0;       // the open-table mode the lock gave
    QList<Row> rows;
    QList<Column> columns;
    QString namesTitle;
    int grafsRows = 0;
    Figures current;
    Figures previous;
    QList<ExtraIndicator> extras;
    int dataEnd = 4; // last sheet column of the data columns
    int maxCol = 4;  // with the extra indicators
};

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

bool AnnualTable::findTables(Opening& o)
{
    bool tableOk = false;
    o.tabl = o.tableText.toInt(&tableOk);
    const int year = o.request.year;
    db::Statement keys(m_shared, tableKeySql());
    m_opened.idTabl = tableOk ? tableKeyFor(keys, year, o.formText, o.tabl) : 0;
    m_opened.prevIdTabl = tableOk ? tableKeyFor(keys, year - 1, o.formText, o.tabl) : 0;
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

void AnnualTable::readForm(Opening& o)
{
    QString tableName;
    {
        db::Statement st(m_shared, QStringLiteral("select forma, name from tables where id_tabl = :k"));
        st.set(QStringLiteral("k"), m_opened.idTabl);
        st.execute();
        if (st.next()) {
            o.forma = st.value(0).toInt();
            tableName = st.value(1).toString();
        }
    }
    db::Statement st(m_shared,
                     QStringLiteral("select first 1 1 from uslov where yeary = :y and tip = 911 and "
                                    "cast(kod as varchar(20)) starting with :p"));
    st.set(QStringLiteral("y"), o.request.layoutYear);
    st.set(QStringLiteral("p"), QStringLiteral("1") + padded(o.forma));
    m_hasFormulas = !st.scalar().isNull();
    m_view.title = QStringLiteral("т: ") + tableName.trimmed();
}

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
        // A holder who closes the table between the lock check and the look-up of the name leaves
        // no name: ask again in a fresh snapshot, which then usually gets the lock.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0)
                commitShared();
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

void AnnualTable::readCatalogue(Opening& o)
{
    {
        db::Statement st(m_shared, QStringLiteral("select nstr, rang, stroka, stroka1, format from stroki "
                                                  "where id_tabl = :k order by nstr"));
        st.set(QStringLiteral("k"), m_opened.idTabl);
        st.execute();
        while (st.next())
            o.rows.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toString(),
                           st.value(3).toString(), st.value(4).toString().trimmed()});
    }
    if (!o.rows.isEmpty() && o.rows.first().rang >= 1)
        std::stable_sort(o.rows.begin(), o.rows.end(),
                         [](const Row& a, const Row& b) { return a.rang < b.rang; });
    db::Statement st(m_shared, QStringLiteral("select ncol, grafa, format_col, format from grafs where "
                                              "id_tabl = :k order by id_tabl, rang"));
    st.set(QStringLiteral("k"), m_opened.idTabl);
    st.execute();
    while (st.next()) {
        ++o.grafsRows;
        Column c{st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(),
                 st.value(3).toString().trimmed()};
        if (c.ncol == 0)
            o.namesTitle = c.grafa.trimmed();
        else
            o.columns.append(c);
    }
    m_progress.setMemo(QStringLiteral("   Открытие таблицы"));
    m_progress.setRange(0, int(o.rows.size()));
}

void AnnualTable::readBothYears(Opening& o)
{
    const int fields = figureFieldCount(o.grafsRows);
    o.current = readFigures(m_shared, m_opened.year, m_opened.idLpu, m_opened.idTabl, fields);
    o.previous = readFigures(m_shared, m_opened.year - 1, m_opened.idLpu, m_opened.prevIdTabl, fields);
}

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

void AnnualTable::layOutTitles(Opening& o)
{
    sheet::Sheet& s = sheet();
    const int n = int(o.columns.size());
    m_dataColumns = n;
    o.extras = extraIndicators(o.formText, o.tableText);
    o.dataEnd = 4 + 3 * n;
    o.maxCol = o.dataEnd + 2 * int(o.extras.size());
    s.setMaxCol(std::max(o.maxCol, 4));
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
        m_grid.colOf.insert(ncol, currColumn(k));
    }
}

QMap<int, int> AnnualTable::mergeTitleBlocks(Opening& o)
{
    sheet::Sheet& s = sheet();
    const QFont font = sheet::TextMeasurer::font(kFontName, kFontSize);
    QMap<int, int> titleHeights; // row -> height the titles ask for
    int titleRows = 1;
    for (int k = 1; k <= int(o.columns.size()); ++k) {
        const Column& c = o.columns[k - 1];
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

void AnnualTable::fillMappedPreviousYear(Opening& o)
{
    QList<QPair<QString, QString>> mappings;
    {
        db::Statement st(m_shared, QStringLiteral("select stroka_curr, stroka_prev from stroki_prev where "
                                                  "year_curr = :y order by id"));
        st.set(QStringLiteral("y"), m_opened.year);
        st.execute();
        while (st.next())
            mappings.append({st.value(0).toString(), st.value(1).toString()});
    }
    if (mappings.isEmpty())
        return;
    const QString prefix = QString::number(o.forma) + u',' + QString::number(o.tabl) + u',';
    control::PrefetchingFigureSource source(m_shared);
    control::RuleEvaluator evaluator(source, m_prompter, m_locale);
    for (const Row& r : o.rows) {
        const QString byNumber = prefix + QString::number(r.nstr) + u',';
        const QString anyRow = prefix + QStringLiteral("x,");
        for (const auto& [curr, prev] : mappings) {
            if (!curr.contains(byNumber, Qt::CaseInsensitive) && !curr.contains(anyRow, Qt::CaseInsensitive))
                continue;
            QString currExpr = curr;
            QString prevExpr = prev;
            currExpr.replace(u'x', QString::number(r.nstr));
            prevExpr.replace(u'x', QString::number(r.nstr));
            const control::SideResult target =
                evaluator.evaluate(currExpr, {m_opened.idLpu, control::ReportMode::Year, m_opened.year, 0});
            const control::SideResult value = evaluator.evaluate(
                prevExpr, {m_opened.idLpu, control::ReportMode::Year, m_opened.year - 1, 0});
            writeMappedValues(o, m_grid.rowOf.value(r.nstr), target, value);
        }
    }
}

void AnnualTable::writeMappedValues(const Opening& o, int row, const control::SideResult& target,
                                    const control::SideResult& value)
{
    sheet::Sheet& s = sheet();
    QList<int> designated;
    for (const QString& part : target.cols.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (ok)
            designated.append(c);
    }
    const QStringList items = value.listItems();
    for (int i = 0; i < designated.size(); ++i) {
        int k = 0;
        for (int j = 0; j < o.columns.size(); ++j)
            if (o.columns[j].ncol == designated[i])
                k = j + 1;
        if (k == 0)
            continue;
        double v = value.value.toDouble();
        if (!items.isEmpty())
            v = numfmt::readNumber(items.value(i), m_locale).value_or(0);
        s.setNumber(row, prevColumn(k), v);
    }
}

void AnnualTable::compareYears(const Opening& o)
{
    sheet::Sheet& s = sheet();
    // The colours are set after the texts, one pass per colour, teal before red as cell by cell; the
    // teal comparison cells of one column in following rows make one range.
    std::vector<sheet::CellRange> teal, red;
    std::vector<int> tealFrom(size_t(std::max(m_dataColumns, 0)), 0); // per column: first row of the run
    auto closeTeal = [&](int k, int lastRow) {
        int& from = tealFrom[size_t(k - 1)];
        if (from > 0)
            teal.push_back({from, compColumn(k), lastRow, compColumn(k)});
        from = 0;
    };
    const QChar separator = numfmt::decimalSeparator(m_locale);
    for (int row = m_firstDataRow; row <= m_lastDataRow; ++row) {
        for (int k = 1; k <= m_dataColumns; ++k) {
            const Comparison cmp = annual::compareYears(o.formText, cellNumber(row, prevColumn(k)),
                                                        cellNumber(row, currColumn(k)), separator);
            if (!cmp.text.isEmpty())
                s.setText(row, compColumn(k), cmp.text);
            if (!cmp.teal)
                closeTeal(k, row - 1);
            else if (tealFrom[size_t(k - 1)] == 0)
                tealFrom[size_t(k - 1)] = row;
            if (cmp.red)
                red.push_back({row, prevColumn(k), row, compColumn(k)});
        }
    }
    for (int k = 1; k <= m_dataColumns; ++k)
        closeTeal(k, m_lastDataRow);
    s.setFontColors(teal, sheet::kTeal);
    s.setFontColors(red, sheet::kRed);
    if (o.formText == QLatin1String("12"))
        m_view.notes = {QStringLiteral("*Зелёным - разность текущ.и пред.годов"),
                        QStringLiteral("*Красным обозначены строки, где частное текущ.и пред.год > 1,5;")};
    else
        m_view.notes = {QStringLiteral("*Зелёным - разность текущ.и пред.годов"),
                        QStringLiteral("*Красным обозначены строки, где частное текущ.и пред.год > 2;")};
}

void AnnualTable::addExtraIndicators(const Opening& o)
{
    if (o.extras.isEmpty())
        return;
    sheet::Sheet& s = sheet();
    const int H = m_titleRows;
    const int first = o.dataEnd + 1;
    s.merge({1, first, 1, o.maxCol});
    s.setText(1, first, kIndicators);
    QMap<int, int> kOf; // column number -> data column index
    for (int k = 1; k <= m_dataColumns; ++k)
        kOf.insert(o.columns[k - 1].ncol, k);
    for (int i = 0; i < o.extras.size(); ++i) {
        const int pc = first + 2 * i;
        const int titleRow = H >= 2 ? 2 : H + 1;
        const int titleLast = H >= 2 ? H : H + 1;
        s.merge({titleRow, pc, titleLast, pc + 1});
        s.setText(titleRow, pc, o.extras[i].title);
        s.setText(H + 2, pc, QString::number(m_opened.year - 1));
        s.setText(H + 2, pc + 1, QString::number(m_opened.year));
        for (int row = m_firstDataRow; row <= m_lastDataRow; ++row) {
            for (int y = 0; y < 2; ++y) {
                auto d = [&](int ncol) -> std::optional<double> {
                    const int k = kOf.value(ncol);
                    if (k == 0)
                        return std::nullopt;
                    return cellNumber(row, y == 0 ? prevColumn(k) : currColumn(k));
                };
                s.setText(row, pc + y, extraIndicatorValue(o.tableText, i, d, m_locale));
            }
        }
    }
    const sheet::CellRange block(1, first, m_lastDataRow, o.maxCol);
    s.setPattern({1, first, H + 2, o.maxCol}, 1, sheet::kSilver, sheet::kWhite);
    s.setProtection(block, true, false);
}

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

void AnnualTable::applyRights(const OpenRequest& request, int mode)
{
    const EditRights rights =
        editRights(m_session.accessGroup, m_opened.idLpu, mode, request.form.trimmed(), request.formApproved);
    if (rights.protection == EditRights::Protection::On)
        sheet().setProtectionEnabled(true);
    auto apply = [](EditRights::Switch sw, std::optional<bool>& target) {
        if (sw != EditRights::Switch::Unchanged)
            target = sw == EditRights::Switch::Enabled;
    };
    apply(rights.saveDelete, m_view.saveEnabled);
    apply(rights.saveDelete, m_view.deleteEnabled);
    apply(rights.load, m_view.loadEnabled);
}

int AnnualTable::placeSumFormulas(int forma, const QString& paddedForma, int idTabl)
{
    int year = 0;
    int tabl = 0;
    {
        db::Statement st(m_shared, QStringLiteral("select yeary, tabl from tables where id_tabl = :k"));
        st.set(QStringLiteral("k"), idTabl);
        st.execute();
        if (!st.next())
            return 0;
        year = st.value(0).toInt();
        tabl = st.value(1).toInt();
    }
    const QString prefix = QString::number(forma) + u',' + QString::number(tabl) + u',';
    QList<QPair<QString, QString>> rules;
    {
        db::Statement st(m_shared,
                         QStringLiteral("select leftusl, rightusl from uslov where yeary = :y and tip = 911 "
                                        "and cast(kod as varchar(20)) starting with :p and leftusl "
                                        "starting with :l order by kod"));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("p"), QStringLiteral("1") + paddedForma);
        st.set(QStringLiteral("l"), prefix);
        st.execute();
        while (st.next())
            rules.append({st.value(0).toString(), st.value(1).toString()});
    }
    if (rules.isEmpty())
        return 0; // a table without formula rules keeps its protection as it was
    sheet::Sheet& s = sheet();
    s.setProtection(s.wholeSheet(), false, false);
    int placed = 0;
    for (const auto& [left, right] : rules)
        placed += placeFormulaRule(s, m_grid, prefix, left, right);
    s.setProtectionEnabled(true);
    s.setActiveCell(1, 1);
    return placed;
}

// Twips per row the block needs to show its whole text in the width its columns now have on screen:
// the fixed measuring box above is wider than one visible data column, so long headings came out
// a line or two short and were clipped.
static int shownTextHeight(const sheet::Sheet& s, const sheet::CellRange& block, const QString& text,
                           const QFont& font)
{
    double width = 0;
    for (int c = block.firstCol; c <= block.lastCol; ++c)
        width += s.columnWidthPixels(c);
    if (width <= 4)
        return 0;
    const int lines = sheet::TextMeasurer::lineCount(text, font, width - 4);
    const double pixels = lines * sheet::TextMeasurer::lineHeightPixels(font) + 2;
    return int(std::ceil(pixels * 15 / block.rowCount()));
}

void AnnualTable::showReportingYearOnly()
{
    sheet::Workbook::UpdateBlocker blocker(m_book);
    m_book.setDefaultFont(kFontName, kFontSize);
    sheet::Sheet& s = sheet();
    const int H = m_titleRows;
    const int dataEnd = 4 + 3 * m_dataColumns;
    for (int k = 1; k <= m_dataColumns; ++k) {
        s.setColumnWidth(prevColumn(k), 0);
        s.setColumnWidth(compColumn(k), 0);
        const int ncol = s.value(H + 1, currColumn(k)).number;
        s.setColumnWidth(currColumn(k), m_hidden.contains(ncol) ? 0 : kDataWidth);
    }
    const QString year = QString::number(m_opened.year);
    for (int c = dataEnd + 1; c <= s.maxCol() && H > 0; ++c)
        s.setColumnWidth(c, s.text(H + 2, c).trimmed() == year ? kDataWidth : 0);
    // Title rows fitted to the narrower view.
    const QFont font = sheet::TextMeasurer::font(kFontName, kFontSize);
    for (int r = 1; r <= H; ++r) {
        for (int c = 4; c <= s.maxCol(); ++c) {
            sheet::CellRange block = s.mergeAt(r, c);
            if (!block.isNull() && (block.firstRow != r || block.firstCol != c))
                continue;
            const QString text = s.text(r, c);
            if (text.isEmpty())
                continue;
            if (block.isNull())
                block = sheet::CellRange::cell(r, c);
            int width = block.colCount();
            if (width > 2)
                width /= 3;
            width = std::max(width, 1);
            const int lines = sheet::TextMeasurer::lineCount(text, font, 12 * kPixelFactor * width);
            const int value = std::max(lines <= 1 ? 220 : lines * 210 / block.rowCount(),
                                       shownTextHeight(s, block, text, font));
            for (int rr = r; rr < r + block.rowCount(); ++rr) {
                if (value < 210)
                    s.setRowHeight(rr, 220);
                else if (s.rowHeight(rr) < value)
                    s.setRowHeight(rr, value);
            }
        }
    }
    m_book.setModified(true);
}

void AnnualTable::showBothYears()
{
    sheet::Workbook::UpdateBlocker blocker(m_book);
    sheet::Sheet& s = sheet();
    const int H = m_titleRows;
    if (s.maxCol() >= 5)
        s.setColumnWidths(5, s.maxCol(), kDataWidth);
    for (int k = 1; k <= m_dataColumns; ++k) {
        const int ncol = s.value(H + 1, currColumn(k)).number;
        if (m_hidden.contains(ncol))
            s.setColumnWidths(prevColumn(k), compColumn(k), 0);
    }
    for (int r = 1; r <= H; ++r) {
        const std::optional<double> stored = cellNumber(r, 3);
        s.setRowHeight(r, stored && *stored > 0 ? int(*stored) : 220);
    }
    m_book.setModified(true);
}

bool AnnualTable::saveTable()
{
    if (m_opened.idTabl == 0 || m_lastDataRow < m_firstDataRow)
        return true;
    commitShared();
    m_progress.setMemo(QStringLiteral("  Сохранение изменений"));
    m_progress.setRange(1, std::max(1, m_lastDataRow - m_firstDataRow + 1));
    QStringList inputs = {QStringLiteral("yeary"), QStringLiteral("update_time"), QStringLiteral("id_lpu"),
                          QStringLiteral("id_tabl"), QStringLiteral("nstr")};
    const int nstrInput = int(inputs.size()) - 1;
    const int firstDataInput = int(inputs.size()); // DATA_1; the figures are set by position row by row
    for (int k = 1; k <= 25; ++k)
        inputs << QStringLiteral("data_%1").arg(k);
    db::Procedure update(m_shared, QStringLiteral("update_data"), inputs);
    const QString updateTime = common::storedDateTime(QDateTime::currentDateTime());

    sheet::Sheet& s = sheet();
    const int fixedRows = s.fixedRows();
    const QString year = QString::number(m_opened.year);
    QList<int> counted;
    for (int c = 5; c <= s.maxCol(); ++c) {
        if (s.text(1, c).trimmed() == kIndicators)
            break;
        if (s.text(fixedRows, c).trimmed() == year)
            counted.append(c);
    }
    update.set(QStringLiteral("yeary"), m_opened.year);
    update.set(QStringLiteral("update_time"), updateTime);
    update.set(QStringLiteral("id_lpu"), m_opened.idLpu);
    update.set(QStringLiteral("id_tabl"), m_opened.idTabl);

    bool ok = true;
    for (int row = fixedRows + 1; row <= m_lastDataRow; ++row) {
        update.set(nstrInput, s.value(row, 3).number);
        bool rowOk = true;
        // What each counted cell stores: the figure read while the cell holds it, otherwise its
        // number rounded as shown.
        QList<std::pair<int, DecimalNumber>> figures;
        for (int k = 1; k <= 25 && rowOk; ++k) {
            db::Decimal v(0, 4);
            if (k <= counted.size()) {
                const int col = counted[k - 1];
                const std::optional<DecimalNumber> figure = m_figures.toStore(s, row, col);
                const std::optional<db::Decimal> fits =
                    figure ? db::Decimal::fromNumber(*figure, 4) : std::optional<db::Decimal>();
                if (!figure) {
                    m_prompter.message(QStringLiteral("Строка ") + s.text(row, 3) +
                                           QStringLiteral(", графа ") + s.text(fixedRows - 1, col) +
                                           QStringLiteral(": \"") + s.text(row, col).trimmed() +
                                           QStringLiteral("\" - не число. Строка не сохранена, сохранение "
                                                          "остановлено."),
                                       kMessageCaption, ui::MessageKind::Warning);
                    rowOk = false;
                } else if (!fits) {
                    // Beyond NUMERIC(18,4): stored it would come back as another number.
                    m_prompter.message(QStringLiteral("Строка ") + s.text(row, 3) +
                                           QStringLiteral(", графа ") + s.text(fixedRows - 1, col) +
                                           QStringLiteral(": число ") +
                                           figure->toString(numfmt::decimalSeparator(m_locale)) +
                                           QStringLiteral(" не помещается в базу данных. Строка не "
                                                          "сохранена, сохранение остановлено."),
                                       kMessageCaption, ui::MessageKind::Warning);
                    rowOk = false;
                } else {
                    v = *fits;
                    figures.append({col, fits->toNumber()});
                }
            }
            update.set(firstDataInput + k - 1, v);
        }
        if (!rowOk) {
            ok = false;
            break;
        }
        try {
            update.execute();
        } catch (const db::Error&) {
            ok = false;
            m_prompter.message(
                QStringLiteral("В данный момент сохранение невозможно, т.к. свод пересчитывается "
                               "другим пользователем!") +
                    u'\n' + QStringLiteral("Пожалуйста, повторите попытку позже."),
                kMessageCaption, ui::MessageKind::Warning);
            break;
        }
        for (const auto& [col, figure] : figures)
            m_figures.stored(s, row, col, figure);
        m_progress.setPosition(row - fixedRows);
    }
    if (!ok)
        m_session.unsaved = true;
    commitShared();
    m_progress.setPosition(0);
    m_progress.setMemo(QString());
    return ok;
}

bool AnnualTable::saveClicked()
{
    m_session.unsaved = false;
    return saveTable();
}

bool AnnualTable::closeTable(Closing closing)
{
    if (m_session.unsaved && shell::Session::isInstitution(m_opened.idLpu)) {
        const QString what =
            closing == Closing::Program ? QStringLiteral("программу") : QStringLiteral("таблицу");
        if (m_prompter.question(QStringLiteral("Данные в таблице не сохранены, закрыть ") + what +
                                    QStringLiteral(" без сохранения?"),
                                kMessageCaption, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
            return false;
    }
    m_view.sumVisible = false;
    m_view.sheetVisible = false;
    m_view.title = QStringLiteral(" т.");
    releaseLocksAndForget();
    m_session.unsaved = false;
    forgetOpened();
    return true;
}

void AnnualTable::releaseLocksAndForget()
{
    commitShared();
    db::Procedure del(m_shared, QStringLiteral("del_registr"), {QStringLiteral("name")});
    del.set(QStringLiteral("name"), m_session.fio);
    del.execute();
    commitShared();
    m_session.idLpu = 0;
    m_session.layoutYear = 0;
    m_view.notes.clear();
    m_view.deleteEnabled = false;
    forgetOpened();
}

void AnnualTable::forgetOpened()
{
    m_opened = {};
    m_session.idTabl = 0;
    m_session.tableMode = shell::TableMode::NoTable;
}

void AnnualTable::deleteTable()
{
    commitShared();
    if (m_prompter.question(QStringLiteral("Удалить выбранную таблицу ?"), kMessageCaption,
                            ui::Buttons::OkCancel, ui::Answer::Cancel) != ui::Answer::Ok)
        return;
    if (m_opened.idLpu == 0 || m_opened.idTabl == 0) {
        m_prompter.message(QStringLiteral("Не выбрана таблица для удаления. Откройте нужную таблицу"),
                           kMessageCaption);
        return;
    }
    if (!shell::Session::holdsTypedFigures(m_opened.idLpu)) {
        m_prompter.message(QStringLiteral("Свод не может быть удалён"), kMessageCaption);
        return;
    }
    try {
        db::Statement st(
            m_shared,
            QStringLiteral("delete from data_obl where yeary = :y and id_lpu = :l and id_tabl = :t"));
        st.set(QStringLiteral("y"), m_opened.year);
        st.set(QStringLiteral("l"), m_opened.idLpu);
        st.set(QStringLiteral("t"), m_opened.idTabl);
        st.execute();
        commitShared();
        releaseLocksAndForget();
        if (m_refreshLists)
            m_refreshLists();
    } catch (const db::Error&) {
        m_prompter.message(QStringLiteral("Ошибка при удалении. Таблица не удалена"), kMessageCaption,
                           ui::MessageKind::Warning);
        return;
    }
    m_view.sheetVisible = false;
    m_view.sumVisible = false;
    m_view.title = QStringLiteral(" т.");
    m_session.unsaved = false;
    forgetOpened();
    m_prompter.message(QStringLiteral("Таблица удалена"), kMessageCaption);
}

double AnnualTable::sumSelection()
{
    const sheet::Sheet& s = sheet();
    double sum = 0;
    // With no table open the sheet may still hold the last one's figures: nothing is summed.
    for (int i = 0; m_opened.idTabl != 0; ++i) {
        const sheet::CellRange range = s.selection(i);
        if (range.rowCount() == 0)
            break;
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            for (int c = range.firstCol; c <= range.lastCol; ++c)
                if (const std::optional<double> v = cellNumber(r, c))
                    sum += *v;
    }
    m_view.sumText = QStringLiteral("СУММА = ") + numfmt::formatGeneral(sum, m_locale);
    m_view.sumVisible = true;
    return sum;
}

void AnnualTable::formDescription(const QString& form, int year)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement forms(tr, QStringLiteral("select forma from tables where name_short = :f"));
    forms.set(QStringLiteral("f"), form.trimmed());
    const int forma = forms.scalar().toInt();
    db::Statement st(tr,
                     QStringLiteral("select form_description from s_form_description s where s.n_form = :f "
                                    "and s.form_year = :y"));
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("y"), year);
    st.execute();
    if (!st.next()) {
        m_prompter.message(QStringLiteral("Для этой формы в выбранном году нет комментариев по заполнению."),
                           QStringLiteral("Отуствтвует описание формы"));
        return;
    }
    const QByteArray bytes = st.value(0).toByteArray();
    st.close();
    // A stored document in the newer zipped format keeps the extension its program expects.
    const QString extension = bytes.startsWith("PK") ? QStringLiteral(".docx") : QStringLiteral(".doc");
    const QString path =
        QDir(m_platform.tempDir()).filePath(QStringLiteral("form_%1_%2").arg(forma).arg(year) + extension);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        m_prompter.message(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(path),
                           kMessageCaption, ui::MessageKind::Warning);
        return;
    }
    file.close();
    m_platform.openWithDesktop(path);
}

void AnnualTable::keyPressed()
{
    if (m_opened.mode == shell::TableMode::Editable)
        m_session.unsaved = true;
}

} // namespace annual
