// Tables written by DbfWriter: exact bytes of header, field descriptors and records, number
// formatting and rounding, values that do not fit, wide character fields.
#include "dbase/DbfWriter.h"
#include "dbase/CodePageTable.h"
#include "dbase/DbfTable.h"
#include "dbase/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace dbase;

namespace {

QList<DbfField> figuresLayout()
{
    // Five leading fields parsed from NAME;TYPE;WIDTH;DECIMALS specs, then 25 numeric fields of
    // width 15 with 2 decimals, 30 fields in all.
    QList<DbfField> fields{DbfField::parse(u"YEAR;N;4;0"), DbfField::parse(u"UPDATE_T;C;50;0"),
                           DbfField::parse(u"ID_LPU;N;15;0"), DbfField::parse(u"ID_TABL;N;15;0"),
                           DbfField::parse(u"NSTR;N;15;0")};
    for (int k = 1; k <= 25; ++k)
        fields.append(DbfField::numeric(QStringLiteral("data_%1").arg(k), 15, 2));
    return fields;
}

QByteArray bytesAt(const QByteArray& file, qsizetype offset, qsizetype length)
{
    return file.mid(offset, length);
}

QByteArray padRight(const QByteArray& bytes, qsizetype width)
{
    // Pads with blanks on the right up to width, the way character fields are stored.
    return bytes + QByteArray(width - bytes.size(), ' ');
}

QByteArray padLeft(const QByteArray& bytes, qsizetype width)
{
    // Pads with blanks on the left up to width, the way numbers are right-aligned.
    return QByteArray(width - bytes.size(), ' ') + bytes;
}

} // namespace

TEST(DbfWriter, WritesHeaderDescriptorsAndRecordsByteForByte)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("reglpu.dbf");
    {
        DbfWriteOptions options;
        options.lastUpdate = QDate(2024, 3, 7);
        DbfWriter w(path,
                    {DbfField::numeric("id_lpu", 15), DbfField::character("Name_Lpu", 254),
                     DbfField::numeric("SUMMA", 8, 2), DbfField::date("BORN"), DbfField::logical("OK")},
                    options);
        // Fields are set by index or by name in any case, because names match without regard to
        // case.
        w.setInteger(0, 150100);
        w.setText("NAME_LPU", QStringLiteral("Ёж №1"));
        w.setNumber("summa", -3.14159);
        w.setDate(3, QDate(2023, 12, 31));
        w.setLogical(4, true);
        w.appendRecord();
        w.appendRecord(); // all blank
        w.close();
    }
    const QByteArray f = testsupport::readFile(path);
    // 193 = 0xC1, the C100 expected below.
    const qsizetype headerLength = 32 + 5 * 32 + 1;
    // 287 = 0x11F, the 1F01 expected below.
    const qsizetype recordLength = 1 + 15 + 254 + 8 + 8 + 1;
    // 193 + 2 * 287 + 1 = 768: header, two records and the end mark.
    ASSERT_EQ(f.size(), headerLength + 2 * recordLength + 1);

    // File header: version, date 2024-03-07 (YY since 1900), record count, lengths, driver 866.
    EXPECT_EQ(bytesAt(f, 0, 12), QByteArray::fromHex("037C0307"
                                                     "02000000"
                                                     "C100"
                                                     "1F01"));
    // Byte 29 holds the language driver.
    EXPECT_EQ(quint8(f[29]), 0x26);
    // The byte just before the first record is the field terminator.
    EXPECT_EQ(f[headerLength - 1], '\x0D');
    EXPECT_EQ(f.back(), '\x1A');

    // Field descriptors: name upper-cased and NUL-padded, type, width, decimals; C 254 in one byte.
    struct Expected
    {
        const char* name;
        char type;
        int b16;
        int b17;
    };
    // Byte 17 holds the decimals for N (SUMMA has 2) and the high width byte for C, which is zero
    // here because 254 < 256.
    const Expected descriptors[] = {{"ID_LPU", 'N', 15, 0},
                                    {"NAME_LPU", 'C', 254, 0},
                                    {"SUMMA", 'N', 8, 2},
                                    {"BORN", 'D', 8, 0},
                                    {"OK", 'L', 1, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(descriptors[i].name);
        const QByteArray d = bytesAt(f, 32 + 32 * i, 32);
        // The name is padded with NULs to the 11 bytes of the name area.
        EXPECT_EQ(d.left(11), QByteArray(descriptors[i].name).leftJustified(11, '\0'));
        EXPECT_EQ(d[11], descriptors[i].type);
        EXPECT_EQ(quint8(d[16]), descriptors[i].b16);
        EXPECT_EQ(quint8(d[17]), descriptors[i].b17);
    }

    // First record: live mark, numbers right-aligned, Cyrillic text in code page 866 bytes.
    const QByteArray r = bytesAt(f, headerLength, recordLength);
    // Offsets within the record: mark 0, ID 1 to 15, NAME 16 to 269, SUMMA 270 to 277, BORN 278 to
    // 285, OK 286.
    EXPECT_EQ(r[0], ' ');
    EXPECT_EQ(r.mid(1, 15), padLeft("150100", 15));
    EXPECT_EQ(r.mid(16, 254), padRight(QByteArray::fromHex("F0A620FC31"), 254));
    // -3.14159 rounds to -3.14 and is right-aligned in 8.
    EXPECT_EQ(r.mid(270, 8), padLeft("-3.14", 8));
    // Dates are stored as YYYYMMDD.
    EXPECT_EQ(r.mid(278, 8), QByteArray("20231231"));
    EXPECT_EQ(r.mid(286, 1), QByteArray("T"));
    // Second record: every field blank.
    EXPECT_EQ(bytesAt(f, headerLength + recordLength, recordLength), QByteArray(recordLength, ' '));

    // And our reader gives the values back.
    DbfTable t(path);
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.lastUpdate(), QDate(2024, 3, 7));
    EXPECT_EQ(t.record(0).text("name_lpu"), QStringLiteral("Ёж №1"));
    EXPECT_EQ(t.record(0).number("Id_Lpu"), 150100.0);
    // The value reads back rounded, as -3.14 rather than -3.14159.
    EXPECT_EQ(t.record(0).number("SUMMA"), -3.14);
    EXPECT_EQ(t.record(0).date("BORN"), QDate(2023, 12, 31));
    EXPECT_EQ(t.record(0).logical("OK"), true);
    EXPECT_EQ(t.record(1).number("SUMMA"), std::nullopt);
    EXPECT_FALSE(t.record(1).date("BORN").isValid());
    EXPECT_EQ(t.record(1).logical("OK"), std::nullopt);
}

TEST(DbfWriter, FiguresLayoutMatchesTheExchangeFormat)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("data.dbf");
    {
        DbfWriter w(path, figuresLayout());
        w.setInteger(0, 2024);
        w.setText(1, QStringLiteral("07.03.2024 10:15:00"));
        w.setInteger(2, 150100);
        w.setInteger(3, 300100);
        w.setInteger(4, 12);
        // 10.005 must come out as 10.01, because rounding is half away from zero on the decimal
        // form.
        w.setNumber(5, 10.005);
        // Index 29 is the last field; "1234567890.13" is 13 characters and fits within 15.
        w.setNumber(29, 1234567890.126);
        w.appendRecord();
        w.close();
    }
    DbfTable t(path);
    ASSERT_EQ(t.fields().size(), 30);
    EXPECT_EQ(t.fields()[5].name, "DATA_1");
    EXPECT_EQ(t.fields()[29].name, "DATA_25");
    EXPECT_EQ(t.fields()[29].width, 15);
    EXPECT_EQ(t.fields()[29].decimals, 2);
    EXPECT_EQ(t.raw(0, t.requireField("data_1")), padLeft("10.01", 15));
    EXPECT_EQ(t.raw(0, t.requireField("data_25")), padLeft("1234567890.13", 15));
    // A field that is never set stays all blanks.
    EXPECT_EQ(t.raw(0, t.requireField("data_2")), QByteArray(15, ' '));
    EXPECT_EQ(t.text(0, 1), QStringLiteral("07.03.2024 10:15:00"));
}

TEST(DbfWriter, FormatsNumbersRoundedHalfAwayFromZero)
{
    struct Case
    {
        double value;
        int width;
        int decimals;
        const char* expected;
    };
    // 999.995 becomes 1000.00, which still fits in 8; 41.5 and -41.5 round away from zero, not to
    // even; 123456789012345 fills all 15 places.
    const Case cases[] = {
        {2.675, 8, 2, "    2.68"}, // 2.675 is stored a hair below; the decimal form rounds up
        {1.005, 8, 2, "    1.01"},   {-1.005, 8, 2, "   -1.01"},
        {0.004, 8, 2, "    0.00"},   {-0.004, 8, 2, "    0.00"}, // no "-0.00"
        {999.995, 8, 2, " 1000.00"}, {12345.678, 8, 2, "12345.68"},
        {0.1 + 0.2, 6, 2, "  0.30"}, {42, 4, 0, "  42"},
        {41.5, 4, 0, "  42"},        {-41.5, 4, 0, " -42"},
        {1e-7, 10, 3, "     0.000"}, {123456789012345.0, 15, 0, "123456789012345"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const QString path = dir.filePath("n.dbf");
        {
            // Each case rewrites n.dbf with one field of the case's width and decimals.
            DbfWriter w(path, {DbfField::numeric("V", c.width, c.decimals)});
            w.setNumber(0, c.value);
            w.appendRecord();
            w.close();
        }
        // raw returns the stored bytes, so the comparison also sees the padding.
        EXPECT_EQ(DbfTable(path).raw(0, 0), QByteArray(c.expected));
    }
}

TEST(DbfWriter, ValueThatDoesNotFitIsAnErrorNotACut)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("w.dbf");
    DbfWriter w(path,
                {DbfField::numeric("SUMMA", 6, 2), DbfField::numeric("ID", 4), DbfField::character("C", 3)});
    // Each failing call must throw an Error naming both the offending field or text and the file.
    const auto expectError = [](auto&& call, const char* mention) {
        try {
            call();
            ADD_FAILURE() << "no error for " << mention;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(mention))) << e.what();
            EXPECT_TRUE(e.message().contains("w.dbf")) << e.what();
        }
    };
    expectError([&] { w.setNumber(0, 1000.0); }, "SUMMA");  // "1000.00" is 7 wide
    expectError([&] { w.setNumber(0, 999.995); }, "SUMMA"); // rounds up past the width
    // NaN has no decimal form, so it is refused.
    expectError([&] { w.setNumber(0, std::nan("")); }, "SUMMA");
    expectError([&] { w.setInteger(1, 12345); }, "ID");
    // -1000 needs 5 characters with its sign, one more than ID's 4.
    expectError([&] { w.setInteger(1, -1000); }, "ID");
    expectError([&] { w.setText(2, QStringLiteral("abcd")); }, "abcd");
    // Here "C" is the field's name, which the message must contain.
    expectError([&] { w.setDate(2, QDate(2020, 1, 1)); }, "C"); // wrong type
    expectError([&] { w.setText("MISSING", "x"); }, "MISSING");
    // The writer stays usable after the errors, and values that exactly fill their width are
    // accepted.
    w.setNumber(0, 999.99);
    w.setInteger(1, -999);
    w.setText(2, QStringLiteral("abc   ")); // trailing blanks are padding, not data
    w.appendRecord();
    w.close();
    DbfTable t(path);
    EXPECT_EQ(t.raw(0, 0), QByteArray("999.99"));
    EXPECT_EQ(t.raw(0, 1), QByteArray("-999"));
    EXPECT_EQ(t.text(0, 2), "abc");

    // With truncateLongText, text longer than the width is cut to the width instead of refused, so
    // "Ёжик" becomes "Ёжи".
    DbfWriteOptions cut;
    cut.truncateLongText = true;
    {
        DbfWriter c(path, {DbfField::character("C", 3)}, cut);
        c.setText(0, QStringLiteral("Ёжик"));
        c.appendRecord();
    } // the destructor completes the file
    EXPECT_EQ(DbfTable(path).text(0, 0), QStringLiteral("Ёжи"));
}

TEST(DbfWriter, RejectsBadFieldLists)
{
    testsupport::TempDir dir;
    // Refused lists: no fields, an 11-letter name, a non-Latin name, width 0, width 65536 (past
    // two bytes), numeric width 21, 3 decimals in width 4, and two names that differ only in case.
    const QList<QList<DbfField>> bad = {
        {},
        {DbfField::character("TOOLONGNAME", 5)},
        {DbfField::character("ИМЯ", 5)},
        {DbfField::character("A", 0)},
        {DbfField::character("A", 65536)},
        {DbfField::numeric("N", 21)},
        {DbfField::numeric("N", 4, 3)},
        {DbfField::character("A", 5), DbfField::numeric("a", 5)},
    };
    for (const auto& fields : bad)
        EXPECT_THROW(DbfWriter(dir.filePath("bad.dbf"), fields), Error);
    // A width that is not a number, or an unknown type letter, makes parse throw.
    EXPECT_THROW(DbfField::parse(u"YEAR;N;x;0"), Error);
    EXPECT_THROW(DbfField::parse(u"YEAR;Q;4;0"), Error);
    // parse accepts a character width of 500, past the one-byte range.
    const DbfField f = DbfField::parse(u"USL1;C;500;0");
    EXPECT_EQ(f.type, FieldType::Character);
    EXPECT_EQ(f.width, 500);
}

TEST(DbfWriter, WideCharacterFieldsKeepTheirWidthInTwoBytes)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("uslov_formir47.dbf");
    // 2990 + 5 = 2995 characters fit within 3000; usl is 8 + 490 = 498, within 500.
    const QString uplpu = QString(2990, u'ж') + QStringLiteral("конец");
    const QString usl = QStringLiteral("Условие ") + QString(490, u'1');
    {
        DbfWriter w(path, {DbfField::parse(u"KOD;N;10;0"), DbfField::parse(u"UPLPU;C;3000;0"),
                           DbfField::parse(u"USL1;C;500;0")});
        w.setInteger(0, 7);
        w.setText(1, uplpu);
        w.setText(2, usl);
        w.appendRecord();
        w.close();
    }
    const QByteArray f = testsupport::readFile(path);
    // 3000 = 11 * 256 + 184: 184 goes in byte 16 and 11 in byte 17 of the second descriptor; 500 =
    // 256 + 244 goes in the third.
    EXPECT_EQ(quint8(f[32 + 32 + 16]), 3000 % 256);
    EXPECT_EQ(quint8(f[32 + 32 + 17]), 3000 / 256);
    EXPECT_EQ(quint8(f[32 + 64 + 16]), 500 % 256);
    EXPECT_EQ(quint8(f[32 + 64 + 17]), 500 / 256);
    // Bytes 10 and 11 hold the record length, 3511.
    EXPECT_EQ(quint8(f[10]) + 256 * quint8(f[11]), 1 + 10 + 3000 + 500);

    DbfTable t(path);
    EXPECT_EQ(t.fields()[1].width, 3000);
    EXPECT_EQ(t.fields()[1].decimals, 0);
    EXPECT_EQ(t.fields()[2].width, 500);
    EXPECT_EQ(t.record(0).text("uplpu"), uplpu);
    EXPECT_EQ(t.record(0).text("usl1"), usl);
    EXPECT_EQ(t.record(0).number("kod"), 7.0);
}

TEST(DbfWriter, WindowsCodePageTablesUseTheirOwnBytesAndDriver)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("w1251.dbf");
    DbfWriteOptions options;
    options.codePage = CodePage::Windows1251;
    {
        DbfWriter w(path, {DbfField::character("NAME", 4)}, options);
        w.setText(0, QStringLiteral("Ёж"));
        w.appendRecord();
        w.close();
    }
    const QByteArray f = testsupport::readFile(path);
    // 0xC9 is the driver written for code page 1251.
    EXPECT_EQ(quint8(f[29]), 0xC9);
    // The NAME field starts at offset 66, after the 65-byte header and the deletion mark.
    EXPECT_EQ(f.mid(32 + 32 + 1 + 1, 4), QByteArray::fromHex("A8E62020"));
    // The header's mark decides how the file reads back, whatever a caller expects of unmarked files.
    EXPECT_EQ(DbfTable(path, CodePage::Windows1251).text(0, 0), QStringLiteral("Ёж"));
    EXPECT_EQ(DbfTable(path, CodePage::Oem866).text(0, 0), QStringLiteral("Ёж"));
}

TEST(DbfWriter, CharactersTheCodePageLacksAreWrittenAsTheirNearestEquivalent)
{
    struct Case
    {
        const char* typed;
        const char* in866; // as it reads back from a code page 866 table
        const char* in1251;
    };
    // Where a code page lacks a character, the text reads back with a substitute: straight quotes,
    // hyphens and three dots in 866, a plain letter for Ґ, and ? in both pages for ½ and ☺.
    const Case cases[] = {
        {"ГБУ «Больница №1»", "ГБУ \"Больница №1\"", "ГБУ «Больница №1»"},
        {"„Ромашка“ и ‘Лютик’", "\"Ромашка\" и 'Лютик'", "„Ромашка“ и ‘Лютик’"},
        {"2001–2005 — всё…", "2001-2005 - всё...", "2001–2005 — всё…"},
        {"Ґалицька лікарня", "Галицька лiкарня", "Ґалицька лікарня"},
        {"Ёжик ½ ☺", "Ёжик ? ?", "Ёжик ? ?"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const CodePage page : {CodePage::Oem866, CodePage::Windows1251}) {
            const QString path = dir.filePath("names.dbf");
            DbfWriteOptions options;
            options.codePage = page;
            // Each pass overwrites names.dbf with the current code page.
            DbfWriter w(path, {DbfField::character("NAME", 40)}, options);
            w.setText(0, QString::fromUtf8(c.typed));
            w.appendRecord();
            w.close();
            const QString expected = QString::fromUtf8(page == CodePage::Oem866 ? c.in866 : c.in1251);
            EXPECT_EQ(DbfTable(path).text(0, 0), expected);
            // stored gives, without writing anything, the same text that the round trip through
            // the file yields.
            EXPECT_EQ(CodePageTable::of(page).stored(QString::fromUtf8(c.typed)), expected);
        }
    }
}

TEST(DbfWriter, HundredThousandFigureRowsWriteAndReadQuickly)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("data.dbf");
    // 100000 records of the 30-field layout.
    constexpr int rows = 100000;
    QElapsedTimer timer;
    timer.start();
    {
        DbfWriter w(path, figuresLayout());
        const QString stamp = QStringLiteral("07.03.2024 10:15:00");
        for (int i = 0; i < rows; ++i) {
            w.setInteger(0, 2024);
            w.setText(1, stamp);
            w.setInteger(2, 150100 + i % 7);
            w.setInteger(3, 300100 + i / 1000);
            w.setInteger(4, i % 1000);
            for (int k = 0; k < 25; ++k)
                w.setNumber(5 + k, (i + k) * 0.25);
            w.appendRecord();
        }
        w.close();
    }
    const qint64 writeMs = timer.restart();
    DbfTable t(path);
    ASSERT_EQ(t.recordCount(), rows);
    double sum = 0;
    // Records are read in order and fields 5 to 29 in order, the same order as the expected sum
    // below.
    for (const DbfRecord r : t) {
        for (int k = 0; k < 25; ++k)
            sum += r.number(5 + k).value_or(0);
    }
    const qint64 readMs = timer.elapsed();
    double expected = 0;
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < 25; ++k)
            expected += (i + k) * 0.25;
    // Both sums add the same values in the same order, so they agree.
    EXPECT_DOUBLE_EQ(sum, expected);
    // Timings are recorded and printed but not asserted, so no time limit can fail the test.
    RecordProperty("write_ms", int(writeMs));
    RecordProperty("read_ms", int(readMs));
    std::printf("100000 rows: write %lld ms, read %lld ms\n", static_cast<long long>(writeMs),
                static_cast<long long>(readMs));
}
