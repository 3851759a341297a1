// Puts the tab "Форма 47" in place of its placeholder page.
#pragma once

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

// Call once the user has signed in.
void wireForm47Tab(shell::MainWindow& window, shell::DataModule& dm, shell::Session& session,
                   ui::Prompter& prompter, common::Platform& platform);

} // namespace granel
