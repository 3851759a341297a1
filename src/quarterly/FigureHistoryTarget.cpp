/*
 * Turns a place in the quarterly sheet into a filter on the figure journal: quarterly figures of
 * one year, quarter, institution and table, plus a readable description. targetOf fills the parts
 * both entry points share. figureHistoryTarget narrows the filter to one row and column by reading
 * the sheet's period heading in row 1, the row number in column 2 and the column number in row 3.
 * tableHistoryTarget keeps the whole table for the open table's chosen quarter.
 */
#include "quarterly/FigureHistoryTarget.h"

#include "quarterly/QuarterlyTable.h"
#include "sheet/Sheet.h"

namespace quarterly {

namespace {

history::HistoryTarget targetOf(const OpenTable& t, int year, int quarter, int idTabl)
{
    history::HistoryTarget target;
    target.filter.figures = history::Figures::Quarterly;
    target.filter.year = year;
    target.filter.quarter = quarter;
    target.filter.idLpu = t.idLpu;
    target.filter.idTabl = idTabl;
    target.what = QStringLiteral("%1, %2 квартал %3 года").arg(t.tableName).arg(quarter).arg(year);
    return target;
}

} // namespace

std::optional<history::HistoryTarget> figureHistoryTarget(const QuarterlyTable& table, const sheet::Sheet& s,
                                                          int row, int col)
{
    const OpenTable& t = table.table();
    // There is nothing to show without a table key, for a cumulative period, or when there are no
    // period columns.
    if (t.idTabl == 0 || !t.isQuarter() || t.periods <= 0)
        return std::nullopt;
    // r and g are offsets from the first data cell; anything outside the grid is refused.
    const int r = row - QuarterlyTable::sheetRow(0);
    const int g = col - QuarterlyTable::sheetCol(0);
    if (r < 0 || r >= t.rows || g < 0 || g >= t.periods * t.dataColumns)
        return std::nullopt;
    // The columns of one data column are the four quarters side by side; the heading says which,
    // and "1 кв." the previous year's first quarter.
    const QString caption = s.text(1, col);
    int year = t.year;
    int idTabl = t.idTabl;
    int quarter = 0;
    if (caption.contains(QStringLiteral("1 кв."))) {
        year = t.year - 1;
        quarter = 1;
        idTabl = t.prevIdTabl;
    } else if (caption.contains(QStringLiteral("квартал"))) {
        // A heading such as "3 квартал" gives its first character, 3. Any other heading leaves
        // quarter at 0, which is refused below.
        quarter = caption.trimmed().left(1).toInt();
    }
    // The previous year's column has key 0 when no comparison table was found, so it has no
    // journal.
    if (quarter < 1 || quarter > 4 || idTabl == 0)
        return std::nullopt;
    history::HistoryTarget target = targetOf(t, year, quarter, idTabl);
    // The row number is read from column 2. The data column follows from g / periods + 1: with 4
    // periods, g = 9 is column 3.
    target.filter.nstr = int(s.value(row, 2).number);
    target.filter.column = g / t.periods + 1;
    target.what += QStringLiteral(": строка ") + s.text(row, 2).trimmed() + QStringLiteral(", графа ") +
                   s.text(3, col).trimmed();
    return target;
}

std::optional<history::HistoryTarget> tableHistoryTarget(const QuarterlyTable& table)
{
    const OpenTable& t = table.table();
    if (t.idTabl == 0 || !t.isQuarter())
        return std::nullopt;
    return targetOf(t, t.year, t.period, t.idTabl);
}

} // namespace quarterly
