// granelctl load --database PATH --lpu K --year Y [--form F | --all-forms] [--kvartal Q]
// --from FOLDER: loads the exchange archives of FOLDER named for the institution (or its district),
// as the load window does, unpacking them into a temporary "in" folder. The last load folder is
// stored for the signed-in POSIX user. Messages go to standard error; standard output gets one
// summary line whose counts are what the database keeps. Exit code 0 when the load ran to its end
// (registration included) with no failed call, no refused record and no unreadable value, 2 when
// the form is not in the catalogue, 1 otherwise (a refused record, a value stored as 0, a failed
// registration step, nothing found, a load that stopped).
#include "Command.h"
#include "ControlCommandSupport.h"
#include "ExchangeCommandSupport.h"
#include "FormArgument.h"

#include "common/Platform.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "exchange/Loader.h"
#include "ui/Progress.h"

#include <QTemporaryDir>

namespace granelctl {

int runLoad(const QStringList& args, QTextStream& out, QTextStream& err)
{
    auto options = takeExchangeOptions(args, QStringLiteral("load"), QStringLiteral("--from"), err);
    if (!options)
        return UsageOrRefused;
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "load: не удалось создать временную папку\n";
        return Failure;
    }
    options->request.workFolder = work.path();
    options->request.login = common::SystemPlatform().login();
    try {
        db::Database database;
        database.attach(options->database);
        if (options->request.report == exchange::Report::Annual &&
            !resolveFormOption(database, options->request.form, options->request.year, QStringLiteral("load"),
                               err))
            return UsageOrRefused;
        db::Transaction tr(database);
        ui::UnattendedPrompter prompter(&err);
        ui::NullProgress progress;
        const exchange::LoadResult result = exchange::Loader(tr, prompter, progress).run(options->request);
        // One summary of what the database now holds from this run.
        out << "загружено записей: " << result.loaded << " из " << result.selected;
        if (result.stoppedUnsaved)
            out << " (загрузка остановлена: ничего не сохранено)";
        out << ", пропущено (другие формы): " << result.skipped << ", отклонено: " << result.refusedRows
            << ", с ошибкой: " << result.failedCalls
            << ", загружено с нечитаемыми значениями (записаны как 0): " << result.unreadableRecords
            << ", записей регистрации: " << result.registrations << "\n";
        if (result.unknownForm)
            return UsageOrRefused;
        return result.clean() ? Ok : Failure;
    } catch (const db::Error& e) {
        err << "load: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace granelctl
