// Puts the quarterly tab to work once the user has signed in: its database, selection and rights,
// control of the open table (kind "kvartal", with its own control sheet window and the
// error-correction mode), and the quarterly load and unload windows.
#pragma once

class ExchangeWiring;
class SelectionWiring;

namespace common {
class Platform;
}
namespace quarterly {
class QuarterlyTab;
}
namespace shell {
class DataModule;
struct Session;
} // namespace shell
namespace ui {
class Prompter;
}

namespace granel {

void wireQuarterlyTab(quarterly::QuarterlyTab& tab, shell::DataModule& dm, shell::Session& session,
                      ui::Prompter& prompter, common::Platform& platform, SelectionWiring* selection);

} // namespace granel
