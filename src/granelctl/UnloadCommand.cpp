// granelctl unload --database PATH --lpu K --year Y [--form F | --all-forms] [--kvartal Q]
// --to FOLDER: writes the exchange archive of the institution (or its district) into FOLDER, as the
// unload window does. The two tables are written into a temporary "out" folder first. Messages go
// to standard error; exit code 0 when the archive (or the copied tables) is in FOLDER, which is made
// when missing.
#include "Command.h"
#include "ControlCommandSupport.h"
#include "ExchangeCommandSupport.h"
#include "FormArgument.h"

#include "db/Database.h"
#include "db/Error.h"
#include "exchange/Unloader.h"
#include "ui/Progress.h"

#include <QDir>
#include <QTemporaryDir>

namespace granelctl {

int runUnload(const QStringList& args, QTextStream& out, QTextStream& err)
{
    auto options = takeExchangeOptions(args, QStringLiteral("unload"), QStringLiteral("--to"), err);
    if (!options)
        return UsageOrRefused;
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "unload: не удалось создать временную папку\n";
        return Failure;
    }
    options->request.workFolder = work.path();
    // A folder that does not exist yet is made, as document does with --out.
    if (!QDir().mkpath(options->request.folder)) {
        err << "unload: не удалось создать папку " << QDir::toNativeSeparators(options->request.folder)
            << "\n";
        return Failure;
    }
    try {
        db::Database database;
        database.attach(options->database);
        if (options->request.report == exchange::Report::Annual &&
            !resolveFormOption(database, options->request.form, options->request.year,
                               QStringLiteral("unload"), err))
            return UsageOrRefused;
        ui::UnattendedPrompter prompter(&err);
        ui::NullProgress progress;
        const exchange::UnloadResult result =
            exchange::Unloader(database, prompter, progress).run(options->request);
        if (!result.done)
            return Failure;
        out << (result.archivePath.isEmpty() ? options->request.folder : result.archivePath) << "\n"
            << "строк данных: " << result.figureRows << ", записей регистрации: " << result.registrationRows
            << "\n";
        return Ok;
    } catch (const db::Error& e) {
        err << "unload: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace granelctl
