// Decimal digits of typed numbers and of doubles: exact reading, rounding halves away from zero, the
// fixed-point units a figure is stored with, and plain writing.
#include "common/DecimalNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalNumber, ReadsTypedTextExactlyAndRoundsHalvesAwayFromZero)
{
    const struct
    {
        const char* typed;
        int decimals;      // rounded to
        const char* plain; // written after rounding
        long long units4;  // stored as NUMERIC(18,4) units; -1: does not fit
    } cases[] = {
        {"12,345", 2, "12.35", 123500},
        {"12.345", 2, "12.35", 123500},
        {"-12,345", 2, "-12.35", -123500},
        {"2,5", 0, "3", 30000},
        {"-2,5", 0, "-3", -30000},
        {"0,125", 2, "0.13", 1300},
        {"1,005", 2, "1.01", 10100}, // a double holds 1.00499999...
        {"99999999999999", 0, "99999999999999", 999999999999990000},
        {"99999999999999,9999", 4, "99999999999999.9999", 999999999999999999},
        {"99999999999999,99995", 4, "100000000000000", -1},
        {"100000000000000", 0, "100000000000000", -1},
        {"1e3", 0, "1000", 10000000},
        {"1,5E-2", 2, "0.02", 200},
        {" 1 000,5 ", 1, "1000.5", 10005000},
        {"+7", 0, "7", 70000},
        {",5", 0, "1", 10000},
        {"0,0004", 2, "0", 0},
        {"-0,004", 2, "0", 0},
        {"0,00005", 4, "0.0001", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto read = DecimalNumber::read(QString::fromUtf8(c.typed));
        ASSERT_TRUE(read);
        const DecimalNumber r = read->rounded(c.decimals);
        EXPECT_EQ(r.toString(), QString::fromUtf8(c.plain));
        EXPECT_EQ(r.scaled(4).value_or(-1), c.units4);
    }
    for (const char* bad : {"", "  ", "-", "1,2,3", "12а", "e5", "1e", "1.234,5", "--1", "٣"})
        EXPECT_FALSE(DecimalNumber::read(QString::fromUtf8(bad))) << bad;
}

TEST(DecimalNumber, DoublesAndStoredUnits)
{
    // A double stands for its 15 significant digits: sums of figures lose their binary noise.
    EXPECT_EQ(DecimalNumber::fromDouble(0.1 + 0.2).toString(), "0.3");
    EXPECT_EQ(DecimalNumber::fromDouble(1.005).rounded(2).toString(), "1.01");
    EXPECT_EQ(DecimalNumber::fromDouble(99999999999999.0).scaled(4), 999999999999990000);
    EXPECT_EQ(DecimalNumber::fromDouble(-2.5e-7).toString(','), "-0,00000025");
    // The shortest form keeps every digit a number read from text had.
    EXPECT_EQ(DecimalNumber::shortest(12345678901234.56).toString(), "12345678901234.56");
    EXPECT_EQ(DecimalNumber::fromScaled(-1234500, 4).toString(), "-123.45");
    EXPECT_EQ(DecimalNumber::fromScaled(-1234500, 4).toFixed(4, ','), "-123,4500");
    EXPECT_EQ(DecimalNumber::fromScaled(0, 4), DecimalNumber());
    EXPECT_EQ(*DecimalNumber::read("2,50"), DecimalNumber::fromScaled(25000, 4));
    EXPECT_DOUBLE_EQ(DecimalNumber::read("99999999999999,99")->toDouble(), 99999999999999.99);
}

} // namespace
