// computeTable computed on the client from the conditions of one form-47 table.
#include "form47/Form47Computation.h"

#include "control/DbTableCatalogue.h"
#include "control/PrefetchingFigureSource.h"
#include "control/SideChecker.h"
#include "db/ChangeContext.h"
#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <algorithm>

namespace form47 {

namespace {

// Conditions hold usl1 to usl35, but data_obl takes at most 25 data fields, so rules beyond the
// 25th column are never evaluated.
constexpr int kMaxRules = 35;
constexpr int kMaxFields = 25;

struct Condition
{
    int upstr = 0;
    QString uplpu;
    QStringList rules; // usl1 .. usl35
};

struct TableLayout
{
    int idTabl = 0;
    QList<int> ncols; // data columns in catalogue order
    QList<int> nstrs; // rows in catalogue order
};

// Uses the latest table definition whose year is at most year. idTabl stays 0 when there is none,
// which computeTable treats as nothing to do.
TableLayout readLayout(db::Transaction& tr, int year, int tabl)
{
    TableLayout layout;
    db::Statement key(tr, QStringLiteral("select max(id_tabl) from tables where yeary <= :y and forma = 47 "
                                         "and tabl = :t"));
    key.set(QStringLiteral("y"), year);
    key.set(QStringLiteral("t"), tabl);
    const db::Value k = key.scalar();
    if (k.isNull())
        return layout;
    layout.idTabl = k.toInt();
    // Column 0 is left out. This order fixes which rule feeds which column: rule k goes to the
    // k-th column listed.
    db::Statement cols(tr, QStringLiteral("select ncol from grafs where id_tabl = :k and ncol <> 0 "
                                          "order by rang, ncol"));
    cols.set(QStringLiteral("k"), layout.idTabl);
    cols.execute();
    while (cols.next())
        layout.ncols.append(cols.value(0).toInt());
    db::Statement rows(tr, QStringLiteral("select nstr from stroki where id_tabl = :k order by rang, nstr"));
    rows.set(QStringLiteral("k"), layout.idTabl);
    rows.execute();
    while (rows.next())
        layout.nstrs.append(rows.value(0).toInt());
    return layout;
}

QMap<int, Condition> readConditions(db::Transaction& tr, int year, int variant, int tabl)
{
    QMap<int, Condition> out;
    db::Statement st(tr, QStringLiteral("select * from uslov_formir47 where upyear = :y and uptabl = :t "
                                        "and upswod = :v order by upstr, kod"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("t"), tabl);
    st.set(QStringLiteral("v"), variant);
    st.execute();
    while (st.next()) {
        Condition c;
        c.upstr = st.value(QStringLiteral("upstr")).toInt();
        c.uplpu = st.value(QStringLiteral("uplpu")).toString().trimmed();
        for (int k = 1; k <= kMaxRules; ++k)
            c.rules.append(st.value(QStringLiteral("usl%1").arg(k)).toString().trimmed());
        // Keyed by row, so when one row has several conditions, ordered by kod, the last one
        // replaces the others.
        out.insert(c.upstr, c);
    }
    return out;
}

// Every institution key of the lpu table; CellRule refuses listed keys outside this set.
QSet<int> readKnownKeys(db::Transaction& tr)
{
    QSet<int> keys;
    db::Statement st(tr, QStringLiteral("select id_lpu from lpu"));
    st.execute();
    while (st.next())
        keys.insert(st.value(0).toInt());
    return keys;
}

db::Value fieldValue(const std::optional<FixedPoint>& v)
{
    if (!v)
        return {};
    // Raw units with scale 4 match the four decimals of FixedPoint; a cell without a value is
    // stored as null.
    return db::Value(db::Decimal(v->raw(), 4));
}

void storeRows(db::Transaction& tr, int year, int variant, const TableComputation& result, int fieldCount)
{
    QStringList fields;
    QStringList params;
    // Example with fieldCount 2: the columns read "nstr, data_1, data_2" and the values ":n, :d1,
    // :d2". With 0, only the row key is written.
    for (int k = 1; k <= fieldCount; ++k) {
        fields << QStringLiteral("data_%1").arg(k);
        params << QStringLiteral(":d%1").arg(k);
    }
    db::Statement st(
        tr,
        QStringLiteral("update or insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) "
                       "values (:y, :l, :k, :n%2) matching (yeary, id_lpu, id_tabl, nstr)")
            .arg(fields.isEmpty() ? QString() : QStringLiteral(", ") + fields.join(QStringLiteral(", ")),
                 params.isEmpty() ? QString() : QStringLiteral(", ") + params.join(QStringLiteral(", "))));
    st.set(QStringLiteral("y"), year);
    // The variant is stored in the id_lpu column, so each variant's results form their own rows.
    st.set(QStringLiteral("l"), variant);
    st.set(QStringLiteral("k"), result.idTabl);
    for (auto it = result.rows.cbegin(); it != result.rows.cend(); ++it) {
        st.set(QStringLiteral("n"), it.key());
        for (int k = 1; k <= fieldCount; ++k)
            st.set(QStringLiteral("d%1").arg(k), fieldValue(it.value().value(k - 1)));
        st.execute();
    }
}

} // namespace

QString CellFailure::text() const
{
    // ncol 0 marks a failure of the row's list formula rather than of a single cell.
    if (ncol == 0)
        return QStringLiteral("Таблица %1, строка %2: %3").arg(tabl).arg(nstr).arg(why);
    return QStringLiteral("Таблица %1, строка %2, графа %3: %4").arg(tabl).arg(nstr).arg(ncol).arg(why);
}

Form47Computation::Form47Computation(db::Database& database, ui::Prompter& prompter)
    : m_database(database), m_prompter(prompter)
{
}

TableComputation Form47Computation::computeTable(int yeary, int upswod, int tabl)
{
    TableComputation result;
    result.tabl = tabl;
    // One write transaction covers reading the layout and conditions, evaluating and storing.
    db::Transaction tr(m_database, db::Transaction::writeParameters());
    tr.setJob(db::job::form47);
    const TableLayout layout = readLayout(tr, yeary, tabl);
    result.idTabl = layout.idTabl;
    // A table with no definition returns with no failures and stored left false.
    if (layout.idTabl == 0)
        return result;
    const QMap<int, Condition> conditions = readConditions(tr, yeary, upswod, tabl);

    control::PrefetchingFigureSource source(tr);
    control::DbTableCatalogue catalogue(tr, yeary);
    const control::SideChecker checker(&catalogue);
    CellRule rule(source, m_prompter);
    rule.setCategories(m_categories);
    rule.setSideChecker(&checker);
    rule.setKnownKeys(readKnownKeys(tr));
    // minCol and maxCol span every catalogue column, not only the first 25, and bound the column
    // ranges of block formulas.
    const int columns = std::min<int>(int(layout.ncols.size()), kMaxFields);
    const int minCol =
        layout.ncols.isEmpty() ? 0 : *std::min_element(layout.ncols.begin(), layout.ncols.end());
    const int maxCol =
        layout.ncols.isEmpty() ? 0 : *std::max_element(layout.ncols.begin(), layout.ncols.end());

    // Rows follow the catalogue order. Conditions for rows absent from the catalogue are ignored,
    // and rows without a condition are not written.
    for (const int nstr : layout.nstrs) {
        const auto found = conditions.constFind(nstr);
        if (found == conditions.constEnd())
            continue;
        const Condition& c = *found;
        QList<std::optional<FixedPoint>> values(columns);
        std::optional<ListFormula> formula;
        try {
            formula = ListFormula::parse(c.uplpu);
            for (const ListFormula::Block& b : formula->blocks())
                if (b.first < minCol || b.last > maxCol)
                    throw FormulaError(QStringLiteral("диапазон граф (%1-%2) вне таблицы (графы %3-%4)")
                                           .arg(b.first)
                                           .arg(b.last)
                                           .arg(minCol)
                                           .arg(maxCol));
        } catch (const FormulaError& e) {
            // A bad formula is reported once, at column 0; the row's rules are then only checked,
            // not evaluated.
            result.failures.append({tabl, nstr, 0, e.why()});
            formula.reset();
        }
        for (int k = 1; k <= columns; ++k) {
            const QString& text = c.rules.value(k - 1);
            if (text.isEmpty())
                continue;
            // Counts every non-empty rule, including those left unevaluated because the row's
            // formula failed.
            ++result.computedCells;
            const int ncol = layout.ncols[k - 1];
            if (!formula) {
                // The row's formula failed (reported once); its rules are still checked.
                if (const auto why = CellRule::problem(text, checker))
                    result.failures.append({tabl, nstr, ncol, *why});
                continue;
            }
            rule.setRuleCode(QStringLiteral("ф.47 т.%1 стр.%2 гр.%3").arg(tabl).arg(nstr).arg(ncol));
            try {
                // A column that no block names gets an empty list, so the cell is its constant
                // alone, or 0 without one.
                values[k - 1] = rule.evaluate(text, formula->keysFor(ncol).value_or(KeyList()), yeary);
            } catch (const FormulaError& e) {
                result.failures.append({tabl, nstr, ncol, e.why()});
            }
        }
        result.rows.insert(nstr, values);
    }
    // Any failure rolls back the whole table, so either every row is stored or none is.
    if (!result.failures.isEmpty()) {
        tr.rollback();
        return result;
    }
    storeRows(tr, yeary, upswod, result, columns);
    tr.commit();
    result.stored = true;
    return result;
}

QList<int> Form47Computation::tablesOfYear(db::Database& database, int year)
{
    QList<int> out;
    db::Transaction tr(database, db::Transaction::readParameters());
    // The layout year is that of the latest table-0 definition at or before year. Tables are then
    // listed for that exact year, table 0 excluded.
    db::Statement layoutYear(tr,
                             QStringLiteral("select yeary from tables where id_tabl = (select max(id_tabl) "
                                            "from tables where yeary <= :y and forma = 47 and tabl = 0)"));
    layoutYear.set(QStringLiteral("y"), year);
    const db::Value y = layoutYear.scalar();
    if (y.isNull())
        return out;
    db::Statement st(tr,
                     QStringLiteral("select tabl from tables where yeary = :y and forma = 47 and tabl <> 0 "
                                    "order by tabl"));
    st.set(QStringLiteral("y"), y.toInt());
    st.execute();
    while (st.next())
        out.append(st.value(0).toInt());
    return out;
}

} // namespace form47
