// Entry point of modreport, the monthly report program: reads otchet.ini beside the executable,
// connects to the report database and shows the one window.
#include "modreport/DbReportSource.h"
#include "modreport/ModreportSettings.h"
#include "modreport/widgets/MonthlyReportWindow.h"

#include "db/Database.h"
#include "db/Error.h"
#include "ui/widgets/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString programDir = QCoreApplication::applicationDirPath();
    const auto settings = modreport::ModreportSettings::readFromFolder(programDir);
    ui::QtPrompter prompter(nullptr, QStringLiteral("Формирование отчётных форм"));

    db::Database database;
    try {
        db::ConnectOptions options;
        if (!settings.user.isEmpty())
            options.user = settings.user;
        options.password = settings.password;
        options.role = settings.role;
        options.library = settings.clientLibrary();
        database.attach(settings.databaseName(programDir), options);
    } catch (const db::Error& error) {
        prompter.message(error.message(), QStringLiteral("Ошибка"), ui::MessageKind::Error);
    }

    modreport::DbReportSource source(database);
    modreport::MonthlyReportWindow window(source, prompter, programDir, settings.repPath);
    window.show();
    const int code = app.exec();
    database.disconnect();
    return code;
}
