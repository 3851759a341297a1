// granelctl eval --database PATH --lpu K --year Y [--kvartal P] EXPRESSION: evaluates one side of a
// control rule over the stored figures and prints its value (general format), its value list, its
// row labels and its column labels on four lines. Exit code 0 when the evaluation ran, 2 on bad
// arguments (an expression that cannot be evaluated to its end included), 1 on a database error
// (a figure that could not be read included); messages go to standard error.
#include "Command.h"
#include "ControlCommandSupport.h"

#include "control/DbFigureSource.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"

namespace granelctl {

int runEval(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList args = arguments;
    const auto options = takeControlOptions(args, "eval", err);
    if (!options)
        return UsageOrRefused;
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        err << "Использование: granelctl eval --database PATH --lpu K --year Y [--kvartal P] EXPRESSION\n";
        return UsageOrRefused;
    }
    try {
        db::Database database;
        database.attach(options->database);
        db::Transaction tr(database, db::Transaction::readParameters());
        control::DbFigureSource source(tr);
        ui::UnattendedPrompter prompter(&err);
        control::RuleEvaluator evaluator(source, prompter);
        const control::SideResult r = evaluator.evaluate(args[0], options->scope);
        out << r.value.toString() << "\n" << r.list << "\n" << r.rows << "\n" << r.cols << "\n";
        if (r.status == control::SideStatus::Failed) {
            err << "eval: выражение не удалось вычислить до конца: " << r.failure << "\n";
            return UsageOrRefused;
        }
        if (r.status == control::SideStatus::Negative)
            return UsageOrRefused;
        return r.serverError ? Failure : Ok;
    } catch (const db::Error& e) {
        err << "eval: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace granelctl
