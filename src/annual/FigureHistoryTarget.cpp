/*
 * Maps an annual-sheet cell, or the whole open table, to a figure-history filter and a readable
 * label, both keyed by the opened table rather than the selection bar. A cell counts only inside
 * the data rows, at or right of the first data column, and under a heading carrying the reporting
 * year. Its figure number is its place among such year columns, counted from the left.
 */
#include "annual/FigureHistoryTarget.h"

#include "annual/AnnualTable.h"
#include "sheet/Sheet.h"

namespace annual {

namespace {

// The column heading row holding the years, as the save reads it.
constexpr int kFirstDataColumn = 5;
const QString kIndicators = QStringLiteral("Показатели");

// Fills the key shared by both targets; only figureHistoryTarget adds a row and a column.
history::HistoryFilter filterOf(const OpenedTable& opened)
{
    history::HistoryFilter f;
    f.figures = history::Figures::Annual;
    f.year = opened.year;
    f.idLpu = opened.idLpu;
    f.idTabl = opened.idTabl;
    return f;
}

QString tableWords(const OpenedTable& opened)
{
    return QStringLiteral("%1, таблица %2, %3 год").arg(opened.form, opened.table).arg(opened.year);
}

} // namespace

std::optional<history::HistoryTarget> figureHistoryTarget(const AnnualTable& table, const sheet::Sheet& s,
                                                          int row, int col)
{
    const OpenedTable& opened = table.opened();
    if (!opened.isOpen() || row < table.firstDataRow() || row > table.lastDataRow() || col < kFirstDataColumn)
        return std::nullopt;
    const int headingRow = table.firstDataRow() - 1;
    const QString year = QString::number(opened.year);
    // The save stores the reporting year's columns, left to right, as data_1, data_2...
    int k = 0;
    // Counts reporting-year columns up to col. With year Y in columns 5 and 7 and another year in
    // column 6, col 7 gives k = 2 and col 6 gives nothing. Meeting the indicators heading in row 1
    // ends the search with nothing.
    for (int c = kFirstDataColumn; c <= col; ++c) {
        if (s.text(1, c).trimmed() == kIndicators)
            return std::nullopt;
        if (s.text(headingRow, c).trimmed() == year) {
            ++k;
            if (c == col)
                break;
        } else if (c == col) {
            return std::nullopt;
        }
    }
    if (k < 1 || k > 25)
        return std::nullopt;
    history::HistoryTarget target{filterOf(opened), {}};
    target.filter.nstr = int(s.value(row, 3).number);
    target.filter.column = k;
    target.what = tableWords(opened) + QStringLiteral(": строка ") + s.text(row, 3).trimmed() +
                  QStringLiteral(", графа ") + s.text(headingRow - 1, col).trimmed();
    return target;
}

std::optional<history::HistoryTarget> tableHistoryTarget(const AnnualTable& table)
{
    const OpenedTable& opened = table.opened();
    if (!opened.isOpen())
        return std::nullopt;
    return history::HistoryTarget{filterOf(opened), tableWords(opened)};
}

} // namespace annual
