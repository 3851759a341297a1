/*
 * Builds the main window and its pages, connects the data module, signs the user in and then wires
 * the tabs, in an order that the calls depend on. start() prepares the user folders and creates
 * the data module before the main window, because the window takes it by reference. It then builds
 * the pages, which also wires the annual tab, and connects to the database from the settings. Only
 * after a successful sign-in does it install the selection wiring that the later tab wirings look
 * up. endRun() destroys the windows before the data module ends its run; the tab pointers it
 * clears do not own anything.
 */
#include "Application.h"

#include "AdminWiring.h"
#include "AnnualWiring.h"
#include "CampaignWiring.h"
#include "ControlWiring.h"
#include "DocumentsWiring.h"
#include "ExchangeWiring.h"
#include "Form47Wiring.h"
#include "QuarterlyWiring.h"
#include "QueryWiring.h"
#include "SelectionWiring.h"
#include "admin/widgets/AdminTab.h"
#include "annual/widgets/AnnualTab.h"
#include "common/NastrIni.h"
#include "common/UserFolderSetup.h"
#include "quarterly/widgets/QuarterlyTab.h"
#include "shell/UserDirectory.h"
#include "shell/widgets/AboutDialog.h"
#include "shell/widgets/HelpWindow.h"
#include "shell/widgets/MainWindow.h"
#include "shell/widgets/PasswordDialog.h"
#include "shell/widgets/SettingsTab.h"
#include "shell/widgets/SplashWindow.h"
#include "shell/widgets/UsersTab.h"
#include "ui/widgets/GuardedApplication.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A tab whose work is not in this version yet says so plainly.
QWidget* pendingPage(const QString& objectName)
{
    auto* page = new QWidget;
    // The object name passed in, such as TSQuery or TS47 below, becomes the placeholder page's
    // name.
    page->setObjectName(objectName);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Раздел будет доступен в следующей версии программы."), page);
    label->setAlignment(Qt::AlignCenter);
    // The label is disabled so the text appears greyed out.
    label->setEnabled(false);
    layout->addWidget(label);
    return page;
}

} // namespace

Application::Application(const common::ProgramFolders& folders) : m_folders(folders), m_prompter(nullptr) {}

Application::~Application()
{
    // Removes the rollback step registered in start(); m_recovery stays 0 if none was registered.
    if (auto* app = ui::GuardedApplication::guarded())
        app->removeRecovery(m_recovery);
}

bool Application::start()
{
    shell::SplashWindow splash;
    splash.show();
    // The splash advances in steps of 1, 1, 2, 1, 1 and 4 during the start, ten steps in all.
    splash.step(1);

    // Runs before anything reads otchet.ini, nastr.ini or the database from the user's folders.
    prepareUserFolders();
    const QString programDir = m_folders.work;
    m_session.programDir = programDir;
    // Created before the main window and the pages, which take it by reference.
    m_dm = std::make_unique<shell::DataModule>(m_platform, m_folders);
    // An error no window handled: the shared transaction is rolled back before the error box.
    if (auto* app = ui::GuardedApplication::guarded()) {
        app->setPrompter(&m_prompter);
        // The handle is kept so that the destructor can remove the step again.
        m_recovery = app->addRecovery([this] { m_dm->rollbackShared(); });
    }
    m_form1 = std::make_unique<shell::MainWindow>(*m_dm, m_session, m_platform, m_prompter);
    // This also wires the annual tab's actions, before any database connection has been made.
    buildPages();
    splash.step(1); // the remaining windows of the start
    // A failed connection does not stop the start; later steps check connected() instead.
    m_dm->connectFromSettings(m_prompter);
    splash.step(2);
    const common::NastrIni nastr = common::NastrIni::read(m_dm->nastrIniPath(), programDir);
    // The base path stays empty when no connection was made.
    m_settingsTab->setSettings({nastr.controlSheetsDir, nastr.formsDir, m_dm->titleTemplatesDir(),
                                m_dm->connected() ? m_dm->basePathSetting() : QString()});
    splash.step(1);
    splash.step(1);
    m_form1->setUpWindow();
    splash.step(4);
    splash.hide();

    m_form1->show();
    shell::PasswordDialog passwordDialog(m_form1.get());
    // If startSession fails, start() returns false and none of the wirings below are installed.
    if (!m_form1->startSession(passwordDialog))
        return false;
    // Without a connection, the users tab is not filled and the status panel shows no database
    // name.
    if (m_dm->connected()) {
        m_usersTab->fill(m_session.login);
        m_form1->setStatusPanel(1, QStringLiteral("База данных: ") + m_dm->databaseName());
    }
    // Installed only after sign-in; each wiring below looks it up through
    // SelectionWiring::find(m_annual).
    SelectionWiring::install(*m_dm, m_session, m_platform, m_prompter, m_annual, m_usersTab);
    // The document buttons of the annual tab and, once it is there, of the quarterly tab ("TS2").
    DocumentsWiring::install(m_annual, *m_dm, m_session, m_platform, m_prompter)
        ->connectQuarterlyTab(m_form1->findChild<QWidget*>(QStringLiteral("TS2")));
    granel::wireQuarterlyTab(*m_quarterlyTab, *m_dm, m_session, m_prompter, m_platform,
                             SelectionWiring::find(m_annual));
    granel::wireCampaignStatus(*m_annual, *m_quarterlyTab, *m_dm, m_prompter, *m_form1,
                               SelectionWiring::find(m_annual));
    granel::wireQueryTab(*m_form1, *m_dm, m_session, m_prompter, m_platform, SelectionWiring::find(m_annual));
    granel::wireForm47Tab(*m_form1, *m_dm, m_session, m_prompter, m_platform);
    granel::wireAdminTab(*m_adminTab, *m_dm, m_session, m_prompter, m_platform, *m_annual, *m_settingsTab,
                         m_form1.get());
    granel::wireMedstatPage(*m_form1, *m_dm, m_session, m_prompter, m_platform);
    return true;
}

void Application::endRun() noexcept
{
    // There is nothing to end when start() never created the data module.
    if (!m_dm)
        return;
    // The windows go first, while the database is open: some close what they hold on it.
    m_form1.reset();
    // The user directory is built on the report database, so it is released before the data module
    // ends too.
    m_users.reset();
    // These pointers do not own anything; they are cleared so nothing uses them after the main
    // window is gone.
    m_annual = nullptr;
    m_quarterlyTab = nullptr;
    m_adminTab = nullptr;
    m_usersTab = nullptr;
    m_settingsTab = nullptr;
    // Runs last, after every window is gone.
    m_dm->endRun(m_session.fio);
}

void Application::buildPages()
{
    // Pages are added in tab order: annual, quarterly, two placeholders, administration, settings,
    // users; connectAnnualActions then appends the help page "Справка".
    m_annual = new annual::AnnualTab;
    m_form1->addPage(m_annual, QStringLiteral("Годовой отчет"));
    // Kept by pointer: the tab class has no meta-object of its own, so findChild cannot tell it apart.
    m_quarterlyTab = new quarterly::QuarterlyTab;
    m_form1->addPage(m_quarterlyTab, QStringLiteral("Квартальный отчет"));
    m_form1->addPage(pendingPage(QStringLiteral("TSQuery")), QStringLiteral("Система запросов, Показатели"));
    m_form1->addPage(pendingPage(QStringLiteral("TS47")), QStringLiteral("Форма 47"));

    m_adminTab = new admin::AdminTab;
    m_form1->addPage(m_adminTab, QStringLiteral("Администрирование"));

    // The settings tab reads its values from the nastr.ini and otchet.ini paths of the folders.
    m_settingsTab = new shell::SettingsTab(m_folders.nastrIni(), m_folders.otchetIni());
    QAction* about = m_settingsTab->toolBar()->addAction(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("ToolButtonAbout"));
    QObject::connect(about, &QAction::triggered, m_settingsTab, [this] {
        // The dialog reads the report database when it is opened, not when the action is built.
        shell::AboutDialog dialog(m_dm->reportDatabase(), m_platform, m_form1.get());
        dialog.exec();
    });
    m_form1->addPage(m_settingsTab, QStringLiteral("Паспорт, Настройки"));

    // Takes the report database before start() has connected it.
    m_users = std::make_unique<shell::UserDirectory>(m_dm->reportDatabase(), m_prompter);
    m_usersTab = new shell::UsersTab(*m_users);
    m_form1->addPage(m_usersTab, QStringLiteral("Управление пользователями"));
    // Runs after every page has been added.
    connectAnnualActions();
}

void Application::connectAnnualActions()
{
    granel::wireAnnualTab(*m_annual, *m_dm, m_session, m_prompter, m_platform, *m_form1);
    ControlWiring::connectAnnualTab(m_annual, *m_dm, m_session, m_prompter);
    ExchangeWiring::connectAnnualTab(m_annual, *m_dm, m_session, m_platform, m_prompter);
    granel::wireDemography(*m_annual, *m_dm, m_prompter, m_platform);
    // The help button shows the user guide beside the program in the help window.
    QObject::connect(m_annual->action(QStringLiteral("ToolButton60")), &QAction::triggered, m_annual, [this] {
        // The guide path is built from the program folder, not from the work folder that start()
        // put into the session.
        const QString guide = QDir(m_folders.program).filePath(QStringLiteral("help/index.html"));
        shell::HelpWindow::showGuide(guide, m_prompter, m_form1.get());
    });
    // The monthly report program is started from beside this executable.
    QObject::connect(m_annual->action(QStringLiteral("ToolButton61")), &QAction::triggered, m_annual, [this] {
        const QString program = QDir(m_folders.program).filePath(QStringLiteral("modreport"));
        // A missing file and a failed start both give the same warning.
        if (!QFileInfo::exists(program) || !m_platform.startProgram(program, {}))
            m_prompter.message(QStringLiteral("Не найдена программа ") + program, {},
                               ui::MessageKind::Warning);
    });
}

// An installed copy keeps otchet.ini, nastr.ini and the demo database in the user's folders,
// filled from the shipped defaults on the first start.
void Application::prepareUserFolders()
{
    const QString error = common::prepareUserFolders(m_folders);
    // The error is shown, but the start carries on.
    if (!error.isEmpty())
        m_prompter.message(error, {}, ui::MessageKind::Error);
}
