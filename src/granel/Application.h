// Builds granel's windows in their order, shows the splash while doing so, and signs the user in.
#pragma once

#include "common/Platform.h"
#include "common/ProgramFolders.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "ui/widgets/QtPrompter.h"

#include <memory>

namespace admin {
class AdminTab;
}
namespace annual {
class AnnualTab;
}
namespace quarterly {
class QuarterlyTab;
}
namespace shell {
class MainWindow;
class UserDirectory;
class UsersTab;
class SettingsTab;
} // namespace shell

class Application
{
public:
    explicit Application(const common::ProgramFolders& folders);
    ~Application();

    // Shows the splash, creates the windows and connects; false when the program must end.
    bool start();
    // Closes the windows, releases the user's table locks and closes the databases.
    void endRun() noexcept;

private:
    void buildPages();
    void connectAnnualActions();
    void prepareUserFolders();

    common::ProgramFolders m_folders;
    common::SystemPlatform m_platform;
    shell::Session m_session;
    ui::QtPrompter m_prompter;
    std::unique_ptr<shell::DataModule> m_dm;
    int m_recovery = 0; // the data module's step after an unhandled error
    std::unique_ptr<shell::MainWindow> m_form1;
    std::unique_ptr<shell::UserDirectory> m_users;
    annual::AnnualTab* m_annual = nullptr;
    quarterly::QuarterlyTab* m_quarterlyTab = nullptr;
    admin::AdminTab* m_adminTab = nullptr;
    shell::UsersTab* m_usersTab = nullptr;
    shell::SettingsTab* m_settingsTab = nullptr;
};
