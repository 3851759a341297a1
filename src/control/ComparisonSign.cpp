#include "control/ComparisonSign.h"

namespace control {

std::optional<ComparisonSign> comparisonSignFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t == "=")
        return ComparisonSign::Equal;
    if (t == "<>")
        return ComparisonSign::NotEqual;
    if (t == ">")
        return ComparisonSign::Greater;
    if (t == ">=")
        return ComparisonSign::GreaterOrEqual;
    if (t == "<")
        return ComparisonSign::Less;
    if (t == "<=")
        return ComparisonSign::LessOrEqual;
    return std::nullopt;
}

QString comparisonSignText(ComparisonSign sign)
{
    switch (sign) {
    case ComparisonSign::Equal: return QStringLiteral("=");
    case ComparisonSign::NotEqual: return QStringLiteral("<>");
    case ComparisonSign::Greater: return QStringLiteral(">");
    case ComparisonSign::GreaterOrEqual: return QStringLiteral(">=");
    case ComparisonSign::Less: return QStringLiteral("<");
    case ComparisonSign::LessOrEqual: return QStringLiteral("<=");
    }
    return {};
}

ComparisonSign oppositeSign(ComparisonSign sign)
{
    switch (sign) {
    case ComparisonSign::Equal: return ComparisonSign::NotEqual;
    case ComparisonSign::NotEqual: return ComparisonSign::Equal;
    case ComparisonSign::Greater: return ComparisonSign::LessOrEqual;
    case ComparisonSign::GreaterOrEqual: return ComparisonSign::Less;
    case ComparisonSign::Less: return ComparisonSign::GreaterOrEqual;
    case ComparisonSign::LessOrEqual: return ComparisonSign::Greater;
    }
    return sign;
}

PairComparison comparePair(FixedPoint left, FixedPoint right, ComparisonSign sign)
{
    PairComparison p;
    const bool rightMinusLeft = sign == ComparisonSign::Less || sign == ComparisonSign::LessOrEqual;
    p.difference = rightMinusLeft ? right - left : left - right;
    const auto d = p.difference.raw();
    switch (sign) {
    case ComparisonSign::Greater:
    case ComparisonSign::Less: p.failed = d <= 0; break;
    case ComparisonSign::GreaterOrEqual:
    case ComparisonSign::LessOrEqual: p.failed = d < 0; break;
    case ComparisonSign::Equal: p.failed = d != 0; break;
    case ComparisonSign::NotEqual: p.failed = d == 0; break;
    }
    if (left.isZero() && right.isZero())
        p.failed = false;
    p.reported = p.failed && d != 0;
    return p;
}

} // namespace control
