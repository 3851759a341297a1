// Which figures of the journal a cell of the quarterly sheet (or the whole open table) stands for.
#pragma once

#include "history/FigureHistory.h"

#include <optional>

namespace sheet {
class Sheet;
}

namespace quarterly {

class QuarterlyTable;

// The figure under the cell: its quarter (the previous year's first quarter for the column that
// shows it), row and column; nothing outside the data cells, for the cumulative periods (computed,
// not stored) or when no table is open.
std::optional<history::HistoryTarget> figureHistoryTarget(const QuarterlyTable& table,
                                                          const sheet::Sheet& sheet, int row, int col);
// Every figure of the open table in the chosen quarter; nothing when none is open or the period is
// a cumulative one.
std::optional<history::HistoryTarget> tableHistoryTarget(const QuarterlyTable& table);

} // namespace quarterly
