// The log of shown errors: one line per error with time, user, program and the engine's codes,
// appended to the file in the user's state folder only once a program enabled it.
#include "common/ErrorLog.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

using common::ErrorLog;

// The fields are separated by tabs: ISO time with offset, user, program, codes (or "-" when there
// are none), then the text. Line breaks inside the text become " | " and trailing ones are
// dropped; a tab inside the text becomes a space.
TEST(ErrorLog, LinesCarryTimeUserProgramCodesAndTheTextOnOneLine)
{
    const QDateTime time(QDate(2026, 3, 5), QTime(14, 7, 9), QTimeZone(3 * 3600));
    EXPECT_EQ(ErrorLog::formatLine(time, "ivanova", "granel", {-913, 335544336},
                                   "deadlock\nupdate conflicts with concurrent update\r\n"),
              "2026-03-05T14:07:09+03:00\tivanova\tgranel\tSQLCODE -913 GDS 335544336\t"
              "deadlock | update conflicts with concurrent update");
    EXPECT_EQ(ErrorLog::formatLine(time, "ivanova", "modreport", {}, "Не найден файл\tотчёта"),
              "2026-03-05T14:07:09+03:00\tivanova\tmodreport\t-\tНе найден файл отчёта");
}

// Engine codes are looked up by a noted message found inside the shown text, so a prefixed "Ошибка
// сохранения: …" still matches. The newest note for the same message wins (-901 over -913), and
// unknown text gives zero codes.
TEST(ErrorLog, NewestNotedEngineErrorWhoseMessageIsShown)
{
    ErrorLog::noteEngineError("lock conflict on no wait transaction", -913, 335544345);
    ErrorLog::noteEngineError("Table unknown NO_SUCH", -204, 335544569);
    ErrorLog::noteEngineError("lock conflict on no wait transaction", -901, 335544345);
    EXPECT_EQ(ErrorLog::codesFor("Ошибка сохранения: lock conflict on no wait transaction").sqlCode, -901);
    EXPECT_EQ(ErrorLog::codesFor("Table unknown NO_SUCH").gdsCode, 335544569);
    EXPECT_EQ(ErrorLog::codesFor("Не найден файл").gdsCode, 0);
    ErrorLog::noteEngineError("not from the engine", 0, 0);
    EXPECT_EQ(ErrorLog::codesFor("not from the engine").sqlCode, 0);
}

// A record made before enabling or after disabling writes nothing. Enabling with a nested path
// creates the folders, and the codes noted just before the record appear in its line.
TEST(ErrorLog, RecordAppendsOnlyWhenEnabledAndCreatesTheFolder)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("state/granel/errors.log");
    ErrorLog::record("before enabling");
    ErrorLog::enable("granel", path);
    ErrorLog::noteEngineError("connection lost to database", -902, 335544741);
    ErrorLog::record("connection lost to database");
    ErrorLog::record("Второе сообщение");
    ErrorLog::disable();
    ErrorLog::record("after disabling");

    const QStringList lines = QString::fromUtf8(testsupport::readFile(path)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines[0].split(u'\t');
    ASSERT_EQ(first.size(), 5);
    EXPECT_TRUE(QDateTime::fromString(first[0], Qt::ISODate).isValid()) << first[0].toStdString();
    EXPECT_FALSE(first[1].isEmpty());
    EXPECT_EQ(first[2], "granel");
    EXPECT_EQ(first[3], "SQLCODE -902 GDS 335544741");
    EXPECT_EQ(lines[1].section(u'\t', 4), "Второе сообщение");

    // A log that cannot be written is skipped quietly.
    testsupport::writeFile(dir.filePath("file"), "x");
    // Here the log path runs through an existing file, so the folder cannot be made and `append`
    // returns false.
    EXPECT_FALSE(ErrorLog::append(dir.filePath("file/errors.log"), "line"));
}

// XDG_STATE_HOME is used when set, and otherwise ~/.local/state; the saved value is put back
// afterwards only if it was non-empty.
TEST(ErrorLog, DefaultPathIsInTheStateFolder)
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/var/tmp/st");
    EXPECT_EQ(ErrorLog::defaultPath(), "/var/tmp/st/granel/errors.log");
    qunsetenv("XDG_STATE_HOME");
    EXPECT_TRUE(ErrorLog::defaultPath().endsWith("/.local/state/granel/errors.log"));
    if (!saved.isEmpty())
        qputenv("XDG_STATE_HOME", saved);
}
