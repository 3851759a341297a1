// Puts the query tab "Система запросов, Показатели" in place of its placeholder page and connects the
// annual tab's "Демография" button to the demography window.
#pragma once

#include <QString>

class QWidget;
class SelectionWiring;

namespace annual {
class AnnualTab;
}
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

// Call once the user has signed in and the selection is installed.
void wireQueryTab(shell::MainWindow& window, shell::DataModule& dm, shell::Session& session,
                  ui::Prompter& prompter, common::Platform& platform, SelectionWiring* selection);
void wireDemography(annual::AnnualTab& annualTab, shell::DataModule& dm, ui::Prompter& prompter,
                    common::Platform& platform);

// Where appendix 5 and other reports are saved: $GRANEL_REPORTS_DIR, else "ОТЧЕТЫ" in the user's
// documents folder.
QString reportsFolder();

} // namespace granel
