// The check of one control rule: both sides evaluated, the right side possibly a quoted constant
// or read from the year before (inter-year rules), the values compared pair by pair with the
// rule's sign, each pair labelled with its rows and columns, and the failure description.
//
// Messages shown here, beside the evaluator's: "Не пройдено условие (лев.): " or
// "Не пройдено условие (прав.): " followed by the rule code when a side could not be evaluated to
// its end; the comparison then goes on with what had been computed.
#pragma once

#include "control/ComparisonSign.h"
#include "control/RuleEvaluator.h"

#include <QList>
#include <QString>

namespace control {

struct ControlRule
{
    QString kod;   // the rule code as digits
    QString left;  // leftusl
    QString sign;  // usl (annual) or znak (quarterly)
    QString right; // rightusl: an expression or a quoted constant
    QString text;  // the description, holding "<>" where the found relation goes
    // Whether the right side reads the year before the run's year; by default for inter-year
    // rules, whose code begins with 4.
    std::optional<bool> previousYearRight;

    bool rightReadsPreviousYear() const;
};

struct PairResult
{
    FixedPoint left;
    FixedPoint right;
    PairComparison comparison;
    QString leftRow;
    QString leftCol;
    QString rightRow;
    QString rightCol;
};

struct RuleCheckResult
{
    SideResult left;
    SideResult right;
    bool rightIsConstant = false;
    bool signKnown = true; // false: the sign is none of the six; nothing was compared
    QList<PairResult> pairs;

    // Some pair failed (what the control sheet lists).
    bool failed() const;
};

class RuleChecker
{
public:
    RuleChecker(RuleEvaluator& evaluator, ui::Prompter& prompter, const QLocale& locale = QLocale());

    RuleCheckResult check(const ControlRule& rule, const EvalScope& scope);

    // The rule's text with its first "<>" replaced by the sign opposite to the rule's sign (what
    // was found); a text without "<>" gets that sign in front.
    static QString failureDescription(const QString& text, ComparisonSign sign);

    // A right side that begins with a single or double quote whose next quote is its last
    // character is a constant; its number may use "." or "," as the decimal separator. Nothing when
    // the text is not such a constant; a constant that is not a number gives a failed result.
    struct Constant
    {
        std::optional<FixedPoint> value;
    };
    static std::optional<Constant> quotedConstant(const QString& right);

private:
    RuleEvaluator& m_evaluator;
    ui::Prompter& m_prompter;
    QLocale m_locale;
    QChar m_separator; // the locale's decimal separator, asked once
};

} // namespace control
