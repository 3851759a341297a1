// Sum formulas of the annual sheet from the formula rules of a form (rules of kind 911): a row sum
// puts into a total row the sum of listed rows, column by column; a column sum puts into a total
// column the sum of listed columns, row by row. The formula cells are locked and grey.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace sheet {
class Sheet;
}

namespace annual {

// Where the data of an opened table stand: data row number -> sheet row, data column number ->
// sheet column of its reporting-year sub-column.
struct SheetGrid
{
    QMap<int, int> rowOf;
    QMap<int, int> colOf;
};

// One rule "leftusl = rightusl". The side holding "+" sums, the other is the target; prefix is
// "form,table," (both sides start with it). Returns the number of cells that received a formula;
// a rule that cannot be read places nothing.
int placeFormulaRule(sheet::Sheet& sheet, const SheetGrid& grid, const QString& prefix,
                     const QString& leftusl, const QString& rightusl);

// "5+6+7" -> 5, 6, 7; "1:3" -> 1, 2, 3; "4" -> 4. Empty when a part is not a whole number.
QList<int> numberList(const QString& text);

} // namespace annual
