// Computation of form 47 from the formation conditions kept in uslov_formir47 (computeTable).
//
// For a year Y, a variant V (47 or 48, also the consolidation key the figures are stored under) and
// a form-47 table T, every condition row of (Y, V, T) gives the figures of its catalogue row: the
// institution-list formula (uplpu) says which institutions feed which columns, and rule k (uslk) of
// the condition is the k-th data column's rule (columns in catalogue order), evaluated by CellRule
// for every institution of that column's list and summed with the list's signs. A cell whose rule
// is empty is stored empty. Rows without a condition are left as they are.
//
// A cell that cannot be computed (a formula without its closing "%", a column range outside the
// table, an unknown institution key, a rule that is not a rule side or names a form, table, row or
// column the catalogue of the year lacks) is reported with table, row and column; the other cells are still
// computed, but nothing of a table with a failed cell is stored. Each table is stored in a transaction of its
// own.
#pragma once

#include "common/FixedPoint.h"
#include "form47/CellRule.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace db {
class Database;
}
namespace ui {
class Prompter;
}

namespace form47 {

struct CellFailure
{
    int tabl = 0;
    int nstr = 0;
    int ncol = 0; // 0: the row's formula
    QString why;
    // "Таблица 1, строка 2, графа 3: why"
    QString text() const;
};

struct TableComputation
{
    int tabl = 0;
    int idTabl = 0;        // 0: form 47 has no such table in force in that year
    bool stored = false;   // figures written (no failed cell)
    int computedCells = 0; // cells with a rule
    QList<CellFailure> failures;
    // nstr -> the values of the data columns in catalogue order (nothing: no rule)
    QMap<int, QList<std::optional<FixedPoint>>> rows;
};

class Form47Computation
{
public:
    Form47Computation(db::Database& database, ui::Prompter& prompter);

    // Category lists for rules with "(суб)", "(фед)", "(мун)", "(село)".
    void setCategories(const Categories& categories) { m_categories = categories; }

    // computeTable: computes table tabl of form 47 for year yeary and variant upswod and stores
    // it when every cell was computed. Database errors escape as db::Error (nothing stored).
    // Formerly Formir_47_Udf.
    TableComputation computeTable(int yeary, int upswod, int tabl);

    // The table numbers of form 47 in force in year (the radio group of the tab).
    static QList<int> tablesOfYear(db::Database& database, int year);

private:
    db::Database& m_database;
    ui::Prompter& m_prompter;
    Categories m_categories;
};

} // namespace form47
