// Which figures of the journal a cell of the annual sheet (or the whole open table) stands for:
// the reporting year's columns of the data rows are figures data_1, data_2... in their order.
#pragma once

#include "history/FigureHistory.h"

#include <optional>

namespace sheet {
class Sheet;
}

namespace annual {

class AnnualTable;

// The figure under the cell, or nothing when the cell holds none of the reporting year's figures
// or no table is open.
std::optional<history::HistoryTarget> figureHistoryTarget(const AnnualTable& table, const sheet::Sheet& sheet,
                                                          int row, int col);
// Every figure of the open table; nothing when none is open.
std::optional<history::HistoryTarget> tableHistoryTarget(const AnnualTable& table);

} // namespace annual
