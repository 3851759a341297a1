// A stand-in for granel at the moments a termination signal may find it, run by TerminationTest as
// its own process: the data module of the given program folder connects as granel's does, then
//   dialog  a modal dialog is open (as at sign-in),
//   table   a table is open: its annual lock is taken through `reg` in the shared transaction,
//   load    a table is open and an exchange load of FOLDER runs, its progress repainting,
// and the run ends through ui::runOrderly exactly as granel's main ends it. "ready" on standard
// output says the moment has come (for a load: it has started).
//
//   termination_probe MODE PROGRAM_FOLDER [YEAR LPU TABLE_KEY [ARCHIVE_FOLDER LOAD_KEY]]
#include "common/Platform.h"
#include "db/EngineShutdown.h"
#include "db/Procedure.h"
#include "db/Transaction.h"
#include "exchange/Loader.h"
#include "shell/DataModule.h"
#include "ui/UnattendedPrompter.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/OrderlyRun.h"
#include "ui/widgets/WidgetProgress.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

const QString kHolder = QStringLiteral("Проба Завершения");

void sayReady()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

bool takeLock(shell::DataModule& dm, const QStringList& args)
{
    db::Procedure reg(dm.sharedTransaction(), QStringLiteral("reg"),
                      {QStringLiteral("yeary"), QStringLiteral("id_lpu"), QStringLiteral("id_tabl"),
                       QStringLiteral("name")});
    reg.set(QStringLiteral("yeary"), args.value(3).toInt());
    reg.set(QStringLiteral("id_lpu"), args.value(4).toInt());
    reg.set(QStringLiteral("id_tabl"), args.value(5).toInt());
    reg.set(QStringLiteral("name"), kHolder);
    reg.execute();
    dm.commitShared();
    return reg.value(QStringLiteral("flag")).toInt() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    common::SystemPlatform platform;
    shell::DataModule dm(platform, args.value(2));
    QTextStream err(stderr);
    ui::UnattendedPrompter prompter(&err);
    QDialog dialog;
    QTemporaryDir work;

    return ui::runOrderly(
        app,
        [&] {
            if (!dm.connectFromSettings(prompter))
                return false;
            if (mode == QLatin1String("dialog")) {
                QTimer::singleShot(0, [] { sayReady(); });
                dialog.exec();
                return true;
            }
            if (!takeLock(dm, args))
                return false;
            if (mode == QLatin1String("load")) {
                exchange::ExchangeRequest request;
                request.year = args.value(3).toInt();
                request.institutionKey = args.value(7).toInt();
                request.allForms = true;
                request.workFolder = work.path();
                request.folder = args.value(6);
                request.login = platform.login();
                ui::WidgetProgress progress(nullptr, nullptr);
                sayReady();
                exchange::Loader(dm.sharedTransaction(), prompter, progress).run(request);
                return true;
            }
            sayReady();
            return true;
        },
        [&] {
            dm.endRun(kHolder);
            db::shutdownEngine();
        });
}
