// granelctl control --database PATH --lpu K --year Y --kind N [--form F] [--table T] [--kvartal P]
// runs a control run without a display: kind N as the dialog numbers them (0 in-form, 1 in-form of
// the table, 2 inter-form, 3 inter-year, 4 presence of forms and tables, 5 in-form of every form,
// 6 last changes, 7 inter-form of the form, 8 staff-to-visits); with --kvartal P the quarterly rules
// of period P instead. Prints the control sheet's rows from row 0 to its last filled row. Exit code
// 0 when no rule failed, 3 when some did (or the presence check found something), 1 on errors, 2 on
// bad arguments; messages go to standard error.
#include "Command.h"
#include "ControlCommandSupport.h"
#include "FormArgument.h"

#include "control/ControlRunner.h"
#include "control/ControlSheetModel.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "ui/Progress.h"

namespace granelctl {
namespace {

QString periodText(int period)
{
    switch (period) {
    case 5: return QStringLiteral("I полугодие");
    case 6: return QStringLiteral("9 месяцев");
    case 7: return QStringLiteral("12 месяцев");
    default: return QString::number(period);
    }
}

} // namespace

int runControl(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const char* usage =
        "Использование: granelctl control --database PATH --lpu K --year Y --kind N [--form F] "
        "[--table T] [--kvartal P]\n";
    QStringList args = arguments;
    const auto options = takeControlOptions(args, "control", err);
    if (!options)
        return UsageOrRefused;
    const auto kindText = takeOption(args, "--kind");
    const auto form = takeOption(args, "--form");
    const auto table = takeOption(args, "--table");
    if (!args.isEmpty() || (!kindText && options->scope.mode == control::ReportMode::Year)) {
        err << usage;
        return UsageOrRefused;
    }
    control::ControlRequest request;
    request.mode = options->scope.mode;
    request.idLpu = options->scope.idLpu;
    request.year = options->scope.year;
    request.period = options->scope.period;
    request.periodText = periodText(options->scope.period);
    if (kindText) {
        bool ok = false;
        const auto kind = control::controlKindFromIndex(kindText->toInt(&ok));
        if (!ok || !kind) {
            err << "control: --kind — число от 0 до 8\n";
            return UsageOrRefused;
        }
        request.kind = *kind;
    }
    request.form = form.value_or(QString());
    request.table = table.value_or(QString());
    const bool needsForm =
        request.mode == control::ReportMode::Year &&
        (request.kind == control::ControlKind::InForm || request.kind == control::ControlKind::InFormTable ||
         request.kind == control::ControlKind::InterFormOfForm);
    if (needsForm && request.form.isEmpty()) {
        err << "control: для этого вида контроля нужна --form F\n";
        return UsageOrRefused;
    }
    if (request.mode == control::ReportMode::Year && request.kind == control::ControlKind::InFormTable &&
        request.table.isEmpty()) {
        err << "control: для вида 1 нужна --table T\n";
        return UsageOrRefused;
    }
    try {
        db::Database database;
        database.attach(options->database);
        if (request.mode == control::ReportMode::Year &&
            !resolveFormOption(database, request.form, request.year, QStringLiteral("control"), err))
            return UsageOrRefused;
        db::Transaction tr(database, db::Transaction::readParameters());
        ui::UnattendedPrompter prompter(&err);
        ui::NullProgress progress;
        control::ControlSheetModel sheet;
        control::ControlRunner runner(tr, prompter, progress, sheet);
        const control::RunResult result = runner.run(request);
        if (result.outcome == control::RunOutcome::Error)
            return Failure;
        if (result.outcome == control::RunOutcome::NoRules)
            return Ok;
        const int last = sheet.lastFilledRow();
        for (const QString& line : sheet.lines(0, last))
            out << line << "\n";
        return result.outcome == control::RunOutcome::Failures ? RuleFailures : Ok;
    } catch (const db::Error& e) {
        err << "control: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace granelctl
