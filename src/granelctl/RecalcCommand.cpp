// granelctl recalc --database PATH --year Y --consolidation K [--form N | --all]: recalculates the
// consolidation's figures of one form (or of every form) through sost_swod, each form in its own
// transaction, as the dialog "Пересчёт сводов" does. Prints one line per form: number, name and
// the rows written. Exit 0; 1 with the message when the run is refused or fails (the forms before
// a failing one stay recalculated); 2 for a wrong command line.
#include "Command.h"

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
    int form = 0;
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
            o.form = args[++i].toInt();
        } else {
            err << "recalc: unexpected argument " << a << "\n";
            return std::nullopt;
        }
    }
    if (o.database.isEmpty() || o.year.isEmpty() || o.consolidation <= 0 || (o.form <= 0) == !o.all) {
        err << "usage: granelctl recalc --database PATH --year Y --consolidation K [--form N | --all]\n";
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
        {
            db::Transaction tr(database, db::Transaction::readParameters());
            for (const consolidation::ListEntry& f : consolidation::readForms(tr))
                if (options->all || f.key == options->form)
                    forms << f;
        }
        if (forms.isEmpty())
            forms << consolidation::ListEntry{options->form, QStringLiteral("ф.%1").arg(options->form)};
        if (consolidation::countMembers(database, options->consolidation, *year) == 0) {
            err << "recalc: В свод " << options->consolidation
                << " не входит ни одно действующее учреждение. Его данные не изменены.\n";
            return Failure;
        }
        for (const consolidation::ListEntry& f : forms) {
            const int rows = consolidation::recalculateForm(database, *year, f.key, options->consolidation);
            out << f.key << "\t" << f.name << "\t" << rows << " rows\n";
            out.flush();
        }
        return Ok;
    } catch (const db::Error& e) {
        err << "recalc: " << consolidation::SwodRecalculation::errorText(e) << "\n";
        return Failure;
    }
}

} // namespace granelctl
