// Entry point of modreport, the monthly report program: reads otchet.ini (beside the executable,
// or in the user's folder for an installed copy), connects to the report database and shows the
// one window. When the connection fails, the window reports the connection's error on showing and
// on every run.
#include "modreport/DbReportSource.h"
#include "modreport/ModreportSettings.h"
#include "modreport/widgets/MonthlyReportWindow.h"

#include "common/ErrorLog.h"
#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "common/UserFolderSetup.h"
#include "common/Version.h"
#include "db/Database.h"
#include "db/EngineShutdown.h"
#include "db/Error.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/OrderlyRun.h"
#include "ui/widgets/QtPrompter.h"
#include "ui/widgets/QtTranslations.h"

#include <memory>

// The version option is handled before any Qt object exists, and the program returns at once.
int main(int argc, char** argv)
{
    if (common::printVersionIfAsked(argc, argv, "modreport"))
        return 0;
    auto dates = std::make_unique<ui::RussianSystemDates>();
    ui::GuardedApplication app(argc, argv);
    dates.reset();
    ui::GuardedApplication::setApplicationVersion(common::programVersion());
    common::ErrorLog::enable(QStringLiteral("modreport"), common::ErrorLog::defaultPath());
    const common::ProgramFolders folders = common::ProgramFolders::ofThisProgram();
    ui::loadQtRussian(app);
    // A folder setup failure does not stop the start. Its text appears only if attaching the
    // database also fails, on its own line before the connection's message.
    const QString setupError = common::prepareUserFolders(folders);
    const QString programDir = QCoreApplication::applicationDirPath();
    const auto settings = modreport::ModreportSettings::read(common::IniFile(folders.otchetIni()));
    ui::QtPrompter prompter(nullptr, QStringLiteral("Формирование отчётных форм"));
    app.setPrompter(&prompter);

    db::Database database;
    QString connectionError;
    try {
        db::ConnectOptions options;
        // An empty user setting keeps the default user from ConnectOptions. The password and role
        // are copied even when they are empty.
        if (!settings.user.isEmpty())
            options.user = settings.user;
        options.password = settings.password;
        options.role = settings.role;
        options.library = settings.clientLibrary();
        database.attach(settings.databaseName(folders.work), options);
    } catch (const db::Error& error) {
        connectionError = setupError.isEmpty() ? error.message() : setupError + u'\n' + error.message();
    }

    // The source receives the connection error text, which stays empty after a successful attach.
    // The window then reports this text whenever it asks the source for data.
    modreport::DbReportSource source(database);
    source.setConnectionError(connectionError);
    // The recovery hook rolls back the source's open work. The source and the window are declared
    // after the database, so they are destroyed before it.
    app.addRecovery([&source] { source.rollback(); });
    modreport::MonthlyReportWindow window(source, prompter, programDir, settings.repPath);
    // The first lambda only shows the window. The second one rolls back, disconnects, and shuts
    // the engine down last, in that order.
    return ui::runOrderly(
        app,
        [&] {
            window.show();
            return true;
        },
        [&] {
            source.rollback();
            database.disconnect();
            db::shutdownEngine();
        });
}
