// Puts the tab "Форма 47" in place of its placeholder page, and the page "Выгрузка в медстат /
// Формирование 47" in place of its placeholder on the administration tab.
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
// Call once the user has signed in; the page is shown to the administrators' access group only.
void wireMedstatPage(shell::MainWindow& window, shell::DataModule& dm, shell::Session& session,
                     ui::Prompter& prompter, common::Platform& platform);

} // namespace granel
