// Reading typed numbers in either decimal notation, rounding halves to even, the general format.
#include "common/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Both locales are built once and shared by all the tests; the Russian one uses a comma as its
// decimal separator and the English one a period, so each can be given the separator it does not
// use.
const QLocale russian(QLocale::Russian, QLocale::Russia);
const QLocale english(QLocale::English, QLocale::UnitedStates);

// The cases expect either separator to be read under either locale. Blank text reads as 0.
// Surrounding spaces and a leading sign are accepted, so " -12 " gives -12, "1,5E3" gives 1500 and
// ",5" gives 0.5. Grouping separators, a second separator, a trailing sign, a bare or unfinished
// exponent and non-Latin digits all give no value.
TEST(NumberFormat, ReadsTypedNumbersWithOneRetry)
{
    struct Case
    {
        const char* text;
        const QLocale* locale;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"2,5", &russian, 2.5},     {"2.5", &russian, 2.5},    {"2.5", &english, 2.5},
        {"2,5", &english, 2.5},     {"", &russian, 0.0},       {"   ", &english, 0.0},
        {" -12 ", &russian, -12.0}, {"+7", &russian, 7.0},     {"1,5E3", &russian, 1500.0},
        {",5", &russian, 0.5},      {"1.234,5", &russian, {}}, {"1,234.5", &english, {}},
        {"1 234", &russian, {}},    {"abc", &russian, {}},     {"1,2,3", &english, {}},
        {"12-", &russian, {}},      {"E5", &russian, {}},      {"1e", &russian, {}},
        {"٣", &russian, {}},
    };
    for (const Case& c : cases) {
        // Labels each failure with its input text, because a failing case inside the loop would
        // otherwise show only the compared values.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numfmt::readNumber(QString::fromUtf8(c.text), *c.locale), c.expected);
    }
}

// Unlike readNumber, toNumber is given the separator to accept. "0.25" fails when a comma is asked
// for, and blank text or a lone sign gives nullopt where readNumber gives 0 for blank text.
TEST(NumberFormat, StrictReadingAcceptsOnlyTheGivenSeparator)
{
    EXPECT_EQ(numfmt::toNumber("0,25", ','), 0.25);
    EXPECT_EQ(numfmt::toNumber("0.25", ','), std::nullopt);
    EXPECT_EQ(numfmt::toNumber("", ','), std::nullopt);
    EXPECT_EQ(numfmt::toNumber("-", ','), std::nullopt);
}

// Each text is read under the Russian locale and then rounded to the number of decimals its format
// implies, with ties going to the even last digit. So 2.5 gives 2, 3.5 gives 4 and 0.25 under
// "0.0" gives 0.2. Typed ties that binary cannot hold exactly, such as 2.675, 1.005 and 0.15, are
// still expected to round as the decimal ties they look like. An empty format and "General" leave
// the value as it is.
TEST(NumberFormat, RoundsCellFormatsHalfToEven)
{
    struct Case
    {
        const char* text;
        const char* format;
        double expected;
    };
    const Case cases[] = {
        {"2,5", "0", 2},
        {"3,5", "0", 4},
        {"-2,5", "0", -2},
        {"-3,5", "0", -4},
        {"0,5", "0", 0},
        {"2,51", "0", 3},
        {"2,49", "0", 2},
        {"0,25", "0.0", 0.2},
        {"0,35", "0.0", 0.4},
        {"0,15", "0.0", 0.2},
        {"2,675", "0.00", 2.68},
        {"2,665", "0.00", 2.66},
        {"1,005", "0.00", 1.0},
        {"9,995", "0.00", 10.0},
        {"99,5", "0", 100},
        {"1,23456", "", 1.23456},
        {"1,23456", "General", 1.23456},
        {"0,0001", "0", 0},
        {"123456789012,5", "0", 123456789012},
        {"-7", "0.00", -7},
        {"9007199254740991", "0.0", 9007199254740991.0},
        {"-0", "0.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " under " + c.format);
        // Every text in this table is a valid number, so the optional is dereferenced without a
        // check.
        const double typed = *numfmt::readNumber(QString::fromUtf8(c.text), russian);
        EXPECT_EQ(numfmt::roundToFormat(typed, c.format), c.expected);
    }
    // A format's decimals are the digits after its separator, here 2.
    EXPECT_EQ(numfmt::formatDecimals("0,00"), 2);
    // NaN comes back as NaN rather than being rounded as a number.
    EXPECT_TRUE(std::isnan(numfmt::roundHalfEven(std::nan(""), 2)));
    EXPECT_FALSE(std::signbit(numfmt::roundHalfEven(-0.0, 2))); // zero comes back without its sign
}

// The value times 10 to the power of places is rounded half to even into an integer. 1.00015 at 4
// places is a tie at 10001.5 and gives the even 10002, while 1.00005 gives 10000. The sum 0.1 +
// 0.2 still lands on 3000. A scaled result too large to fit, such as 9e18 times 10^4, or infinity
// gives nullopt.
TEST(NumberFormat, ScaledRoundingGivesExactIntegers)
{
    EXPECT_EQ(numfmt::scaledRoundHalfEven(1.00005, 4), 10000);
    EXPECT_EQ(numfmt::scaledRoundHalfEven(1.00015, 4), 10002);
    EXPECT_EQ(numfmt::scaledRoundHalfEven(-1.00015, 4), -10002);
    EXPECT_EQ(numfmt::scaledRoundHalfEven(0.1 + 0.2, 4), 3000);
    EXPECT_EQ(numfmt::scaledRoundHalfEven(1e-30, 4), 0);
    EXPECT_EQ(numfmt::scaledRoundHalfEven(9e18, 4), std::nullopt);
    EXPECT_EQ(numfmt::scaledRoundHalfEven(std::numeric_limits<double>::infinity(), 4), std::nullopt);
}

// The cases expect at most 15 significant digits, with the last one rounded, so 2/3 ends in 7.
// Negative zero loses its sign. Exponent form is used below 1e-5 and from 1e15 upward, and the
// separator is the locale's, as the final English check shows.
TEST(NumberFormat, GeneralFormat)
{
    struct Case
    {
        double value;
        const char* russianText;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {-2, "-2"},
        {2.5, "2,5"},
        {100, "100"},
        {0.0001, "0,0001"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {-0.00000015, "-1,5E-7"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {123456789012345, "123456789012345"},
        {-999999999999999, "-999999999999999"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {12345678.9012, "12345678,9012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.russianText);
        EXPECT_EQ(numfmt::formatGeneral(c.value, russian), QString::fromUtf8(c.russianText));
    }
    EXPECT_EQ(numfmt::formatGeneral(2.5, english), "2.5");
}

} // namespace
