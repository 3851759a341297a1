/*
 * Checks one rule. The evaluator computes the left side, and the right side is either a quoted
 * constant or an evaluated expression, a year earlier for inter-year rules. Both become value
 * lists, a single value being repeated to the left list's length, and each pair up to the shorter
 * list is compared with the rule's sign and labelled with its row and column. A side that fails to
 * evaluate is announced but still compared, while a value beyond FixedPoint ends the check with no
 * pairs.
 */
#include "control/RuleChecker.h"

#include "common/NumberFormat.h"
#include "ui/Prompter.h"

namespace control {
namespace {

// Labels arrive as text ending in a terminator: "1.2+4." with '.' gives "1" and "2+4"; text
// without a terminator is one label, and empty text gives none.
QStringList labelItems(const QString& text, QChar terminator)
{
    if (!text.contains(terminator))
        return text.isEmpty() ? QStringList() : QStringList{text};
    QStringList items = text.split(terminator);
    if (items.last().isEmpty())
        items.removeLast();
    return items;
}

// The i-th label, or the last one when there are fewer.
QString labelAt(const QStringList& items, int i)
{
    if (items.isEmpty())
        return {};
    // For example labelAt({"1","2"}, 5) gives "2".
    return items[qMin(i, static_cast<int>(items.size()) - 1)];
}

// The values a side compares: its list, or its single value (repeated count times when given).
// Nothing when a list value does not fit the value type.
std::optional<QList<FixedPoint>> sideValues(const SideResult& side, QChar sep, std::optional<qsizetype> count)
{
    QList<FixedPoint> values;
    const QStringList items = side.listItems();
    // A side with no list is its single value, repeated count times so that one right value meets
    // every left value: left "5;7;" against right 3 gives the pairs 5/3 and 7/3.
    if (items.isEmpty()) {
        for (qsizetype i = 0; i < count.value_or(1); ++i)
            values.append(side.value);
        return values;
    }
    for (const QString& item : items) {
        const std::optional<FixedPoint> v = FixedPoint::fromText(item, sep);
        // One unreadable item rejects the whole side.
        if (!v)
            return std::nullopt;
        values.append(*v);
    }
    return values;
}

} // namespace

bool ControlRule::rightReadsPreviousYear() const
{
    // An explicit setting wins over the code's first digit.
    if (previousYearRight)
        return *previousYearRight;
    return kod.trimmed().startsWith('4');
}

bool RuleCheckResult::failed() const
{
    // No pairs, as after an unknown sign or an overflow, means not failed.
    for (const PairResult& p : pairs) {
        if (p.comparison.reported)
            return true;
    }
    return false;
}

RuleChecker::RuleChecker(RuleEvaluator& evaluator, ui::Prompter& prompter, const QLocale& locale)
    : m_evaluator(evaluator), m_prompter(prompter), m_locale(locale),
      m_separator(numfmt::decimalSeparator(locale))
{
}

QString RuleChecker::failureDescription(const QString& text, ComparisonSign sign)
{
    const QString found = comparisonSignText(oppositeSign(sign));
    QString out = text;
    const int at = static_cast<int>(out.indexOf(QLatin1String("<>")));
    if (at >= 0)
        out.replace(at, 2, found);
    else
        out.prepend(found);
    return out;
}

std::optional<RuleChecker::Constant> RuleChecker::quotedConstant(const QString& right)
{
    const QString t = right.trimmed();
    // Either quote may open or close, so 'x" counts; a quote before the last character makes the
    // text an expression instead.
    if (t.isEmpty() || (t[0] != '\'' && t[0] != '"'))
        return std::nullopt;
    int next = -1;
    for (int i = 1; i < t.size(); ++i) {
        if (t[i] == '\'' || t[i] == '"') {
            next = i;
            break;
        }
    }
    if (next != t.size() - 1)
        return std::nullopt;
    QString number = t.mid(1, next - 1);
    // Both separators are accepted whatever the locale: '12,5' becomes 12.5.
    number.replace(',', '.');
    return Constant{FixedPoint::fromText(number, '.')};
}

RuleCheckResult RuleChecker::check(const ControlRule& rule, const EvalScope& scope)
{
    RuleCheckResult result;
    // Set first so that the evaluator's messages name this rule.
    m_evaluator.setRuleCode(rule.kod);
    const QChar sep = m_separator;

    result.left = m_evaluator.evaluate(rule.left, scope);
    if (result.left.status == SideStatus::Failed)
        m_prompter.message(QStringLiteral("Не пройдено условие (лев.): ") + rule.kod, {},
                           ui::MessageKind::Warning);

    if (const auto constant = quotedConstant(rule.right)) {
        result.rightIsConstant = true;
        if (constant->value) {
            result.right.value = *constant->value;
        } else {
            // The value stays default constructed; the failure text tells how to write the
            // constant.
            result.right.status = SideStatus::Failed;
            result.right.failure =
                QStringLiteral("константа «%1» не число: в кавычках пишется число, дробная "
                               "часть отделяется «%2»")
                    .arg(rule.right, QString(sep));
        }
    } else {
        EvalScope rightScope = scope;
        // Only the right side's copy of the scope moves back a year.
        if (rule.rightReadsPreviousYear())
            rightScope.year = scope.year - 1;
        result.right = m_evaluator.evaluate(rule.right, rightScope);
    }
    if (result.right.status == SideStatus::Failed)
        m_prompter.message(QStringLiteral("Не пройдено условие (прав.): ") + rule.kod, {},
                           ui::MessageKind::Warning);

    const auto sign = comparisonSignFromText(rule.sign);
    // Both sides were already evaluated and their failures announced.
    if (!sign) {
        result.signKnown = false;
        return result;
    }

    const std::optional<QList<FixedPoint>> lefts = sideValues(result.left, sep, std::nullopt);
    const std::optional<QList<FixedPoint>> rights =
        lefts ? sideValues(result.right, sep, lefts->size()) : std::nullopt;
    if (!lefts || !rights) {
        // A list value beyond the value type: the side fails, it is never compared as 0.
        SideResult& side = lefts ? result.right : result.left;
        side.status = SideStatus::Failed;
        side.overflow = true;
        side.failure = QString::fromUtf8(RuleEvaluator::OverflowMessage);
        m_prompter.message(QString::fromUtf8(RuleEvaluator::OverflowMessage) + QStringLiteral(": ") +
                               rule.kod,
                           {}, ui::MessageKind::Error);
    }
    // This also stops on an overflow the evaluator already reported.
    if (result.left.overflow || result.right.overflow)
        return result;

    const QStringList leftRows = labelItems(result.left.rows, '.');
    const QStringList leftCols = labelItems(result.left.cols, ';');
    const QStringList rightRows = labelItems(result.right.rows, '.');
    const QStringList rightCols = labelItems(result.right.cols, ';');
    // Values beyond the shorter list are not compared.
    const int pairs = static_cast<int>(qMin(lefts->size(), rights->size()));
    for (int i = 0; i < pairs; ++i) {
        PairResult p;
        p.left = (*lefts)[i];
        p.right = (*rights)[i];
        p.comparison = comparePair(p.left, p.right, *sign);
        p.leftRow = labelAt(leftRows, i);
        p.leftCol = labelAt(leftCols, i);
        p.rightRow = labelAt(rightRows, i);
        p.rightCol = labelAt(rightCols, i);
        result.pairs.append(p);
    }
    return result;
}

} // namespace control
