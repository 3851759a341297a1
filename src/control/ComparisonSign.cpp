/*
 * Converts comparison signs to and from their text, gives each sign's negation, and compares two
 * fixed-point values under a sign. comparePair takes the difference in 128 bits, so the pass or
 * fail decision never rests on an overflowed value. The difference it hands back is clamped into
 * the 64-bit range.
 */
#include "control/ComparisonSign.h"

#include <cstdint>
#include <limits>

namespace control {

std::optional<ComparisonSign> comparisonSignFromText(const QString& text)
{
    // After trimming, only the six exact tokens match; "=>" or "==" give nothing.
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

// Each sign maps to the logical negation of its relation, so applying oppositeSign twice gives
// back the original sign.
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
    // For "<" and "<=" the operands are swapped, so every case is decided by the sign of one
    // number. For example, left raw 5 and right raw 3 under "<" give exact -2, which fails because
    // "<" needs exact > 0.
    const bool rightMinusLeft = sign == ComparisonSign::Less || sign == ComparisonSign::LessOrEqual;
    // The sign of the exact difference decides; the shown difference saturates when it does not fit.
    const __int128 exact =
        rightMinusLeft ? __int128(right.raw()) - left.raw() : __int128(left.raw()) - right.raw();
    constexpr __int128 max = std::numeric_limits<std::int64_t>::max();
    constexpr __int128 min = std::numeric_limits<std::int64_t>::min();
    // The difference saturates instead of wrapping: an exact difference above the int64 maximum is
    // reported as that maximum.
    p.difference = FixedPoint::fromRaw(std::int64_t(exact > max ? max : exact < min ? min : exact));
    switch (sign) {
    case ComparisonSign::Greater:
    case ComparisonSign::Less: p.failed = exact <= 0; break;
    case ComparisonSign::GreaterOrEqual:
    case ComparisonSign::LessOrEqual: p.failed = exact < 0; break;
    case ComparisonSign::Equal: p.failed = exact != 0; break;
    case ComparisonSign::NotEqual: p.failed = exact == 0; break;
    }
    // Two zero sides never fail under any sign, so "<>" or ">" on an all-zero pair passes.
    if (left.isZero() && right.isZero())
        p.failed = false;
    // Every failed pair goes to the control sheet, a difference of 0 too ("<>" of equal sides,
    // ">" or "<" of equal non-zero sides).
    p.reported = p.failed;
    return p;
}

} // namespace control
