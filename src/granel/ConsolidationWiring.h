// Connects the consolidation windows to the program: the annual tab's "Пересчет сводов" button
// opens the dialog "Пересчёт сводов" (progress in the tab's gauge and memo), a double click on a
// consolidation's figure in the annual sheet opens "Состав свода", and the help tab "Справка" is
// added to the main window.
#pragma once

#include <functional>

namespace annual {
class AnnualTab;
class AnnualTable;
} // namespace annual
namespace catalog {
class YearSelection;
}
namespace common {
class Platform;
}
namespace shell {
class DataModule;
class MainWindow;
} // namespace shell
namespace ui {
class Prompter;
}

namespace granel {

void wireConsolidations(annual::AnnualTab& tab, shell::DataModule& dm, common::Platform& platform,
                        ui::Prompter& prompter, shell::MainWindow& form1);

// A double click on cell (row, col) of the annual sheet: the contributors of the figure when the
// open table is a consolidation's and the column is a reporting-year column; nothing otherwise.
// "Открыть МУ" selects the member's district and institution and calls openTable.
void showConsolidatedFigure(annual::AnnualTab& tab, const annual::AnnualTable& table,
                            catalog::YearSelection& selection, shell::DataModule& dm,
                            common::Platform& platform, ui::Prompter& prompter, int row, int col,
                            const std::function<bool()>& openTable);

} // namespace granel
