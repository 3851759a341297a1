// Entry point of granel: the message loop around the application's windows, ended in order (see
// ui::runOrderly) whether the person closed the window or a termination signal arrived.
#include "Application.h"

#include "common/ErrorLog.h"
#include "common/ProgramFolders.h"
#include "common/Version.h"
#include "db/EngineShutdown.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/OrderlyRun.h"
#include "ui/widgets/QtTranslations.h"

#include <memory>

int main(int argc, char** argv)
{
    if (common::printVersionIfAsked(argc, argv, "granel"))
        return 0;
    auto dates = std::make_unique<ui::RussianSystemDates>();
    ui::GuardedApplication app(argc, argv);
    dates.reset();
    ui::GuardedApplication::setApplicationName(QStringLiteral("granel"));
    // No display name: the desktop would append it to every title, and the main window's caption
    // already begins with the program's name.
    ui::GuardedApplication::setApplicationVersion(common::programVersion());
    common::ErrorLog::enable(QStringLiteral("granel"), common::ErrorLog::defaultPath());
    const common::ProgramFolders folders = common::ProgramFolders::ofThisProgram();
    ui::loadQtRussian(app);
    Application application(folders);
    return ui::runOrderly(
        app, [&] { return application.start(); },
        [&] {
            application.endRun();
            db::shutdownEngine();
        });
}
