// granelctl recalc --database PATH --year Y --consolidation K [--form F | --all]: recalculates the
// consolidation's figures of one form (or of every form) through sost_swod, each form in its own
// transaction, as the dialog "Пересчёт сводов" does. F is the form's number or short name. Prints
// one line per form: number, name and the rows written. Exit 0; 1 with the message when the run is
// refused or fails (the forms before a failing one stay recalculated); 2 for a wrong command line
// or a form the catalogue does not know.
#include "Command.h"
#include "FormArgument.h"

#include "consolidation/Membership.h"
#include "consolidation/SwodRecalculation.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"

namespace granelctl {

namespace {

struct RecalcOptions
{
    QString database;
    QString year;
    int consolidation = 0;
    QString form;
    bool all = false;
};

std::optional<RecalcOptions> takeRecalcOptions(const QStringList& args, QTextStream& err)
{
    RecalcOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--all")) {
            o.all = true;
        } else if (hasValue && a == QLatin1String("--database")) {
            o.database = args[++i];
        } else if (hasValue && a == QLatin1String("--year")) {
            o.year = args[++i];
        } else if (hasValue && a == QLatin1String("--consolidation")) {
            o.consolidation = args[++i].toInt();
        } else if (hasValue && a == QLatin1String("--form")) {
            o.form = args[++i];
        } else {
            err << "recalc: лишний аргумент " << a << "\n";
            return std::nullopt;
        }
    }
    if (o.database.isEmpty() || o.year.isEmpty() || o.consolidation <= 0 ||
        o.form.trimmed().isEmpty() == !o.all) {
        err << "Использование: granelctl recalc --database PATH --year Y --consolidation K [--form F | "
               "--all]\n";
        return std::nullopt;
    }
    return o;
}

} // namespace

int runRecalc(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const auto options = takeRecalcOptions(args, err);
    if (!options)
        return UsageOrRefused;
    const std::optional<int> year = consolidation::SwodRecalculation::parseYear(options->year);
    if (!year) {
        err << "recalc: Отчётный год должен состоять из четырёх цифр\n";
        return Failure;
    }
    if (options->consolidation > 1000) {
        err << "recalc: Пересчитывать можно только свод (код не больше 1000)\n";
        return Failure;
    }
    if (consolidation::isHandKept(options->consolidation)) {
        err << "recalc: Своды 47 и 48 заполняются вручную и не пересчитываются\n";
        return Failure;
    }
    try {
        db::Database database;
        database.attach(options->database);
        QList<consolidation::ListEntry> forms;
        if (options->all) {
            db::Transaction tr(database, db::Transaction::readParameters());
            forms = consolidation::readForms(tr);
        } else {
            const auto form = readFormOption(database, options->form, *year, QStringLiteral("recalc"), err);
            if (!form)
                return UsageOrRefused;
            forms << consolidation::ListEntry{form->number, form->shortName};
        }
        if (consolidation::countMembers(database, options->consolidation, *year) == 0) {
            err << "recalc: В свод " << options->consolidation
                << " не входит ни одно действующее учреждение. Его данные не изменены.\n";
            return Failure;
        }
        for (const consolidation::ListEntry& f : forms) {
            const int rows = consolidation::recalculateForm(database, *year, f.key, options->consolidation);
            out << f.key << "\t" << f.name << "\tстрок: " << rows << "\n";
            out.flush();
        }
        return Ok;
    } catch (const db::Error& e) {
        err << "recalc: " << consolidation::SwodRecalculation::errorText(e) << "\n";
        return Failure;
    }
}

} // namespace granelctl
