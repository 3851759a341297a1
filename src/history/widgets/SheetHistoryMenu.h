// The sheet's context menu of the annual and quarterly tables: "История значения" shows the
// changes of the figure under the cursor, "История значений таблицы" those of the whole table.
#pragma once

#include "history/FigureHistory.h"

#include <functional>
#include <optional>

namespace db {
class Database;
}
namespace sheet {
class SheetView;
}

namespace history {

struct SheetHistorySources
{
    // The figure of a cell (row, col), nothing when the cell holds none.
    std::function<std::optional<HistoryTarget>(int row, int col)> cell;
    // The open table, nothing when none is open.
    std::function<std::optional<HistoryTarget>()> table;
    // The database to read, nullptr while not connected.
    std::function<db::Database*()> database;
};

// Gives the view its context menu. The menu's actions are named "historyOfFigure" and
// "historyOfTable"; an action is disabled when its source gives nothing.
void installSheetHistoryMenu(sheet::SheetView* view, SheetHistorySources sources);

} // namespace history
