// Reading dBase tables: files made by another program, and damaged files that must give a clear
// error instead of reading past the data.
#include "dbase/DbfTable.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dbase;

namespace {

// The build defines GRANEL_TEST_DATA_DIR as a string literal, so "/dbase" is joined to it at
// compile time; the fixture tables read below live in that directory.
const QString dataDir = QStringLiteral(GRANEL_TEST_DATA_DIR "/dbase");

// A small valid table of three records: N;6;0 and C;10;0.
QString writeSample(const testsupport::TempDir& dir)
{
    const QString path = dir.filePath("sample.dbf");
    // Later tests patch this file at fixed offsets, so they depend on exactly this layout: ID
    // numeric of width 6, then NAME character of width 10, three records.
    DbfWriter w(path, {DbfField::numeric("ID", 6), DbfField::character("NAME", 10)});
    const char* names[] = {"один", "два", "три"};
    for (int i = 0; i < 3; ++i) {
        // IDs are 1, 2 and 3, so record index i holds ID i + 1; each value is set first and then
        // committed by appendRecord.
        w.setInteger(0, i + 1);
        w.setText(1, QString::fromUtf8(names[i]));
        w.appendRecord();
    }
    w.close();
    return path;
}

// A 32-byte file header, two 32-byte field descriptors and the one-byte field terminator make 97,
// the offset of the first record.
constexpr qsizetype SampleHeader = 32 + 2 * 32 + 1;
// The deletion mark plus ID (6) plus NAME (10) is 17 bytes, so record r starts at 97 + 17 * r and
// the whole file is 97 + 51 + 1 = 149 bytes with its end mark.
constexpr qsizetype SampleRecord = 1 + 6 + 10;

} // namespace

TEST(DbfTable, ReadsATableWrittenByPythonDbf)
{
    // Made by tests/data/dbase/make_fixture.py with Debian's python3-dbf.
    DbfTable t(dataDir + "/python_dbf_cp866.dbf");
    // 0x26 is one of the marks that the next test reads as code page 866.
    EXPECT_EQ(t.languageDriver(), 0x26);
    ASSERT_EQ(t.fields().size(), 5);
    EXPECT_EQ(t.fields()[2].type, FieldType::Numeric);
    EXPECT_EQ(t.fields()[2].width, 12);
    EXPECT_EQ(t.fields()[2].decimals, 2);
    ASSERT_EQ(t.recordCount(), 4);

    // Field names below mix lower, upper and mixed case on purpose, because lookup ignores case.
    const DbfRecord first = t.record(0);
    EXPECT_FALSE(first.isDeleted());
    EXPECT_EQ(first.text("name"), QStringLiteral("Городская больница №1"));
    EXPECT_EQ(first.number("id_lpu"), 150100.0);
    EXPECT_EQ(first.number("Summa"), 1234.5);
    EXPECT_EQ(first.date("born"), QDate(2023, 12, 31));
    EXPECT_EQ(first.logical("active"), true);

    const DbfRecord second = t.record(1);
    EXPECT_EQ(second.text("NAME"), "Plain ASCII");
    EXPECT_EQ(second.number("SUMMA"), -0.25);
    EXPECT_FALSE(second.date("BORN").isValid());
    EXPECT_EQ(second.logical("ACTIVE"), false);

    // A deletion mark does not hide a record: it is still counted, and its text still reads.
    EXPECT_TRUE(t.record(2).isDeleted());
    EXPECT_EQ(t.record(2).text("NAME"), QStringLiteral("Удалённая запись"));

    // In an all-blank record, text reads as empty, while number and logical give no value rather
    // than zero or false.
    const DbfRecord blank = t.record(3);
    EXPECT_EQ(blank.text("NAME"), "");
    EXPECT_EQ(blank.number("ID_LPU"), std::nullopt);
    EXPECT_EQ(blank.logical("ACTIVE"), std::nullopt);

    int live = 0;
    // Iteration visits every counted record, including deleted ones, so 4 records with one deleted
    // leave 3 live.
    for (const DbfRecord r : t)
        live += r.isDeleted() ? 0 : 1;
    EXPECT_EQ(live, 3);
}

TEST(DbfTable, ReadsTextInTheCodePageItsHeaderNames)
{
    // Saved by another program in code page 1251 (make_fixture.py): read as 1251, not as 866.
    const DbfTable windows(dataDir + "/python_dbf_cp1251.dbf");
    EXPECT_EQ(windows.languageDriver(), 0xC9);
    EXPECT_EQ(windows.codePage(), CodePage::Windows1251);
    EXPECT_EQ(windows.record(0).text("NAME"), QStringLiteral("Строка 1. Всего"));
    EXPECT_EQ(windows.record(1).text("NAME"), QStringLiteral("Ёлка «зелёная»"));
    // A table marked for a code page other than 866 or 1251 must be refused in the constructor,
    // with an error naming both the file and the code page.
    try {
        DbfTable latin(dataDir + "/python_dbf_cp1252.dbf");
        ADD_FAILURE() << "a table in code page 1252 was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("python_dbf_cp1252.dbf")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("1252")) << e.message().toStdString();
    }

    // One text written in the code page of each mark, with the mark set by hand.
    struct Case
    {
        quint8 mark;
        CodePage bytes;
        const char* refusal; // nullptr: read
    };
    // Only the mark byte is changed after writing, so the text keeps the bytes of the writer's
    // code page while the mark varies; mark 0x00 is read as 866.
    const Case cases[] = {
        {0x26, CodePage::Oem866, nullptr},
        {0x65, CodePage::Oem866, nullptr},
        {0x00, CodePage::Oem866, nullptr}, // no mark
        {0xC9, CodePage::Windows1251, nullptr},
        {0x57, CodePage::Windows1251, nullptr},
        {0x03, CodePage::Windows1251, "в кодовой странице 1252 (Windows, западная Европа) (метка 0x03)"},
        {0xC8, CodePage::Windows1251, "в кодовой странице 1250 (Windows, восточная Европа) (метка 0xC8)"},
        {0x01, CodePage::Oem866, "в кодовой странице 437 (DOS, США) (метка 0x01)"},
        {0xAB, CodePage::Oem866, "в неизвестной кодовой странице (метка 0xAB)"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        // The mark is traced as a number so that a failure names its case.
        SCOPED_TRACE(int(c.mark));
        // Every case rewrites the same file, and then patches it in memory.
        const QString path = dir.filePath("str.dbf");
        {
            DbfWriteOptions options;
            options.codePage = c.bytes;
            DbfWriter w(path, {DbfField::character("NAME", 20)}, options);
            w.setText(0, QStringLiteral("Сторка Ёё №5"));
            w.appendRecord();
            w.close();
        }
        // Offset 29 holds the language driver mark, as the writer tests also check.
        QByteArray bytes = testsupport::readFile(path);
        bytes[29] = char(c.mark);
        if (!c.refusal) {
            // fromBytes parses the patched bytes without writing them to disk; the path it is
            // given is the one the error message names.
            EXPECT_EQ(DbfTable::fromBytes(bytes, path).text(0, 0), QStringLiteral("Сторка Ёё №5"));
            continue;
        }
        try {
            DbfTable::fromBytes(bytes, path);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            // The message begins, in Russian, with the file's display path and the case's refusal
            // text (code page and mark), and then says that only tables in code pages 866 and 1251
            // are read.
            EXPECT_TRUE(e.message().startsWith("Файл \"" + displayPath(path) + "\" записан " +
                                               QString::fromUtf8(c.refusal) +
                                               "; читаются таблицы только в "
                                               "кодовых страницах 866 и 1251"))
                << e.message().toStdString();
        }
    }
}

TEST(DbfTable, ReadsAFoxProStyleHeaderWithoutEndMark)
{
    // 263 bytes follow the field terminator; the file has no 0x1A at the end.
    DbfTable t(dataDir + "/python_dbf_vfp.dbf");
    // With 263 extra bytes after the terminator, this record is found only if its offset is taken
    // from the header length field.
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fields()[1].type, FieldType::Float);
    EXPECT_EQ(t.record(0).text("kod"), QStringLiteral("Ёж"));
    EXPECT_EQ(t.record(0).number("value"), 3.125);
}

TEST(DbfTable, FieldNamesAreFoundWithoutRegardToCase)
{
    testsupport::TempDir dir;
    DbfTable t(writeSample(dir));
    // The three calls pass a plain C string, a UTF-16 literal and a QString, and each must find
    // NAME at index 1.
    EXPECT_EQ(t.fieldIndex("name"), 1);
    EXPECT_EQ(t.fieldIndex(u"Name"), 1);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("NAME")), 1);
    // A prefix is not a match; fieldIndex gives -1 here, while record().text with an unknown name
    // throws.
    EXPECT_EQ(t.fieldIndex("NAM"), -1);
    try {
        t.record(0).text("OMS");
        FAIL() << "no error for a missing field";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("OMS"));
        EXPECT_TRUE(e.message().contains("sample.dbf"));
    }
    // The sample has records 0 to 2 and fields 0 and 1, so record 3, record -1 and field 2 are all
    // out of range.
    EXPECT_THROW(t.text(3, 0), Error);
    EXPECT_THROW(t.text(-1, 0), Error);
    EXPECT_THROW(t.text(0, 2), Error);
}

TEST(DbfTable, DamagedFilesGiveAClearErrorNamingTheFile)
{
    using Damage = std::function<void(QByteArray&)>;
    struct Case
    {
        const char* what;
        Damage damage;
    };
    // Offsets refer to the 149-byte sample. Counts and lengths are little-endian: record count at
    // bytes 4 to 7, header length at 8 and 9, record length at 10 and 11; in a descriptor, byte 16
    // is the width and byte 17 its high byte. For example, header length 0x7FFF is 32767, far past
    // 149; count 0x7F0000FF is about 2.1 billion; chop(10) leaves 139 bytes, inside the third
    // record at 131 to 147; a NAME high byte of 1 gives width 266 in a 17-byte record.
    const Case cases[] = {
        {"truncated inside a record", [](QByteArray& f) { f.chop(10); }},
        {"truncated after the header", [](QByteArray& f) { f.truncate(SampleHeader + 2); }},
        {"cut inside the header", [](QByteArray& f) { f.truncate(40); }},
        {"empty file", [](QByteArray& f) { f.clear(); }},
        {"not a dBase file", [](QByteArray& f) { f[0] = 'P'; }},
        {"header length past the end", [](QByteArray& f) { f[8] = char(0xFF), f[9] = char(0x7F); }},
        {"header length too small", [](QByteArray& f) { f[8] = 40, f[9] = 0; }},
        {"record length below the fields", [](QByteArray& f) { f[10] = 5, f[11] = 0; }},
        {"record length zero", [](QByteArray& f) { f[10] = 0, f[11] = 0; }},
        {"no field terminator", [](QByteArray& f) { f[SampleHeader - 1] = 'X'; }},
        {"field of width zero", [](QByteArray& f) { f[32 + 16] = 0; }},
        {"record count far too large", [](QByteArray& f) { f[4] = char(0xFF), f[7] = char(0x7F); }},
        {"wide field past the record", [](QByteArray& f) { f[32 + 32 + 17] = 1; }},
    };
    testsupport::TempDir dir;
    const QByteArray good = testsupport::readFile(writeSample(dir));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        c.damage(bytes);
        // Every case overwrites the same file, so each error must name damaged.dbf.
        const QString path = testsupport::writeFile(dir.filePath("damaged.dbf"), bytes);
        try {
            DbfTable t(path);
            FAIL() << "opened";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains("damaged.dbf")) << e.what();
        }
    }
    // A file that does not exist also gives an Error, not a crash.
    EXPECT_THROW(DbfTable(dir.filePath("missing.dbf")), Error);
}

TEST(DbfTable, ToleratesTheUsualSlipsOfRealFiles)
{
    testsupport::TempDir dir;
    const QByteArray good = testsupport::readFile(writeSample(dir));

    QByteArray noEndMark = good;
    noEndMark.chop(1);
    // Without the trailing 0x1A, the table still opens with all three records.
    EXPECT_EQ(DbfTable(testsupport::writeFile(dir.filePath("a.dbf"), noEndMark)).recordCount(), 3);

    // A writer that did not update the count: the counted records are read, the rest ignored.
    QByteArray countBehind = good;
    // Byte 4 is the low byte of the little-endian record count, so 3 becomes 2 and the third
    // record is left unread.
    countBehind[4] = 2;
    DbfTable behind(testsupport::writeFile(dir.filePath("b.dbf"), countBehind));
    EXPECT_EQ(behind.recordCount(), 2);
    EXPECT_EQ(behind.record(1).text("NAME"), QStringLiteral("два"));

    // Padding after the fields in each record and NULs in place of blanks.
    QByteArray padded = good;
    // Offset 97 + 17 - 1 = 113 is the last byte of the first record, the final blank of its NAME;
    // a NUL there must be dropped the way a blank is.
    padded[SampleHeader + SampleRecord - 1] = '\0';
    DbfTable withNul(testsupport::writeFile(dir.filePath("c.dbf"), padded));
    EXPECT_EQ(withNul.record(0).text("NAME"), QStringLiteral("один"));
}

TEST(DbfTable, UnreadableValuesNameFieldRecordAndFile)
{
    testsupport::TempDir dir;
    QByteArray bytes = testsupport::readFile(writeSample(dir));
    // Offset 97 + 17 + 1 = 115 is the ID field of the second record, and six asterisks fill its
    // whole width.
    bytes.replace(SampleHeader + SampleRecord + 1, 6, "******"); // overflowed number in record 2
    DbfTable t(testsupport::writeFile(dir.filePath("bad.dbf"), bytes));
    // The bad value shows only when that field is read; the table still opens, and other records
    // still read.
    EXPECT_EQ(t.record(0).number("ID"), 1.0);
    try {
        t.record(1).number("ID");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("ID")) << e.what();
        // Records are numbered from 1 in the message, so index 1 appears as №2.
        EXPECT_TRUE(e.message().contains("№2")) << e.what();
        EXPECT_TRUE(e.message().contains("bad.dbf")) << e.what();
    }

    // Numbers with a comma or a plus sign, and dates that are not dates.
    struct Case
    {
        const char* stored;
        std::optional<double> value;
    };
    // Each stored text is exactly 6 bytes, the ID width, so the file length is kept; a comma is
    // read as the decimal point, and an all-blank field gives no value.
    const Case numbers[] = {{"  1,50", 1.5}, {"    +2", 2.0}, {"      ", std::nullopt}, {"  -0.5", -0.5}};
    for (const Case& c : numbers) {
        QByteArray b = testsupport::readFile(dir.filePath("sample.dbf"));
        // Offset 98 is the ID of the first record, just after its deletion mark at 97.
        b.replace(SampleHeader + 1, 6, c.stored);
        EXPECT_EQ(DbfTable(testsupport::writeFile(dir.filePath("n.dbf"), b)).number(0, 0), c.value)
            << c.stored;
    }
    const QString datePath = dir.filePath("d.dbf");
    {
        DbfWriter w(datePath, {DbfField::date("D")});
        w.setDate(0, QDate(2020, 1, 1));
        w.appendRecord();
    }
    QByteArray d = testsupport::readFile(datePath);
    // The 32-byte header, one 32-byte descriptor and the terminator make 65, and the deletion mark
    // puts the date at 66; February 30 is well formed but is no date, so the read throws.
    d.replace(32 + 32 + 1 + 1, 8, "20230230");
    EXPECT_THROW(DbfTable(testsupport::writeFile(datePath, d)).date(0, 0), Error);
}

TEST(DbfTable, EveryPrefixAndBrokenByteEitherReadsOrThrows)
{
    // Reads every value of every record of damaged copies; only dbase::Error may come out (the
    // sanitizer build shows that no read leaves the file's bytes).
    testsupport::TempDir dir;
    const QString path = dir.filePath("sample.dbf");
    {
        // NAME is 300 wide, more than one byte holds, so its width also uses the descriptor's high
        // byte; four fields make a 161-byte header.
        DbfWriter w(path, {DbfField::numeric("ID", 6), DbfField::character("NAME", 300), DbfField::date("D"),
                           DbfField::logical("L")});
        for (int i = 0; i < 3; ++i) {
            w.setInteger(0, i);
            w.setText(1, QStringLiteral("запись %1").arg(i));
            w.setDate(2, QDate(2020, 1, i + 1));
            w.setLogical(3, i % 2 == 0);
            w.appendRecord();
        }
        w.close();
    }
    const QByteArray good = testsupport::readFile(path);
    const auto readAll = [](const QByteArray& bytes) {
        try {
            // Each copy is detached so that the sanitizer sees exactly its bytes.
            const DbfTable t =
                DbfTable::fromBytes(QByteArray(bytes.constData(), bytes.size()), "damaged.dbf");
            for (qint64 r = 0; r < t.recordCount(); ++r) {
                for (int f = 0; f < t.fields().size(); ++f) {
                    (void)t.raw(r, f);
                    (void)t.text(r, f);
                    // number and date throw Error on fields whose bytes are not a number or a
                    // date, such as NAME, so the throw is caught for each field; when number
                    // throws, date is skipped for that field.
                    try {
                        (void)t.number(r, f);
                        (void)t.date(r, f);
                    } catch (const Error&) {
                    }
                    (void)t.logical(r, f);
                }
            }
        } catch (const Error&) {
        }
    };
    // Reads every proper prefix, from the empty file up to the file without its last byte.
    for (qsizetype n = 0; n < good.size(); ++n)
        readAll(good.left(n));
    // NUL, the field terminator 0x0D, 0x7F and 0xFF.
    const char values[] = {'\0', '\x0D', '\x7F', '\xFF'};
    // 32 + 4 * 32 + 1 = 161 covers every byte of the header and of the descriptors, and each byte
    // is tried with each of the four values.
    for (qsizetype i = 0; i < 32 + 4 * 32 + 1; ++i) {
        for (char v : values) {
            QByteArray b = good;
            b[i] = v;
            readAll(b);
        }
    }
}
