// The six comparison signs of a control rule: how a pair of values is compared, and which sign
// states what was found when the pair fails.
#pragma once

#include "common/FixedPoint.h"

#include <QString>

#include <optional>

namespace control {

enum class ComparisonSign { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };

// "=", "<>", ">", ">=", "<", "<=" (blanks around ignored); nothing for any other text.
std::optional<ComparisonSign> comparisonSignFromText(const QString& text);
QString comparisonSignText(ComparisonSign sign);

// The sign that states the opposite relation: "=" gives "<>", ">=" gives "<", ">" gives "<=" and so on.
ComparisonSign oppositeSign(ComparisonSign sign);

struct PairComparison
{
    FixedPoint difference; // left - right for "=", "<>", ">", ">="; right - left for "<", "<="
    bool failed = false;   // the relation does not hold (a pair of two zeros never fails)
    bool reported = false; // failed (a difference of 0 too): goes to the control sheet
};

PairComparison comparePair(FixedPoint left, FixedPoint right, ComparisonSign sign);

} // namespace control
