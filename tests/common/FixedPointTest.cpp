// The evaluator's value type: scaling, ties to even, exact products and quotients, printing.
#include "common/FixedPoint.h"

#include <gtest/gtest.h>

namespace {

// The raw value is the number times 10000, with exact halves rounded to the even neighbour:
// 0.00015 → 1.5 → 2, 0.00025 → 2.5 → 2, and 123.45675 → 1234567.5 → 1234568. A value too large for
// the range, such as 1e16, gives no value, or zero through `fromDoubleOrZero`.
TEST(FixedPoint, ConvertsRealsRoundingHalfToEven)
{
    struct Case
    {
        double value;
        std::int64_t raw;
    };
    const Case cases[] = {
        {1.5, 15000},
        {0.00005, 0},
        {0.00015, 2},
        {0.00025, 2},
        {-0.00015, -2},
        {-0.00025, -2},
        {123.45675, 1234568},
        {2.00004999, 20000},
        {0.1 + 0.2, 3000},
        {-7.0, -70000},
        {1e-9, 0},
        {42.0, 420000},
        {-123456789.0, -1234567890000},
        {1e11, 1000000000000000},
        {-0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FixedPoint::fromDouble(c.value)->raw(), c.raw);
    }
    EXPECT_FALSE(FixedPoint::fromDouble(1e16).has_value());
    EXPECT_EQ(FixedPoint::fromDoubleOrZero(1e16).raw(), 0);
}

TEST(FixedPoint, MultipliesAndDividesExactlyWithTiesToEven)
{
    const auto fp = [](std::int64_t raw) { return FixedPoint::fromRaw(raw); };
    // 0.0005 × 0.1 = 0.00005 → tie → 0; 0.0015 × 0.1 = 0.00015 → 0.0002
    EXPECT_EQ(FixedPoint::multiply(fp(5), fp(1000)).raw(), 0);
    EXPECT_EQ(FixedPoint::multiply(fp(15), fp(1000)).raw(), 2);
    EXPECT_EQ(FixedPoint::multiply(fp(-15), fp(1000)).raw(), -2);
    // The raws 30000 × 20000 make 600000000, and scaling back by 10000 gives 60000, which is 6.
    EXPECT_EQ(FixedPoint::multiply(FixedPoint::fromInt(3), FixedPoint::fromInt(2)).raw(), 60000);
    // Products far beyond 64 bits before scaling stay exact.
    EXPECT_EQ(FixedPoint::multiply(FixedPoint::fromInt(1000000000), FixedPoint::fromInt(1000)).raw(),
              1000000000000LL * 10000);
    // 1/3 = 0.33333… gives 3333 and 2/3 = 0.66666… gives 6667. Dividing by zero throws
    // std::domain_error.
    EXPECT_EQ(FixedPoint::divide(FixedPoint::fromInt(1), FixedPoint::fromInt(3)).raw(), 3333);
    EXPECT_EQ(FixedPoint::divide(FixedPoint::fromInt(2), FixedPoint::fromInt(3)).raw(), 6667);
    EXPECT_EQ(FixedPoint::divide(fp(1), FixedPoint::fromInt(2)).raw(), 0); // 0.00005 → 0
    EXPECT_EQ(FixedPoint::divide(fp(3), FixedPoint::fromInt(2)).raw(), 2); // 0.00015 → 0.0002
    EXPECT_EQ(FixedPoint::divide(FixedPoint::fromInt(-1), FixedPoint::fromInt(3)).raw(), -3333);
    EXPECT_THROW(FixedPoint::divide(fp(1), fp(0)), std::domain_error);
}

// Printing drops trailing zeros and uses the locale's or the given separator. Reading accepts only
// the separator it is given, so "0.5" with ',' fails.
TEST(FixedPoint, PrintsAndReadsTheGeneralFormat)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    EXPECT_EQ(FixedPoint::fromRaw(125000).toString(russian), "12,5");
    EXPECT_EQ(FixedPoint::fromRaw(-30000).toString(russian), "-3");
    EXPECT_EQ(FixedPoint::fromRaw(1).toString(russian), "0,0001");
    EXPECT_EQ(FixedPoint::fromRaw(0).toString(russian), "0");
    // The raw value 99999999999999 prints as 9999999999.9999, which shows that four decimals are
    // kept.
    EXPECT_EQ(FixedPoint::fromRaw(99999999999999).toString('.'), "9999999999.9999");
    EXPECT_EQ(FixedPoint::fromText("0,5", ',')->raw(), 5000);
    EXPECT_EQ(FixedPoint::fromText("0.5", '.')->raw(), 5000);
    EXPECT_FALSE(FixedPoint::fromText("0.5", ',').has_value());
}

} // namespace
