// Expansion of row expressions over a table whose display order differs from its row numbers.
#include "control/RowExpression.h"
#include "control/FigureSource.h"

#include <gtest/gtest.h>

using control::RowExpression;

namespace {

// rows 1, 2, 4, 3, 5 in display order; 9 displayed first
const QList<RowExpression::Row> rows = {{1, 10}, {2, 20}, {4, 30}, {3, 40}, {5, 50}, {9, 5}};

TEST(RowExpression, ExpandsToExistingRowsWithOperators)
{
    const struct
    {
        const char* expression;
        const char* expanded;
    } cases[] = {
        {"3", ".3"},
        {"7", ""},
        {"1S3", ".1+2+4+3"},
        {"2S4", ".2+4"},
        {"4S2", ""},
        {"1S7", ""},
        {"1:3", ".1+2+3"},
        {"1:9", ".9+1+2+4+3+5"},
        {"1+2-3", ".1+2-3"},
        {"2+7-3", ".2-3"},
        {"1S2-3S5", ".1+2-3-5"},
        {"1.2.3", ".1.2.3"},
        {"1S2.3S5", ".1+2.3+5"},
        {"1.7+2", ".1.2"}, // the missing row's group starts with the next row found
        {"-1+2", "-1+2"},
        {"-1S2", "-1-2"},
        {".1.2", ".1.2"},
        {" 1 S 3 ", ".1+2+4+3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(RowExpression::expand(c.expression, rows), c.expanded);
    }
}

TEST(RowExpression, RejectsWhatIsNotARowExpression)
{
    for (const char* text : {"S3", "1S", "1++2", "1.-2", "a", "1S2S3", "1:", "1.7-2", "12345678901"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(RowExpression::expand(text, rows), control::FigureSourceError);
    }
}

} // namespace
