// The window "Сдача отчетов", reached from the annual tab's tool bar (the year of its selection bar)
// and from the quarterly tab (the year and period of its selection bar). A double click in the
// window opens that institution's table of the form on the annual tab.
#pragma once

class SelectionWiring;

namespace annual {
class AnnualTab;
}
namespace quarterly {
class QuarterlyTab;
}
namespace shell {
class DataModule;
class MainWindow;
} // namespace shell
namespace ui {
class Prompter;
}

namespace granel {

void wireCampaignStatus(annual::AnnualTab& annualTab, quarterly::QuarterlyTab& quarterlyTab,
                        shell::DataModule& dm, ui::Prompter& prompter, shell::MainWindow& form1,
                        SelectionWiring* selection);

} // namespace granel
