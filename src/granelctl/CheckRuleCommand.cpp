// granelctl check-rule --database PATH --lpu K --year Y [--kvartal P] [--previous-year-right]
//                      [--kod KOD] --left L --sign S --right R [--text T]
// checks one control rule over the stored figures: one line per compared pair (left value, right
// value, difference, "верно" or "нарушено", and the row and column labels of both sides, separated by
// tabs), then, when a rule text is given, "описание: " and the failure description. Warnings
// (a row range that reads column 1 of its table instead of the column it names) and the messages
// of the evaluation go to standard error. Exit code 0 when the check ran, 2 on bad arguments or a
// side that is not a rule side or names a form, table, row or column the catalogue lacks (the
// reason on standard error), 1 on a database error or a side whose result does not fit the value
// type.
#include "Command.h"
#include "ControlCommandSupport.h"

#include "control/DbFigureSource.h"
#include "control/DbTableCatalogue.h"
#include "control/RowRangeWarning.h"
#include "control/RuleChecker.h"
#include "control/SideChecker.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"

namespace granelctl {

namespace {

// A side that is not a rule side, or names what the catalogue of the year it reads lacks, is refused
// before anything is evaluated: it would count as 0.
std::optional<QString> typedRuleProblem(db::Transaction& tr, const control::ControlRule& rule,
                                        const control::EvalScope& scope)
{
    control::DbTableCatalogue thisYear(tr, scope.year, scope.mode);
    control::DbTableCatalogue yearBefore(tr, scope.year - 1, scope.mode);
    const auto constant = control::RuleChecker::quotedConstant(rule.right);
    if (constant && !constant->value)
        return QStringLiteral("правая часть: константа %1 не число").arg(rule.right);
    if (auto why = control::SideChecker(&thisYear).problem(rule.left))
        return QStringLiteral("левая часть: ") + *why;
    if (constant)
        return std::nullopt;
    if (auto why =
            control::SideChecker(rule.rightReadsPreviousYear() ? &yearBefore : &thisYear).problem(rule.right))
        return QStringLiteral("правая часть: ") + *why;
    return std::nullopt;
}

} // namespace

int runCheckRule(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const char* usage = "Использование: granelctl check-rule --database PATH --lpu K --year Y [--kvartal P] "
                        "[--previous-year-right] [--kod KOD] --left L --sign S --right R [--text T]\n";
    QStringList args = arguments;
    const auto options = takeControlOptions(args, "check-rule", err);
    if (!options)
        return UsageOrRefused;
    control::ControlRule rule;
    if (takeFlag(args, "--previous-year-right"))
        rule.previousYearRight = true;
    const auto kod = takeOption(args, "--kod");
    const auto left = takeOption(args, "--left");
    const auto sign = takeOption(args, "--sign");
    const auto right = takeOption(args, "--right");
    const auto text = takeOption(args, "--text");
    if (!left || !sign || !right || !args.isEmpty()) {
        err << usage;
        return UsageOrRefused;
    }
    const auto comparison = control::comparisonSignFromText(*sign);
    if (!comparison) {
        err << "check-rule: знак — один из = <> > >= < <=\n";
        return UsageOrRefused;
    }
    rule.kod = kod.value_or(QString());
    rule.left = *left;
    rule.sign = *sign;
    rule.right = *right;
    rule.text = text.value_or(QString());
    try {
        db::Database database;
        database.attach(options->database);
        db::Transaction tr(database, db::Transaction::readParameters());
        if (const auto why = typedRuleProblem(tr, rule, options->scope)) {
            err << "check-rule: " << *why << "\n";
            return UsageOrRefused;
        }
        control::DbFigureSource source(tr);
        ui::UnattendedPrompter prompter(&err);
        control::RuleEvaluator evaluator(source, prompter);
        control::RuleChecker checker(evaluator, prompter);
        for (const QString& warning : control::RowRangeWarning::forRule(
                 rule.left, rule.right, source, options->scope.year, options->scope.kvartal()))
            err << warning << "\n";
        const control::RuleCheckResult r = checker.check(rule, options->scope);
        for (const control::PairResult& p : r.pairs) {
            out << p.left.toString() << '\t' << p.right.toString() << '\t'
                << p.comparison.difference.toString() << '\t' << (p.comparison.failed ? "нарушено" : "верно")
                << '\t' << p.leftRow << '\t' << p.leftCol << '\t' << p.rightRow << '\t' << p.rightCol << "\n";
        }
        if (text)
            out << "описание: " << control::RuleChecker::failureDescription(*text, *comparison) << "\n";
        return r.left.overflow || r.right.overflow ? Failure : Ok;
    } catch (const db::Error& e) {
        err << "check-rule: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace granelctl
