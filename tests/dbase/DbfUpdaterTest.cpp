// Changing existing tables in place: edits, deletion marks, appended records, and a save that
// keeps the table's own header.
#include "dbase/DbfUpdater.h"
#include "dbase/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace dbase;

TEST(DbfUpdater, EditsAppendsAndSavesATableOfAnotherProgram)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("medctat.dbf");
    // The copy is edited in place, and the fixture itself is left untouched.
    ASSERT_TRUE(QFile::copy(GRANEL_TEST_DATA_DIR "/dbase/python_dbf_cp866.dbf", path));
    const QByteArray before = testsupport::readFile(path);
    {
        DbfUpdater u(path);
        const int name = u.requireField("name");
        const int summa = u.requireField("SUMMA");
        u.setText(1, name, QStringLiteral("Изменено"));
        u.setNumber(1, summa, 10.125);
        u.setDeleted(2, false);
        const qint64 added = u.appendRecord();
        // The fixture holds records 0 to 3, so the appended record gets index 4, and its fields
        // start blank.
        EXPECT_EQ(added, 4);
        u.setInteger(added, u.requireField("ID_LPU"), 21);
        u.setDate(added, u.requireField("BORN"), QDate(2024, 1, 2));
        u.setLogical(added, u.requireField("ACTIVE"), true);
        EXPECT_EQ(u.table().record(1).text("NAME"), QStringLiteral("Изменено")); // seen before saving
        // 1e12 with 2 decimals needs 16 characters, more than 12; the earlier value 10.125 stays,
        // as the raw check after saving shows.
        EXPECT_THROW(u.setNumber(1, summa, 1e12), Error);                        // too wide for N;12;2
        // The table has no record 9.
        EXPECT_THROW(u.setText(9, name, "x"), Error);
        u.save(QDate(2025, 5, 6));
    }
    const QByteArray after = testsupport::readFile(path);
    // Bytes 0 to 7 (version, date, count) may change. 0xC1 = 193 = 32 + 5 * 32 + 1, so the second
    // check covers all five descriptors and the terminator.
    EXPECT_EQ(after.mid(8, 24), before.mid(8, 24));                 // lengths, driver and the rest kept
    EXPECT_EQ(after.mid(32, 0xC1 - 32), before.mid(32, 0xC1 - 32)); // field descriptors kept
    // The saved file ends with the end mark.
    EXPECT_EQ(after.back(), '\x1A');

    DbfTable t(path);
    ASSERT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.lastUpdate(), QDate(2025, 5, 6));
    EXPECT_EQ(t.record(0).text("NAME"), QStringLiteral("Городская больница №1"));
    EXPECT_EQ(t.record(1).text("NAME"), QStringLiteral("Изменено"));
    // 10.125 is exact in binary and rounds half away from zero to 10.13, right-aligned in the
    // field's 12 places.
    EXPECT_EQ(t.raw(1, t.requireField("SUMMA")), QByteArray("       10.13"));
    EXPECT_FALSE(t.record(2).isDeleted());
    EXPECT_EQ(t.record(4).number("ID_LPU"), 21.0);
    EXPECT_EQ(t.record(4).date("BORN"), QDate(2024, 1, 2));
    EXPECT_EQ(t.record(4).logical("ACTIVE"), true);
    EXPECT_EQ(t.record(4).text("NAME"), "");
}

TEST(DbfUpdater, WritesChangedTextInTheTablesOwnCodePage)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("str.dbf");
    ASSERT_TRUE(QFile::copy(GRANEL_TEST_DATA_DIR "/dbase/python_dbf_cp1251.dbf", path));
    // Makes the copy readable and writable by its owner before the updater opens it to save.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        DbfUpdater u(path);
        u.setText(0, u.requireField("NAME"), QStringLiteral("Всего «по району»"));
        u.save();
    }
    const QByteArray after = testsupport::readFile(path);
    // The mark stays 0xC9, and the new text is stored in 1251 bytes.
    EXPECT_EQ(quint8(after[29]), 0xC9);
    EXPECT_TRUE(after.contains(QByteArray("\xC2\xF1\xE5\xE3\xEE \xAB", 7))); // "Всего «" in 1251
    EXPECT_EQ(DbfTable(path).record(0).text("NAME"), QStringLiteral("Всего «по району»"));
    EXPECT_EQ(DbfTable(path).record(1).text("NAME"), QStringLiteral("Ёлка «зелёная»"));
}

TEST(DbfUpdater, KeepsAFoxProHeaderAndFailsCleanlyOnADamagedFile)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("vfp.dbf");
    ASSERT_TRUE(QFile::copy(GRANEL_TEST_DATA_DIR "/dbase/python_dbf_vfp.dbf", path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        DbfUpdater u(path);
        u.setNumber(0, u.requireField("VALUE"), 2.5);
        u.save();
    }
    DbfTable t(path);
    // The version byte 0x30 survives the save.
    EXPECT_EQ(t.version(), 0x30);
    EXPECT_EQ(t.record(0).number("VALUE"), 2.5);
    EXPECT_EQ(t.record(0).text("KOD"), QStringLiteral("Ёж"));

    // The file is cut short; opening it for update must throw and leave the bytes on disk
    // unchanged.
    const QByteArray cut = testsupport::readFile(path).left(0x168 + 5);
    testsupport::writeFile(path, cut);
    // The braces are needed: DbfUpdater(path) as a statement would declare a variable named path
    // instead of constructing from it.
    EXPECT_THROW(DbfUpdater{path}, Error);
    EXPECT_EQ(testsupport::readFile(path), cut);
}
