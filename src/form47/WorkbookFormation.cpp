// Formation of form 47 from the conditions workbook.
#include "form47/WorkbookFormation.h"

#include "control/PrefetchingFigureSource.h"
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

#include <QHash>

#include <cmath>
#include <limits>

namespace form47 {

namespace {

// At most this many value columns are read per sheet; store writes them as data_1 to data_25.
constexpr int kValues = 25;

QString cellText(const sheet::Sheet& s, int row, int col)
{
    const sheet::CellValue v = s.value(row, col);
    // Numbers are printed with up to 15 significant digits, so 150100 reads "150100" and 3.0 reads
    // "3"; text is trimmed.
    if (v.isNumber())
        return QString::number(v.number, 'g', 15);
    return v.text.trimmed();
}

bool isCrossed(const QString& text)
{
    // Only an upper-case Latin X or Cyrillic Х crosses a cell; a lower-case x is a rule text.
    return text == QLatin1String("X") || text == QStringLiteral("Х");
}

// The first cell whose text is label: (row, column), or nothing.
std::optional<std::pair<int, int>> findLabel(const sheet::Sheet& s, const QString& label)
{
    std::optional<std::pair<int, int>> found;
    s.forEachCell([&](int row, int col) {
        // Whole-text, case-insensitive match; among matches the smallest row wins, then the
        // smallest column, whatever order forEachCell visits the cells in.
        if (cellText(s, row, col).compare(label, Qt::CaseInsensitive) != 0)
            return;
        if (!found || row < found->first || (row == found->first && col < found->second))
            found = std::pair<int, int>(row, col);
    });
    return found;
}

// Reads a calculated row's formula over rows of one value column.
class CalcParser
{
public:
    // An expression is an optional leading sign followed by terms joined by + or -; a term is a
    // parenthesised expression, a row code or a range a:b of row codes. Both functions are held by
    // reference and must outlive the parser, which holds in calculatedRow where the parser is a
    // temporary.
    CalcParser(QString text, const std::function<std::optional<FixedPoint>(int)>& value,
               const std::function<QList<int>(int, int)>& between)
        : m_text(std::move(text)), m_value(value), m_between(between)
    {
    }
    FixedPoint run()
    {
        const FixedPoint v = expression();
        // Text left after a complete expression, as in "1*2", is reported as an unknown operator
        // at its first unread character.
        if (m_pos < m_text.size())
            unknownOperator();
        return v;
    }

private:
    FixedPoint expression()
    {
        FixedPoint sum;
        int sign = 1;
        // A leading sign applies to the first term only: "-1+2" gives -value(1) + value(2).
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+')) {
            sign = peek() == QLatin1Char('-') ? -1 : 1;
            ++m_pos;
        }
        while (true) {
            sum = checkedSum(sum, term(), sign);
            const QChar c = peek();
            if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
                sign = c == QLatin1Char('-') ? -1 : 1;
                ++m_pos;
                continue;
            }
            return sum;
        }
    }
    FixedPoint term()
    {
        if (peek() == QLatin1Char('(')) {
            ++m_pos;
            const FixedPoint v = expression();
            // A missing ")" is reported as an unknown operator at the character found instead, or
            // empty at the end of the text.
            if (peek() != QLatin1Char(')'))
                unknownOperator();
            ++m_pos;
            return v;
        }
        const int first = code();
        if (peek() != QLatin1Char(':'))
            return valueOf(first);
        ++m_pos;
        const int last = code();
        // Both ends are looked up first, so an unknown end fails even when the range would not
        // reach it; "2:4" over rows 2, 3 and 4 then adds their three values.
        valueOf(first);
        valueOf(last);
        FixedPoint sum;
        for (int c : m_between(first, last))
            sum = checkedSum(sum, valueOf(c));
        return sum;
    }
    int code()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
            ++m_pos;
        QString digits = m_text.mid(start, m_pos - start);
        // Dots are dropped, so "1.1" names row 11.
        digits.remove(QLatin1Char('.'));
        // With no digits, a following character such as "*" is an unknown operator; at the end of
        // the text the error names an empty row.
        if (digits.isEmpty()) {
            if (m_pos < m_text.size())
                unknownOperator();
            throw FormulaError(QStringLiteral("Недопустимая строка - '%1'").arg(QString()));
        }
        // Too many digits make toInt return 0, which valueOf then rejects, since readRows keeps
        // only codes from 1 up.
        return digits.toInt();
    }
    FixedPoint valueOf(int c)
    {
        const std::optional<FixedPoint> v = m_value(c);
        if (!v)
            throw FormulaError(QStringLiteral("Недопустимая строка - '%1'").arg(c));
        return *v;
    }
    // The null character at the end matches no operator, which ends the loops of expression and
    // term.
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    [[noreturn]] void unknownOperator() const
    {
        throw FormulaError(QStringLiteral("Неопознанный оператор - '%1'").arg(m_text.mid(m_pos, 1)));
    }

    QString m_text;
    int m_pos = 0;
    const std::function<std::optional<FixedPoint>(int)>& m_value;
    const std::function<QList<int>(int, int)>& m_between;
};

QString listed(QStringList items, const QString& separator)
{
    QString text = items.join(separator);
    return text;
}

QString wrapEvery(const QString& text, int width)
{
    QString out;
    // Inserts CRLF every width characters: "abcdefg" with width 3 gives "abc\r\ndef\r\ng"; empty
    // text gives empty.
    for (int i = 0; i < text.size(); i += width) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        out += text.mid(i, width);
    }
    return out;
}

} // namespace

// One worksheet's data rows and their values; columnFlags marks the value columns that received a
// value, and only those columns are updated in a table that already holds data.
struct WorkbookFormation::Grid
{
    struct Row
    {
        int sheetRow = 0;
        int code = 0;
        // values[k-1] belongs to value column k and stays zero until a rule or formula sets it.
        std::array<FixedPoint, kValues> values{};
        // Only flagged rows are updated in an existing table; zero marks rows whose list carried a
        // backslash.
        bool flagged = false;
        bool calculated = false;
        bool zero = false;
        QString formula;
    };
    QList<Row> rows;
    std::array<bool, kValues> columnFlags{};
    // The sheet column of value column 1, three to the right of the label.
    int firstValueColumn = 0;
    int valueColumns = 0;
};

WorkbookFormation::WorkbookFormation(db::Database& database, ui::Prompter& prompter, ui::Progress& progress)
    : m_database(database), m_prompter(prompter), m_progress(progress)
{
}

FixedPoint WorkbookFormation::calculatedRow(const QString& formula,
                                            const std::function<std::optional<FixedPoint>(int)>& value,
                                            const std::function<QList<int>(int, int)>& rowsBetween)
{
    QString text;
    for (const QChar c : formula)
        if (!c.isSpace() && c != QLatin1Char('='))
            text.append(c);
    return storable(CalcParser(text, value, rowsBetween).run());
}

Categories WorkbookFormation::categoriesOf(const sheet::Sheet& last)
{
    Categories c;
    const QList<std::pair<QString, QSet<int>*>> labels = {{QStringLiteral("субъект"), &c.subject},
                                                          {QStringLiteral("федеральные"), &c.federal},
                                                          {QStringLiteral("муниципальные"), &c.municipal},
                                                          {QStringLiteral("сельские"), &c.rural}};
    const int lastRow = last.lastUsedRow();
    for (const auto& [label, set] : labels) {
        std::optional<std::pair<int, int>> at;
        last.forEachCell([&](int row, int col) {
            if (!at && cellText(last, row, col).contains(label, Qt::CaseInsensitive))
                at = std::pair<int, int>(row, col);
        });
        if (!at)
            continue;
        // Keys start two rows under the title and one column to its right and end at the first
        // empty cell; text that does not read as a number is skipped and a number is cut to an
        // int.
        for (int r = at->first + 2; r <= lastRow; ++r) {
            const QString t = cellText(last, r, at->second + 1);
            if (t.isEmpty())
                break;
            bool ok = false;
            const int key = int(t.toDouble(&ok));
            if (ok)
                set->insert(key);
        }
    }
    return c;
}

FormationResult WorkbookFormation::form(sheet::Workbook& book, int year, int variant,
                                        const QList<int>& tables)
{
    FormationResult result;
    result.label = QStringLiteral("Результат:");
    if (book.numSheets() < 1)
        return result;
    // The last sheet holds the categories, and table sheets are searched only among the sheets
    // before it.
    const Categories categories = categoriesOf(book.sheet(book.numSheets()));
    m_progress.setRange(0, int(tables.size()));
    for (int i = 0; i < tables.size(); ++i) {
        const int tabl = tables[i];
        int index = 0;
        // The trimmed sheet name must equal the table number; with several matches the later sheet
        // wins.
        for (int s = 1; s < book.numSheets(); ++s)
            if (book.sheetName(s).trimmed() == QString::number(tabl))
                index = s;
        if (index == 0)
            result.notFound << QString::number(tabl);
        else
            formTable(book.sheet(index), year, variant, tabl, categories, result);
        m_progress.setPosition(i + 1);
    }
    m_progress.setMemo(QStringLiteral(" "));
    m_progress.setPosition(0);
    auto part = [&](const QString& title, const QString& text) {
        if (!text.isEmpty())
            result.label += title + wrapEvery(text, 46);
    };
    part(QStringLiteral("\r\n - Не найдены в файле условий: "),
         listed(result.notFound, QStringLiteral(", ")));
    part(QStringLiteral("\r\n - Успешно сформированы: "), listed(result.formed, QStringLiteral(", ")));
    // Each error already ends in "; ", so they are joined directly and only the final separator is
    // chopped.
    QString errors = result.errors.join(QString());
    if (errors.endsWith(QStringLiteral("; ")))
        errors.chop(2);
    part(QStringLiteral("\r\n - Ошибки: "), errors);
    return result;
}

// One worksheet being formed: where its labels are, the rows found, and the evaluation of a rule
// into a value cell that the steps share.
struct WorkbookFormation::TableRun
{
    sheet::Sheet& s;
    FormationResult& result;
    int year = 0;
    QString tabl;
    bool byRows = false;
    int R = 0; // row of the label
    int P = 0; // column of the label
    int H = 0; // row of the column texts (by columns)
    Grid grid;

    void error(const QString& message, int code)
    {
        // A message for table 1, row 3 reads "message (1,3); ".
        result.errors << QStringLiteral("%1 (%2,%3); ").arg(message, tabl).arg(code);
    }
    void readRows();
    void evaluate(CellRule& rule, Grid::Row& row, int k, const QString& text, const KeyList& list);
    void computeByRows(CellRule& rule);
    void computeByColumns(CellRule& rule);
    void computeCalculatedRows();
    void zeroMarkedRows();
};

void WorkbookFormation::formTable(sheet::Sheet& s, int year, int variant, int tabl,
                                  const Categories& categories, FormationResult& result)
{
    // The sheet's own formula faults are reported before anything is formed.
    for (const QString& fault : s.formulaFaults())
        result.errors << fault + QStringLiteral("; ");
    std::optional<std::pair<int, int>> label = findLabel(s, QStringLiteral("Условия"));
    const bool byRows = label.has_value();
    if (!label)
        label = findLabel(s, QStringLiteral("Учреждения"));
    // Such a sheet counts neither as not found nor as formed.
    if (!label)
        return; // a worksheet without either label is skipped
    m_progress.setMemo(QStringLiteral("   Формирование таблицы ") + QString::number(tabl));
    // H starts at R, so when reading by columns without a "Графы" cell the column texts come from
    // the institution row and data rows start right after R.
    TableRun run{s, result, year, QString::number(tabl), byRows, label->first, label->second, label->first,
                 {}};
    if (!byRows)
        if (const auto g = findLabel(s, QStringLiteral("Графы")))
            run.H = g->first;
    run.grid.firstValueColumn = run.P + 3;
    // With the label in column 1 and column 6 last used, value columns 4 to 6 give 3; the count is
    // kept between 0 and 25.
    run.grid.valueColumns = std::clamp(s.lastUsedCol() - (run.P + 2), 0, kValues);
    run.readRows();

    // All rules are evaluated in one read transaction, committed before store opens its own.
    db::Transaction tr(m_database, db::Transaction::readParameters());
    control::PrefetchingFigureSource source(tr);
    CellRule rule(source, m_prompter);
    rule.setCategories(categories);
    if (byRows)
        run.computeByRows(rule);
    else
        run.computeByColumns(rule);
    run.computeCalculatedRows();
    // Zeroing comes after the calculated rows, so a formula naming a marked row used its computed
    // values, not zeros.
    run.zeroMarkedRows();
    tr.commit();
    store(run.grid, year, variant, tabl, result);
}

// The data rows: every row below the heading with a row code in column P+2.
void WorkbookFormation::TableRun::readRows()
{
    // Rows are read below the "Условия" label by rows, below the "Графы" row (or the label) by
    // columns.
    const int heading = byRows ? R : H;
    // Found once: the last used row takes a scan of the sheet, and a far cell makes the loop long.
    const int lastRow = s.lastUsedRow();
    for (int r = heading + 1; r <= lastRow; ++r) {
        QString codeText = cellText(s, r, P + 2);
        // Dots are dropped, so "1.2" is row 12.
        codeText.remove(QLatin1Char('.'));
        if (codeText.isEmpty())
            continue;
        bool ok = false;
        const double number = codeText.toDouble(&ok);
        if (!ok) {
            result.errors << QStringLiteral("Код строки '%1' не число (%2,строка листа %3); ")
                                 .arg(codeText, tabl)
                                 .arg(r);
            continue;
        }
        // Row numbers are positive integers: any other code would name no row of the table.
        if (number != std::floor(number) || number < 1 || number > std::numeric_limits<int>::max()) {
            result.errors << QStringLiteral("Код строки '%1' вне допустимых пределов (%2,строка листа %3); ")
                                 .arg(codeText, tabl)
                                 .arg(r);
            continue;
        }
        const int code = int(number);
        Grid::Row row;
        row.sheetRow = r;
        row.code = code;
        const QString p = cellText(s, r, P);
        // An '=' anywhere in column P makes a calculated row; it is flagged so its values are
        // written to an existing table too.
        if (p.contains(QLatin1Char('='))) {
            row.calculated = true;
            row.flagged = true;
            row.formula = p;
        }
        grid.rows.append(row);
    }
}

// One value cell: the rule over the institutions of list, written into the grid and the sheet.
void WorkbookFormation::TableRun::evaluate(CellRule& rule, Grid::Row& row, int k, const QString& text,
                                           const KeyList& list)
{
    try {
        QStringList listErrors;
        const FixedPoint v = rule.evaluate(text, list, year, &listErrors);
        // Errors of the institution list are reported under the row's code, and the value is still
        // stored.
        for (const QString& e : listErrors)
            error(e, row.code);
        row.values[k - 1] = v;
        grid.columnFlags[k - 1] = true;
        s.setNumber(row.sheetRow, grid.firstValueColumn + k - 1, v.toDouble());
    } catch (const FormulaError& e) {
        // On a formula error the cell keeps its earlier value and the column is not flagged by it.
        error(e.why(), row.code);
    }
}

// By rows: each row's institutions in column P, each column's default rule in row R.
void WorkbookFormation::TableRun::computeByRows(CellRule& rule)
{
    for (Grid::Row& row : grid.rows) {
        if (row.calculated)
            continue;
        QString p = cellText(s, row.sheetRow, P);
        // A backslash anywhere in the list marks the row to be stored as zeros; it is removed
        // before the list is parsed.
        if (p.contains(QLatin1Char('\\'))) {
            row.zero = true;
            p.remove(QLatin1Char('\\'));
        }
        const CodeListParse list = parseCodeList(p);
        for (const QString& e : list.errors)
            error(e, row.code);
        // A row without keys is not flagged: an existing table keeps its stored values, while a
        // new table receives the row with zeros.
        if (list.keys.isEmpty())
            continue;
        row.flagged = true;
        for (int k = 1; k <= grid.valueColumns; ++k) {
            const QString cell = cellText(s, row.sheetRow, grid.firstValueColumn + k - 1);
            if (isCrossed(cell))
                continue;
            // An empty cell takes the column's default rule from row R; with that also empty
            // nothing is evaluated.
            const QString text = cell.isEmpty() ? cellText(s, R, grid.firstValueColumn + k - 1) : cell;
            if (!text.isEmpty())
                evaluate(rule, row, k, text, list.keys);
        }
    }
}

// By columns: each column's institutions in row R, each row's default rule in column P, the letter
// x of a rule replaced by the column's text in row H.
void WorkbookFormation::TableRun::computeByColumns(CellRule& rule)
{
    for (int k = 1; k <= grid.valueColumns; ++k) {
        const int col = grid.firstValueColumn + k - 1;
        const CodeListParse list = parseCodeList(cellText(s, R, col));
        for (const QString& e : list.errors)
            error(e, grid.rows.isEmpty() ? 0 : grid.rows.last().code);
        if (list.keys.isEmpty())
            continue;
        grid.columnFlags[k - 1] = true;
        const QString columnText = cellText(s, H, col);
        for (Grid::Row& row : grid.rows) {
            const QString cell = cellText(s, row.sheetRow, col);
            if (isCrossed(cell))
                continue;
            QString text = cell.isEmpty() ? cellText(s, row.sheetRow, P) : cell;
            if (text.isEmpty())
                continue;
            row.flagged = true;
            // Text with '=' is not evaluated here; calculated rows get their values in
            // computeCalculatedRows.
            if (text.contains(QLatin1Char('=')))
                continue;
            if (text.contains(QLatin1Char('x'), Qt::CaseInsensitive) || text.contains(QStringLiteral("х")))
                text.replace(QLatin1Char('x'), columnText, Qt::CaseInsensitive);
            evaluate(rule, row, k, text, list.keys);
        }
    }
}

// Calculated rows, in the order they were found.
void WorkbookFormation::TableRun::computeCalculatedRows()
{
    // Value column k of the first row with the code; an unknown code gives nothing, which
    // CalcParser reports as an invalid row.
    auto value = [this](int k) {
        return [this, k](int code) -> std::optional<FixedPoint> {
            for (const Grid::Row& r : grid.rows)
                if (r.code == code)
                    return r.values[k - 1];
            return std::nullopt;
        };
    };
    // The codes from the first row coded a to the row coded b in grid order; when b does not
    // follow a, the range runs to the last row, so rows 1, 2, 3, 5 and "2:5" give 2, 3, 5.
    const std::function<QList<int>(int, int)> between = [this](int a, int b) {
        QList<int> codes;
        bool inside = false;
        for (const Grid::Row& r : grid.rows) {
            if (r.code == a)
                inside = true;
            if (inside)
                codes << r.code;
            if (inside && r.code == b)
                break;
        }
        return codes;
    };
    // Rows are calculated in grid order, so a formula naming a later calculated row reads that
    // row's values while they are still zero.
    for (Grid::Row& row : grid.rows) {
        if (!row.calculated)
            continue;
        // An error stops the remaining columns of this row only; the columns already calculated
        // keep their values.
        try {
            for (int k = 1; k <= grid.valueColumns; ++k) {
                const int col = grid.firstValueColumn + k - 1;
                if (isCrossed(cellText(s, row.sheetRow, col)))
                    continue;
                const std::function<std::optional<FixedPoint>(int)> rowValue = value(k);
                row.values[k - 1] = calculatedRow(row.formula, rowValue, between);
                grid.columnFlags[k - 1] = true;
                // A zero result is stored but not written into the sheet.
                if (!row.values[k - 1].isZero())
                    s.setNumber(row.sheetRow, col, row.values[k - 1].toDouble());
            }
        } catch (const FormulaError& e) {
            error(e.why(), row.code);
        }
    }
}

// Rows whose institution list carried "\" are stored as zeros, whatever was computed for them.
void WorkbookFormation::TableRun::zeroMarkedRows()
{
    for (Grid::Row& row : grid.rows)
        if (row.zero)
            row.values.fill(FixedPoint());
}

void WorkbookFormation::store(const Grid& grid, int year, int variant, int tabl, FormationResult& result)
{
    int idTable = 0;
    bool exists = false;
    {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        // Lists the ids of form 47's table tabl in force in year, right-joined with the ids
        // already holding data of this institution and year; in descending order the first row is
        // the highest id, and a non-null exTable means the table is updated instead of inserted.
        db::Statement st(
            tr,
            QStringLiteral(
                "select exT.id_tabl as exTable, idT.id_tabl as idTable from (select distinct d.id_tabl "
                "from data_obl d right join tables t on d.id_tabl = t.id_tabl where d.id_lpu = :lpu and "
                "d.yeary = :year and t.tabl = :tabl and t.forma = 47) exT right join (select id_tabl from "
                "tables where forma = 47 and yeary <= :year and (max_yeary >= :year or max_yeary is null) "
                "and tabl = :tabl) idT on exT.id_tabl = idT.id_tabl order by idT.id_tabl desc"));
        st.set(QStringLiteral("lpu"), variant);
        st.set(QStringLiteral("year"), year);
        st.set(QStringLiteral("tabl"), tabl);
        st.execute();
        if (st.next()) {
            idTable = st.value(QStringLiteral("idTable")).toInt();
            exists = !st.value(QStringLiteral("exTable")).isNull();
        }
    }
    if (idTable == 0) {
        result.errors << QStringLiteral("Таблица не найдена в каталоге формы 47 (%1,0); ").arg(tabl);
        return;
    }
    // The value's raw integer is passed with a scale of 4.
    auto decimal = [](FixedPoint v) { return db::Value(db::Decimal(v.raw(), 4)); };
    if (exists) {
        QStringList sets;
        for (int k = 1; k <= kValues; ++k)
            if (grid.columnFlags[k - 1])
                sets << QStringLiteral("data_%1 = :d%1").arg(k);
        // With no column flagged nothing is written, and the table still counts as formed.
        if (sets.isEmpty()) {
            result.formed << QString::number(tabl);
            return;
        }
        const QString sql =
            QStringLiteral("update data_obl set ") + sets.join(QStringLiteral(", ")) +
            QStringLiteral(" where yeary = :yeary and id_lpu = :id_lpu and id_tabl = :id_tabl and "
                           "nstr = :nstr");
        for (const Grid::Row& row : grid.rows) {
            if (!row.flagged)
                continue;
            // Each row gets its own write transaction: a failure rolls back that row, shows the
            // message and stops, leaving the rows before it committed and the table not counted as
            // formed.
            db::Transaction tr(m_database, db::Transaction::writeParameters());
            tr.setJob(db::job::form47);
            try {
                db::Statement st(tr, sql);
                for (int k = 1; k <= kValues; ++k)
                    if (grid.columnFlags[k - 1])
                        st.set(QStringLiteral("d%1").arg(k), decimal(row.values[k - 1]));
                st.set(QStringLiteral("yeary"), year);
                st.set(QStringLiteral("id_lpu"), variant);
                st.set(QStringLiteral("id_tabl"), idTable);
                st.set(QStringLiteral("nstr"), row.code);
                st.execute();
                tr.commit();
            } catch (const db::Error& e) {
                tr.rollback();
                m_prompter.message(e.message(), QStringLiteral("Изменение существующей таблицы"),
                                   ui::MessageKind::Error);
                return;
            }
        }
    } else {
        // A new table is inserted in one transaction, every row with all 25 values whether flagged
        // or not, so any failure rolls back the whole table.
        db::Transaction tr(m_database, db::Transaction::writeParameters());
        try {
            db::Procedure add(tr, QStringLiteral("Add_data"));
            for (const Grid::Row& row : grid.rows) {
                add.clearParameters();
                add.set(QStringLiteral("yeary"), year);
                add.set(QStringLiteral("id_lpu"), variant);
                add.set(QStringLiteral("id_tabl"), idTable);
                add.set(QStringLiteral("nstr"), row.code);
                for (int k = 1; k <= kValues; ++k)
                    add.set(QStringLiteral("data_%1").arg(k), decimal(row.values[k - 1]));
                add.execute();
            }
            tr.commit();
        } catch (const db::Error& e) {
            tr.rollback();
            m_prompter.message(e.message(), QStringLiteral("Вставка новой таблицы"), ui::MessageKind::Error);
            return;
        }
    }
    result.formed << QString::number(tabl);
}

} // namespace form47
