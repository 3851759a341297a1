// Connects the buttons, keys and sheet of the annual tab to the annual table logic: open, save,
// close, delete, one or both years, the sum of the selection, the form description, the
// unsaved-figures question when the main window closes.
#pragma once

class QObject;

namespace annual {
class AnnualTab;
class AnnualTable;
} // namespace annual
namespace common {
class Platform;
}
namespace shell {
class DataModule;
class MainWindow;
struct Session;
} // namespace shell
namespace ui {
class Prompter;
}

namespace granel {

// The wiring lives as long as the tab (it is a child object of it).
void wireAnnualTab(annual::AnnualTab& tab, shell::DataModule& dm, shell::Session& session,
                   ui::Prompter& prompter, common::Platform& platform, shell::MainWindow& form1);

// The annual table object of a wired tab (null before its first opening or for another object).
annual::AnnualTable* annualTableOf(QObject* tab);

} // namespace granel
