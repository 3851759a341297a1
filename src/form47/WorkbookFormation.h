// Formation of form 47 from the conditions workbook ("Сформировать"). The last worksheet holds the
// institution categories; every other worksheet is named after a form-47 table and lays out its
// rows and columns in one of two ways:
//   by rows     a cell "Условия" at (R, P): row R holds each value column's default rule, column P
//               of each data row its institution code list (a "\" in it sets the row to zero after
//               computing);
//   by columns  a cell "Учреждения" at (R, P): row R holds each value column's code list; an
//               optional cell "Графы" marks the row H whose texts replace the letter x in that
//               column's rules; column P of each data row holds the row's default rule.
// Column P+2 holds the row code (dots ignored), columns P+3 on the values 1 to 25; "X"/"Х" cells
// are not computed. A row whose column P holds "=" is a calculated row: its formula adds and
// subtracts other rows (codes, ranges a:b, brackets) column by column. Values are computed by
// CellRule, written back into the workbook and stored as the figures of consolidation 47 or 48.
#pragma once

#include "common/FixedPoint.h"
#include "form47/CellRule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Database;
}
namespace sheet {
class Sheet;
class Workbook;
} // namespace sheet
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace form47 {

struct FormationResult
{
    QStringList notFound; // tables without a worksheet
    QStringList formed;   // tables computed and stored
    QStringList errors;   // "message (table,row); " items
    QString label;        // the group's result label
};

class WorkbookFormation
{
public:
    WorkbookFormation(db::Database& database, ui::Prompter& prompter, ui::Progress& progress);

    // Forms the tables of year for variant (47 or 48) from book, writing the computed values into
    // it. Database errors while storing a table are shown and stop only that table.
    FormationResult form(sheet::Workbook& book, int year, int variant, const QList<int>& tables);

    // The four category lists of the last worksheet.
    static Categories categoriesOf(const sheet::Sheet& last);

    // The value of a calculated row's formula in one value column: value(code) gives a row's value
    // and whether the row exists; rowsBetween(a, b) the codes of the rows from a to b in sheet
    // order. Throws FormulaError with "Недопустимая строка - '...'" or "Неопознанный оператор -
    // '...'".
    static FixedPoint calculatedRow(const QString& formula,
                                    const std::function<std::optional<FixedPoint>(int)>& value,
                                    const std::function<QList<int>(int, int)>& rowsBetween);

private:
    struct Grid;
    struct TableRun;
    void formTable(sheet::Sheet& s, int year, int variant, int tabl, const Categories& categories,
                   FormationResult& result);
    void store(const Grid& grid, int year, int variant, int tabl, FormationResult& result);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
};

} // namespace form47
