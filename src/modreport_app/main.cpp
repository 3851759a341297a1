// Entry point of modreport, the monthly report program: reads otchet.ini beside the executable,
// connects to the report database and shows the one window. When the connection fails, the window
// reports the connection's error on showing and on every run.
#include "modreport/DbReportSource.h"
#include "modreport/ModreportSettings.h"
#include "modreport/widgets/MonthlyReportWindow.h"

#include "db/Database.h"
#include "db/EngineShutdown.h"
#include "db/Error.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/OrderlyRun.h"
#include "ui/widgets/QtPrompter.h"
#include "ui/widgets/QtTranslations.h"

int main(int argc, char** argv)
{
    ui::GuardedApplication app(argc, argv);
    ui::loadQtRussian(app);
    const QString programDir = QCoreApplication::applicationDirPath();
    const auto settings = modreport::ModreportSettings::readFromFolder(programDir);
    ui::QtPrompter prompter(nullptr, QStringLiteral("Формирование отчётных форм"));
    app.setPrompter(&prompter);

    db::Database database;
    QString connectionError;
    try {
        db::ConnectOptions options;
        if (!settings.user.isEmpty())
            options.user = settings.user;
        options.password = settings.password;
        options.role = settings.role;
        options.library = settings.clientLibrary();
        database.attach(settings.databaseName(programDir), options);
    } catch (const db::Error& error) {
        connectionError = error.message();
    }

    modreport::DbReportSource source(database);
    source.setConnectionError(connectionError);
    app.addRecovery([&source] { source.rollback(); });
    modreport::MonthlyReportWindow window(source, prompter, programDir, settings.repPath);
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
