// Fuzz harness of the control rule language: the input is "left|sign|right" (or one side), checked
// over a small table of figures that holds large values, so that overflow shows up as well as
// parser faults.
#include "FuzzSupport.h"

#include "control/MemoryFigureSource.h"
#include "control/RowExpression.h"
#include "control/RuleChecker.h"
#include "control/RuleEvaluator.h"
#include "ui/UnattendedPrompter.h"

#include <QLocale>

namespace {

// Built on the first call and kept in a function-local static, so every input of the process is
// checked against the same figures; a change made to them while one input runs would carry into
// the next.
control::MemoryFigureSource& figures()
{
    static control::MemoryFigureSource source = [] {
        control::MemoryFigureSource s;
        s.addTable(30, 1000, {1, 2, 4, 3, 5}, 1);
        s.addTable(30, 2000, {1, 2, 3}, 3);
        for (int nstr = 1; nstr <= 5; ++nstr)
            s.setRow(2025, 0, 150100, 30, 1000, nstr, {1.5 * nstr, 1e10, -7, 0, 922337203685.4775});
        for (int nstr = 1; nstr <= 3; ++nstr)
            s.setRow(2025, 0, 150100, 30, 2000, nstr, {nstr, 999999999999999.0, 0.0001});
        s.setRow(2024, 0, 150100, 30, 1000, 1, {2, 3});
        s.failReadsOf(30, 2000, 3);
        return s;
    }();
    return source;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 4096 bytes are skipped, which bounds the parse and evaluation time of each run.
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    ui::UnattendedPrompter prompter;
    const QLocale locale(QLocale::Russian, QLocale::Russia);
    control::RuleEvaluator evaluator(figures(), prompter, locale);
    // The 2025 and 150100 of the scope are the ones given to setRow for the tables 1000 and 2000.
    const control::EvalScope scope{150100, control::ReportMode::Year, 2025, 0};
    const QStringList parts = text.split(u'|');
    // Three or more parts make a full rule of left, sign and right, with an optional fourth part
    // as its text; further parts are dropped. With fewer, the whole text is one expression, '|'
    // included. For example, "A|=|B" is checked as a rule, while "A|B" is evaluated as it stands
    // and then expanded over rows.
    if (parts.size() >= 3) {
        control::RuleChecker checker(evaluator, prompter, locale);
        control::ControlRule rule;
        rule.kod = QStringLiteral("1030030001");
        rule.left = parts[0];
        rule.sign = parts[1];
        rule.right = parts[2];
        rule.text = parts.size() > 3 ? parts[3] : QString();
        (void)checker.check(rule, scope);
    } else {
        (void)evaluator.evaluate(text, scope);
        // Only FigureSourceError is caught here, so any other exception thrown by expand ends the
        // run as a crash.
        try {
            (void)control::RowExpression::expand(text, {{1, 1}, {2, 2}, {4, 3}, {3, 4}, {5, 5}});
        } catch (const control::FigureSourceError&) {
        }
    }
    return 0;
}
