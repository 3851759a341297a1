// Login, machine key, password digest and date stamps.
#include "common/DateText.h"
#include "common/PasswordDigest.h"
#include "common/Platform.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

// upperLatin raises only a to z, leaving Cyrillic, digits and punctuation alone. FixedPlatform
// takes set values, so login, machineKey and computerAndUser can be compared exactly; the serial,
// the largest 32-bit unsigned value, is printed in plain decimal.
TEST(Platform, LoginUpperCasesOnlyLatinLetters)
{
    EXPECT_EQ(upperLatin(QStringLiteral("ivanov.пётр_1z")), QStringLiteral("IVANOV.пётр_1Z"));
    FixedPlatform p;
    p.user = QStringLiteral("petrov");
    p.computer = QStringLiteral("ws-7");
    p.serial = 4294967295u;
    EXPECT_EQ(p.login(), QStringLiteral("PETROV"));
    EXPECT_EQ(p.machineKey(), QStringLiteral("4294967295"));
    EXPECT_EQ(p.computerAndUser(), QStringLiteral("ws-7;petrov"));
}

// The real values depend on the machine, so only repeatability of the serial and a non-empty user
// name are checked.
TEST(Platform, SystemMachineKeyIsStable)
{
    SystemPlatform p;
    EXPECT_EQ(p.machineSerial(), p.machineSerial());
    EXPECT_FALSE(p.userName().isEmpty());
}

// The expected digest is the upper-case hex MD5 of the text's Windows-1251 bytes; only the
// Cyrillic case tells that encoding apart from UTF-8.
TEST(PasswordDigest, UpperHexMd5OfWindows1251Bytes)
{
    EXPECT_EQ(passwordDigest(QString()), QStringLiteral("D495655882F9D46F63A4F23FEACB0C09"));
    EXPECT_EQ(passwordDigest(QStringLiteral("abc")), QStringLiteral("90DAD17FCFF9DC007EECF3757E79146E"));
    // "пароль" in Windows-1251 is EF E0 F0 EE EB FC; its UTF-8 digest would differ.
    EXPECT_EQ(passwordDigest(QStringLiteral("пароль")), QStringLiteral("744E0434EAABF4ABF0A49FF1AA7EFC02"));
}

TEST(DateText, StampsAndParts)
{
    // File-name stamps and stored date-times keep their formats whatever locale the machine has.
    const QLocale saved;
    // Only EXPECT checks run inside the loop, so a failure never skips the restore of the default
    // locale after it, and later tests do not run under the last locale set here.
    for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c(),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        // Stamps are zero-padded day, month and two-digit year joined by underscores: 5 March 2015
        // gives 05_03_15.
        EXPECT_EQ(shortDateStamp(QDate(2015, 3, 5)), QStringLiteral("05_03_15"));
        EXPECT_EQ(shortDateStamp(QDate(2026, 12, 31)), QStringLiteral("31_12_26"));
        EXPECT_EQ(storedDateTime(QDateTime(QDate(2026, 2, 14), QTime(10, 30, 0))),
                  QStringLiteral("14.02.2026 10:30:00"));
        EXPECT_EQ(storedDateTime(QDateTime(QDate(2026, 12, 12), QTime(19, 52, 41))),
                  QStringLiteral("12.12.2026 19:52:41"));
    }
    QLocale::setDefault(saved);
    // Unlike the stamps, the parts are not padded: day 5 and month 3.
    const DateParts parts = dateParts(QDate(2015, 3, 5));
    EXPECT_EQ(parts.day, QStringLiteral("5"));
    EXPECT_EQ(parts.month, QStringLiteral("3"));
    EXPECT_EQ(parts.year, QStringLiteral("2015"));
}

} // namespace
