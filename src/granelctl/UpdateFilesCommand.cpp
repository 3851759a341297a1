// granelctl update-files: the update files of the administration tab without a display.
//   make --database PATH --year Y [--quarterly] [--forms 30,12] [--what LIST] --out DIR
//       --forms: numbers or short names of annual forms (a form the catalogue does not know: exit 2).
//       LIST: rules,rows,columns,lpu,tables,demography,form47,districts (default rules); "rules" are
//       the in-form rules, "rules-interform" and "rules-interyear" the other two kinds.
//   apply --database PATH DIR [--yes]
//       applies the files of DIR as "Обновление для годового" does; without --yes every question is
//       answered Cancel, so nothing changes and the files are only listed.
//   dump-all --database PATH --out DIR
//       the complete copy of rules, rows, columns and tables.
// Messages go to standard error; the exit code is 0 when everything asked for was done.
#include "Command.h"
#include "ControlCommandSupport.h"
#include "FormArgument.h"

#include "admin/AnnualUpdateKinds.h"
#include "admin/UpdateFileMaker.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QDir>

namespace granelctl {

namespace {

// Printed whenever the arguments do not fit; make also prints it after naming an unknown --what
// part.
const QString usage = QStringLiteral(
    "Использование: granelctl update-files make --database PATH --year Y [--quarterly] [--forms 30,12] "
    "[--what rules,rules-interform,rules-interyear,rows,columns,lpu,tables,demography,form47,districts] "
    "--out DIR\n"
    "       granelctl update-files apply --database PATH DIR [--yes]\n"
    "       granelctl update-files dump-all --database PATH --out DIR\n");

// Each option is taken out of args before the check below, so anything left over afterwards, such
// as a stray word or a misspelled option, counts as a usage error with exit UsageOrRefused.
int make(QStringList args, QTextStream& out, QTextStream& err)
{
    const auto database = takeOption(args, QStringLiteral("--database"));
    const auto year = takeOption(args, QStringLiteral("--year"));
    const auto forms = takeOption(args, QStringLiteral("--forms"));
    const auto what = takeOption(args, QStringLiteral("--what"));
    const auto folder = takeOption(args, QStringLiteral("--out"));
    admin::UpdateRequest request;
    request.quarterly = takeFlag(args, QStringLiteral("--quarterly"));
    bool yearOk = false;
    // yearOk stays false both when --year is missing and when it is not a number, so either case
    // ends in the usage text.
    request.year = year ? year->toInt(&yearOk) : 0;
    if (!args.isEmpty() || !database || database->isEmpty() || !yearOk || !folder || folder->isEmpty()) {
        err << usage;
        return UsageOrRefused;
    }
    request.forms = forms.value_or(QString());
    // inForm is cleared here so that in-form rules are made only when "rules" is in the list.
    // Without --what the list is just "rules", which sets it again; with --what rows it stays
    // false.
    request.inForm = false;
    const QStringList items =
        what.value_or(QStringLiteral("rules")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QString w = item.trimmed();
        // Each known word points at the request flag it switches on, and an unknown word gives
        // nullptr. A repeated word sets the same flag twice. Empty items such as the middle of
        // "rules,,rows" are already dropped by SkipEmptyParts.
        bool* flag = w == "rules"             ? &request.inForm
                     : w == "rules-interform" ? &request.interForm
                     : w == "rules-interyear" ? &request.interYear
                     : w == "rows"            ? &request.rows
                     : w == "columns"         ? &request.columns
                     : w == "lpu"             ? &request.institutions
                     : w == "tables"          ? &request.tables
                     : w == "demography"      ? &request.demography
                     : w == "form47"          ? &request.form47
                     : w == "districts"       ? &request.districts
                                              : nullptr;
        if (!flag) {
            err << "update-files: неизвестная часть \"" << w << "\"\n" << usage;
            return UsageOrRefused;
        }
        *flag = true;
    }
    try {
        db::Database db;
        db.attach(*database);
        // Only annual forms are resolved against the catalogue of the year: numbers and short
        // names become plain numbers joined by commas. With --quarterly the --forms text reaches
        // the maker unchanged.
        if (!request.quarterly && !request.forms.trimmed().isEmpty()) {
            const auto named =
                readFormsOption(db, request.forms, request.year, QStringLiteral("update-files"), err);
            // readFormsOption has already written its own message to err when it returns nothing.
            if (!named)
                return UsageOrRefused;
            QStringList numbers;
            for (const NamedForm& f : *named)
                numbers << QString::number(f.number);
            request.forms = numbers.join(QLatin1Char(','));
        }
        ui::UnattendedPrompter prompter(&err);
        ui::NullProgress progress;
        admin::UpdateFileMaker maker(db, prompter, progress);
        // The files written are printed even when make reports failure, since the listing comes
        // before the return. Paths are printed under --out as it was given, not in absolute form.
        const bool done = maker.make(request, QDir(*folder).absolutePath());
        for (const QString& file : maker.writtenFiles())
            out << QDir(*folder).filePath(file) << "\n";
        return done ? Ok : Failure;
    } catch (const db::Error& e) {
        err << "update-files: " << e.message() << "\n";
        return Failure;
    }
}

int apply(QStringList args, QTextStream& out, QTextStream& err)
{
    const auto database = takeOption(args, QStringLiteral("--database"));
    const bool yes = takeFlag(args, QStringLiteral("--yes"));
    // After --database and --yes are taken, exactly one word must remain, and it names the folder
    // of update files.
    if (args.size() != 1 || !database || database->isEmpty()) {
        err << usage;
        return UsageOrRefused;
    }
    const QString folder = QDir(args.first()).absolutePath();
    if (!QDir(folder).exists()) {
        err << "update-files: нет папки " << folder << "\n";
        return UsageOrRefused;
    }
    try {
        db::Database db;
        db.attach(*database);
        db::Transaction main(db);
        // A preset answer is given to the prompter only with --yes.
        ui::UnattendedPrompter prompter(&err, yes ? std::optional(ui::Answer::Ok) : std::nullopt);
        ui::NullProgress progress;
        admin::UpdateFileApplier applier(db, main, prompter, progress, admin::annualUpdateKinds(),
                                         admin::annualScriptHandling());
        const auto results = applier.applyFolder(folder, admin::annualFolderMessages());
        // An empty result list starts as false and fails. Otherwise the value stays true only
        // while every file is Applied.
        bool allApplied = !results.isEmpty();
        for (const auto& r : results) {
            const char* outcome = r.outcome == admin::UpdateFileResult::Outcome::Applied ? "применён"
                                  : r.outcome == admin::UpdateFileResult::Outcome::Skipped ? "пропущен"
                                  : r.outcome == admin::UpdateFileResult::Outcome::Failed  ? "ошибка"
                                                                                          : "не открыт";
            out << r.fileName << ": " << outcome << ", записей: " << r.records << "\n";
            allApplied = allApplied && r.outcome == admin::UpdateFileResult::Outcome::Applied;
        }
        // With --yes, every file must be Applied. Without it, any non-empty listing is Ok, because
        // skipped files are the expected outcome. For example, three files with one Skipped give
        // Failure with --yes and Ok without it.
        return allApplied || (!yes && !results.isEmpty()) ? Ok : Failure;
    } catch (const db::Error& e) {
        err << "update-files: " << e.message() << "\n";
        return Failure;
    }
}

int dumpAll(QStringList args, QTextStream& out, QTextStream& err)
{
    // dump-all takes no selection options, so any other argument is left over and gives the usage
    // text.
    const auto database = takeOption(args, QStringLiteral("--database"));
    const auto folder = takeOption(args, QStringLiteral("--out"));
    if (!args.isEmpty() || !database || database->isEmpty() || !folder || folder->isEmpty()) {
        err << usage;
        return UsageOrRefused;
    }
    try {
        db::Database db;
        db.attach(*database);
        ui::UnattendedPrompter prompter(&err);
        ui::NullProgress progress;
        admin::UpdateFileMaker maker(db, prompter, progress);
        // Nothing is printed on failure; the maker reports through the prompter.
        if (!maker.dumpAll(QDir(*folder).absolutePath()))
            return Failure;
        for (const QString& file : maker.writtenFiles())
            out << QDir(*folder).filePath(file) << "\n";
        return Ok;
    } catch (const db::Error& e) {
        err << "update-files: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace

int runUpdateFiles(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // args.value(0) is empty when no subcommand is given, so that case falls through to the usage
    // text.
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    if (sub == QLatin1String("make"))
        return make(rest, out, err);
    if (sub == QLatin1String("apply"))
        return apply(rest, out, err);
    if (sub == QLatin1String("dump-all"))
        return dumpAll(rest, out, err);
    err << usage;
    return UsageOrRefused;
}

} // namespace granelctl
