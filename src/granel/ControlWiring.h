// Connects the annual tab's "Контроль" button to the control dialog, the control runs and the
// control sheet window. When the annual tab offers the error-correction host (and its "abcNext" and
// "abcExit" actions), the error-correction mode is connected too.
#pragma once

class QWidget;

namespace annual {
class AnnualTab;
}
namespace shell {
class DataModule;
struct Session;
} // namespace shell
namespace ui {
class Prompter;
}

namespace ControlWiring {

void connectAnnualTab(annual::AnnualTab* tab, shell::DataModule& dm, shell::Session& session,
                      ui::Prompter& prompter);

} // namespace ControlWiring
