// Display formats: format strings, decimal separators and values that are not numbers.
#include "modreport/DisplayFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

using modreport::DisplayFormat;

namespace {

// One parameter set: the name printed when the case fails, the format, the input value and the
// expected text.
struct Case
{
    const char* name;
    DisplayFormat format;
    QVariant value;
    QString expected;
};

class DisplayFormatTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(DisplayFormatTest, FormatsValue)
{
    // The Russian locale is made the default so that formats without an explicit separator use the
    // decimal comma; it is reset to C afterwards, and a failing EXPECT does not skip the reset.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const Case& c = GetParam();
    EXPECT_EQ(c.format.apply(c.value), c.expected) << c.name;
    QLocale::setDefault(QLocale::c());
}

// point1 prints one decimal with a point; general is %g with no separator given, so it falls back
// to the locale's comma, as the "2,5" case shows; comma is a text format.
const auto point1 = DisplayFormat::numeric(QStringLiteral("%2.1f"), QStringLiteral("."));
const auto general = DisplayFormat::numeric(QStringLiteral("%g"));
const auto comma = DisplayFormat::text(QStringLiteral(","));

// Worked cases: 0.2501 with %2.1f gives "0.3"; "3,14" is read as a number, giving "3.1"; %g prints
// 1000000 fixed rather than with an exponent; %d rounds 12.6 to 13; and %n groups the thousands of
// -1234567.891 with spaces and keeps two decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormatTest,
    ::testing::Values(
        Case{"one decimal, point", point1, 12.345, QStringLiteral("12.3")},
        Case{"one decimal rounds half up", point1, 0.25 + 0.0001, QStringLiteral("0.3")},
        Case{"width pads on the left", DisplayFormat::numeric(QStringLiteral("%6.2f"), QStringLiteral(".")),
             2.5, QStringLiteral("  2.50")},
        Case{"integer through %2.1f", point1, 7, QStringLiteral("7.0")},
        Case{"numeric text is read", point1, QStringLiteral("3,14"), QStringLiteral("3.1")},
        Case{"text that is no number stays", point1, QStringLiteral("нет"), QStringLiteral("нет")},
        Case{"null is empty", point1, QVariant(), QString()},
        Case{"general: no trailing zeros", general, 2.50, QStringLiteral("2,5")},
        Case{"general: large whole number stays fixed", general, 1000000.0, QStringLiteral("1000000")},
        Case{"general: separator chosen", DisplayFormat::numeric(QStringLiteral("%g"), QStringLiteral(".")),
             0.125, QStringLiteral("0.125")},
        Case{"text format: comma separator", comma, 1234.5, QStringLiteral("1234,5")},
        Case{"text format: integers untouched", comma, 42, QStringLiteral("42")},
        Case{"text format: strings untouched", comma, QStringLiteral("1.5 млн"), QStringLiteral("1.5 млн")},
        Case{"literal text around the number", DisplayFormat::numeric(QStringLiteral("итого %d руб."), {}),
             12.6, QStringLiteral("итого 13 руб.")},
        Case{"thousands", DisplayFormat::numeric(QStringLiteral("%n"), QStringLiteral(",")), -1234567.891,
             QStringLiteral("-1 234 567,89")}));

} // namespace
