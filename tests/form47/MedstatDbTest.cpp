// The Medstat folder on the demo region: codes, the recoding directory built from a small str.dbf,
// and the export of the region consolidation into medctat.dbf read back field by field.
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/CdxIndex.h"
#include "dbase/DbfLock.h"
#include "dbase/DbfTable.h"
#include "dbase/DbfWriter.h"
#include "form47/Medstat.h"
#include "form47/MedstatCodes.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using form47::medstatFormCode;
using form47::medstatTableCode;

// Checks the pure code conversions without a database: a form number to its seven-character
// Medstat form code, a form and table pair to a six-character table code, the backup time stamp
// and line wrapping.
TEST(MedstatCodesTest, FormAndTableCodes)
{
    // Each pair is a form number and its expected code; forms 1, 101 and 4 do not follow the
    // zero-padded pattern seen in 541 -> "0540100", so every case is listed rather than derived.
    const QList<std::pair<int, const char*>> forms = {
        {120, "0120100"}, {101, "1000000"}, {1, "1310000"}, {541, "0540100"}, {542, "0540200"},
        {411, "0410100"}, {412, "0410200"}, {4, "0000000"}, {30, "0300000"},  {12, "0120000"},
    };
    // Streaming the form number into the assertion names the failing case in the test output.
    for (const auto& [forma, code] : forms)
        EXPECT_EQ(medstatFormCode(forma), QString::fromLatin1(code)) << forma;
    // For form 14, tables 2010 and 2020 both collapse to "002000" and 4010 to "004000", while 2030
    // keeps its own number; form 30 only zero-pads, so 1 becomes "000001".
    EXPECT_EQ(medstatTableCode(14, 2010), QStringLiteral("002000"));
    EXPECT_EQ(medstatTableCode(14, 2020), QStringLiteral("002000"));
    EXPECT_EQ(medstatTableCode(14, 4010), QStringLiteral("004000"));
    EXPECT_EQ(medstatTableCode(14, 2030), QStringLiteral("002030"));
    EXPECT_EQ(medstatTableCode(30, 2010), QStringLiteral("002010"));
    EXPECT_EQ(medstatTableCode(30, 1), QStringLiteral("000001"));
    // Day, month and two-digit year joined by dashes, then the time with dots: 5 March 2025
    // 14:07:09 gives "05-03-25 14.07.09", the stamp the export test later finds in the backup's
    // file name.
    EXPECT_EQ(form47::backupStamp(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("05-03-25 14.07.09"));
    // Cuts every third character and joins the pieces with CRLF, with no break after the last
    // piece: "abcdefg" gives "abc", "def" and "g".
    EXPECT_EQ(form47::Medstat::wrapped(QStringLiteral("abcdefg"), 3), QStringLiteral("abc\r\ndef\r\ng"));
}

namespace {

using Content = dbtest::ReportDatabaseFixture::Content;

// Members are initialized in declaration order, so fx, prompter and progress exist before medstat
// is built from them; moving medstat above them would hand it unconstructed objects.
struct MedstatFolder : ::testing::Test
{
    dbtest::ReportDatabaseFixture fx{Content::Demo};
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    form47::Medstat medstat{fx.database(), prompter, progress};
    QTemporaryDir dir;
    // The year before the demo's current one; yy is its two-digit form, used in GT, A1 and the
    // index keys.
    int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    QString yy = form47::twoDigitYear(year);

    MedstatFolder()
    {
        // A fixed clock makes the backup file name predictable for the assertions that look for
        // it.
        medstat.setClock([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)); });
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // str.dbf: ф.30 table 3100 with three rows (the table has four), table 1000 with seven (it has
    // fewer), no table 2100; ф.62 table 1000 only; no ф.12.
    void writeStr(const QString& gt)
    {
        // A1 is a 12-character key of a 3-digit form, a 6-digit table code and a 3-digit row, so
        // row 3 of ф.30 table 3100 is "030003100003"; GT holds the year code given by the caller.
        dbase::DbfWriter w(path(QStringLiteral("str.dbf")),
                           {dbase::DbfField::character(QStringLiteral("GT"), 2),
                            dbase::DbfField::character(QStringLiteral("A1"), 12),
                            dbase::DbfField::character(QStringLiteral("A2"), 60)});
        // Each call fills all three fields and then appends, so every record carries the same gt.
        auto add = [&](const QString& a1, const QString& a2) {
            w.setText("GT", gt);
            w.setText("A1", a1);
            w.setText("A2", a2);
            w.appendRecord();
        };
        // arg(r, 3, 10, '0') pads to three digits, so r = 7 gives "007".
        for (int r = 1; r <= 7; ++r)
            add(QStringLiteral("030001000%1").arg(r, 3, 10, QLatin1Char('0')),
                QStringLiteral("Штаты %1").arg(r));
        for (int r = 1; r <= 3; ++r)
            add(QStringLiteral("030003100%1").arg(r, 3, 10, QLatin1Char('0')),
                QStringLiteral("Койки %1").arg(r));
        add(QStringLiteral("062001000001"), QStringLiteral("Скорая помощь"));
        // Closed here so the file is complete before buildRecoding reads it.
        w.close();
    }
    // medctat.dbf with one record of ф.30 table 3100 row 001 of territory 7100.
    void writeMedctat(int valueWidth = 15)
    {
        // The value width is a parameter so the failure test can make the region's figures too
        // wide for the field.
        dbase::DbfWriter w(path(QStringLiteral("medctat.dbf")), form47::medctatFields(valueWidth));
        // A1, A2, A4, A5 and A6 form the key the export matches on; this record carries the same
        // key as the first row of table 3100 for territory 7100, so the export edits it rather
        // than appending a second one.
        w.setText("A1", yy);
        w.setText("A2", QStringLiteral("7100"));
        w.setText("A4", QStringLiteral("0300000"));
        w.setText("A5", QStringLiteral("003100"));
        w.setText("A6", QStringLiteral("001"));
        w.setText("SRT", QStringLiteral("Койки 1"));
        w.setInteger("N1", 1);
        // N2 starts at 0 so the export test can see it rewritten to 14.
        w.setInteger("N2", 0);
        w.setNumber("A81", 1.0);
        w.appendRecord();
        w.close();
    }
    // Field data_k of the region consolidation's stored row of ф.30's table.
    double figure(int tabl, int nstr, int k)
    {
        // A figure that is not stored reads as 0.
        return dbtest::storedFigure(fx.database(), year, 9, 30, tabl, nstr, k).value_or(0);
    }
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(MedstatFolder, RecodingPairsRowsByPositionAndListsWhatIsMissing)
{
    writeStr(yy);
    // The message list is printed on failure to show why the build was refused.
    ASSERT_TRUE(medstat.buildRecoding(
        dir.path(), year,
        {QStringLiteral("ф.30"), QStringLiteral("ф.12"), QStringLiteral("ф.62-экон.ГОДОВАЯ")}))
        << prompter.messages().join(QLatin1Char('|')).toStdString();
    // Only table 2100 (absent from str.dbf) and ф.62 table 2000 are reported; table 3100, with
    // fewer Medstat rows, and table 1000, with more, are not.
    EXPECT_EQ(prompter.messages(),
              QStringList({QStringLiteral(
                  "Формы, отсутствующие в медстате: ф.12\r\nТаблицы с несовпадениями: 30,2100; 62,2000")}));
    // The eight fields are year, form, table, row, form code, table code, Medstat row and row
    // name, joined with '|' for matching.
    const dbase::DbfTable convert(path(QStringLiteral("convert.dbf")));
    ASSERT_EQ(convert.fields().size(), 8);
    QStringList rows;
    for (qint64 r = 0; r < convert.recordCount(); ++r) {
        QStringList fields;
        for (int f = 0; f < 8; ++f)
            fields << convert.text(r, f);
        rows << fields.join(QLatin1Char('|'));
    }
    // Table 3100: four rows, the fourth without a Medstat row.
    EXPECT_TRUE(rows.contains(yy + QStringLiteral("|30|3100|1|0300000|003100|001|Койки 1")));
    EXPECT_TRUE(rows.contains(yy + QStringLiteral("|30|3100|3|0300000|003100|003|Койки 3")));
    // A row without a Medstat counterpart keeps its first four fields and leaves the Medstat
    // columns empty.
    EXPECT_TRUE(rows.contains(yy + QStringLiteral("|30|3100|4||||")));
    EXPECT_TRUE(rows.contains(yy + QStringLiteral("|62|1000|1|0620000|001000|001|Скорая помощь")));
    // str.dbf rows beyond the database table's row count are paired with nothing and so leave no
    // trace in the directory.
    EXPECT_FALSE(
        rows.join(QLatin1Char('\n')).contains(QStringLiteral("Штаты 7"))); // surplus Medstat rows ignored
    const dbase::CdxReader index(path(QStringLiteral("convert.cdx")));
    // An empty result from check means the index agrees with the table; the key count shows each
    // record is indexed once.
    EXPECT_TRUE(index.check(QStringLiteral("MDI")).isEmpty());
    EXPECT_EQ(index.keys(QStringLiteral("MDI")).size(), convert.recordCount());

    // Built already: asked first; another year's catalogue is refused and nothing changes.
    const QByteArray before = bytesOf(path(QStringLiteral("convert.dbf")));
    writeStr(QStringLiteral("19"));
    prompter.clear();
    // The Yes answers the question asked because convert.dbf already exists; the refusal comes
    // after it, from the year check on the new GT code.
    prompter.answer(ui::Answer::Yes);
    EXPECT_FALSE(medstat.buildRecoding(dir.path(), year, {QStringLiteral("ф.30")}));
    EXPECT_EQ(prompter.messages(),
              QStringList({QStringLiteral("Выбранный год не соответствует году в базе Медстата!")}));
    EXPECT_EQ(bytesOf(path(QStringLiteral("convert.dbf"))), before);
}

TEST_F(MedstatFolder, ExportEditsOneRecordAndAppendsTheOthers)
{
    writeStr(yy);
    writeMedctat();
    // The recoding is built first because the export places rows through it: row 4 of table 3100,
    // which has no pairing, is never written.
    ASSERT_TRUE(medstat.buildRecoding(dir.path(), year, {QStringLiteral("ф.30")}));
    prompter.clear();
    prompter.answer(ui::Answer::Yes); // the folder's name does not hold the year
    // Institution 9 is the region consolidation the figure helper reads; the false flag and empty
    // key list leave the table-by-table mode, which the demo test uses, switched off.
    form47::MedstatExportRequest request{
        dir.path(), year, 9, {QStringLiteral("ф.30")}, false, {}, QStringLiteral("7100")};
    const std::optional<form47::MedstatExportResult> result = medstat.exportFigures(request);
    ASSERT_TRUE(result.has_value()) << prompter.messages().join(QLatin1Char('|')).toStdString();
    // Exactly one question is asked, the year confirmation.
    EXPECT_EQ(prompter.questions(), QStringList({QStringLiteral("Выгрузить данные за %1 год?").arg(year)}));
    // The backup is made before writing and named with the fixed clock's stamp.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("backups/medctat(05-03-25 14.07.09).dbf"))));

    const dbase::DbfTable m(path(QStringLiteral("medctat.dbf")));
    QHash<QString, qint64> byKey;
    for (qint64 r = 0; r < m.recordCount(); ++r)
        byKey.insert(m.text(r, m.requireField("A5")) + m.text(r, m.requireField("A6")), r);
    // Table 3100 rows 1-3 (row 4 has no recoding) and table 1000's rows.
    ASSERT_TRUE(byKey.contains(QStringLiteral("003100001")));
    // Record 0 is the one written beforehand; it was matched on its key and updated, not
    // duplicated.
    EXPECT_EQ(byKey.value(QStringLiteral("003100001")), 0); // edited in place
    const qint64 bedsRow3 = byKey.value(QStringLiteral("003100003"), -1);
    // Row 3 had no record, so it was appended after record 0 and its index is above 0.
    ASSERT_GT(bedsRow3, 0);
    EXPECT_FALSE(byKey.contains(QStringLiteral("003100004")));
    // Figure k of a table numbered from 3 goes to field A8 followed by k + 2, its column number.
    for (int k : {1, 4, 12}) {
        EXPECT_DOUBLE_EQ(*m.number(0, m.requireField(QStringLiteral("A8%1").arg(k + 2))), figure(3100, 1, k))
            << k;
        EXPECT_DOUBLE_EQ(*m.number(bedsRow3, m.requireField(QStringLiteral("A8%1").arg(k + 2))),
                         figure(3100, 3, k))
            << k;
    }
    EXPECT_EQ(m.text(bedsRow3, m.requireField("A2")), QStringLiteral("7100"));
    EXPECT_EQ(m.text(bedsRow3, m.requireField("SRT")), QStringLiteral("Койки 3"));
    EXPECT_EQ(*m.number(bedsRow3, m.requireField("N1")), 3);
    EXPECT_EQ(*m.number(bedsRow3, m.requireField("N2")), 14);
    // The edited record gets the same N2 as the appended one, replacing the 0 written before.
    EXPECT_EQ(*m.number(0, m.requireField("N2")), 14); // was below N1
    EXPECT_EQ(result->added, QStringList{QStringLiteral("ф.30")});
    EXPECT_TRUE(result->label.startsWith(QStringLiteral("Результат:\r\n - Добавлены: ф.30")));

    const dbase::CdxReader index(path(QStringLiteral("medctat.cdx")));
    EXPECT_TRUE(index.check(QStringLiteral("MDI")).isEmpty());
    // The index key is yy, territory, form code, table code and row concatenated; find returns a
    // 1-based record number, hence bedsRow3 + 1.
    EXPECT_EQ(index.find(QStringLiteral("MDI"), (yy + QStringLiteral("71000300000003100003")).toLatin1()),
              quint32(bedsRow3 + 1));
}

TEST_F(MedstatFolder, FailedExportLeavesTheTableAsItWas)
{
    writeStr(yy);
    // The message below expects the field as N;4;2, four characters with two decimals, too narrow
    // for the region's values.
    writeMedctat(4); // values of the region do not fit four characters
    ASSERT_TRUE(medstat.buildRecoding(dir.path(), year, {QStringLiteral("ф.30")}));
    const QByteArray before = bytesOf(path(QStringLiteral("medctat.dbf")));
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    form47::MedstatExportRequest request{
        dir.path(), year, 9, {QStringLiteral("ф.30")}, false, {}, QStringLiteral("7100")};
    EXPECT_FALSE(medstat.exportFigures(request).has_value());
    // One message must name form, table, row, column, the field with its type, the file and the
    // record number.
    ASSERT_EQ(prompter.messages().size(), 1);
    // The message names the figure by form, table, row and column, and the dBase record.
    const QRegularExpression named(QStringLiteral(
        "^Выгрузка не выполнена, база Медстата не изменена: ф\\.30, таблица \\d+, строка \\d+, графа \\d+: "
        "Значение \"[^\"]+\" не помещается в поле A8\\d+ \\(N;4;2\\) файла \".*medctat\\.dbf\", запись "
        "№\\d+$"));
    EXPECT_TRUE(named.match(prompter.messages()[0]).hasMatch()) << prompter.messages()[0].toStdString();
    // The table is byte-identical and no index file was left behind by the failed attempt.
    EXPECT_EQ(bytesOf(path(QStringLiteral("medctat.dbf"))), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("medctat.cdx"))));

    // A damaged table: refused before any backup is made.
    QDir(path(QStringLiteral("backups"))).removeRecursively();
    QFile f(path(QStringLiteral("medctat.dbf")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Cutting the file to 100 bytes leaves a table the export must refuse.
    f.resize(100);
    f.close();
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    EXPECT_FALSE(medstat.exportFigures(request).has_value());
    EXPECT_FALSE(QDir(path(QStringLiteral("backups"))).exists());
}

TEST_F(MedstatFolder, ExportRefusesWhileAnotherProgramLocksTheTable)
{
    writeStr(yy);
    writeMedctat();
    ASSERT_TRUE(medstat.buildRecoding(dir.path(), year, {QStringLiteral("ф.30")}));
    const QByteArray before = bytesOf(path(QStringLiteral("medctat.dbf")));
    // Another handle holds record 1 locked, as the other program does while it edits the record.
    const int fd = ::open(QFile::encodeName(path(QStringLiteral("medctat.dbf"))).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = dbase::DbfTableLock::recordByte(1);
    l.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &l), 0);
    // A zero wait makes the export give up at once instead of retrying the lock.
    medstat.setLockWait(0);
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    form47::MedstatExportRequest request{
        dir.path(), year, 9, {QStringLiteral("ф.30")}, false, {}, QStringLiteral("7100")};
    EXPECT_FALSE(medstat.exportFigures(request).has_value());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].startsWith(
        QStringLiteral("Выгрузка не выполнена, база Медстата не изменена: Таблица \"")));
    EXPECT_TRUE(prompter.messages()[0].endsWith(
        QStringLiteral("medctat.dbf\" занята другой программой (заблокирована запись или вся таблица)")));
    EXPECT_EQ(bytesOf(path(QStringLiteral("medctat.dbf"))), before);
    // No backup folder exists, so the refusal came before the backup step.
    EXPECT_FALSE(QDir(path(QStringLiteral("backups"))).exists());

    // Once the record is released the export goes ahead.
    ::close(fd);
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    EXPECT_TRUE(medstat.exportFigures(request).has_value()) << prompter.messages().join('|').toStdString();
    EXPECT_NE(bytesOf(path(QStringLiteral("medctat.dbf"))), before);
}

TEST_F(MedstatFolder, ExportWhoseIndexCannotBeWrittenLeavesTableAndIndexAsTheyWere)
{
    writeStr(yy);
    writeMedctat();
    ASSERT_TRUE(medstat.buildRecoding(dir.path(), year, {QStringLiteral("ф.30")}));
    const QByteArray before = bytesOf(path(QStringLiteral("medctat.dbf")));
    // The index cannot be replaced: a folder holds its name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("medctat.cdx")));
    // Hidden entries are listed too, so any temporary file written aside would show up in the
    // comparison.
    const QStringList entriesBefore =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    form47::MedstatExportRequest request{
        dir.path(), year, 9, {QStringLiteral("ф.30")}, false, {}, QStringLiteral("7100")};
    EXPECT_FALSE(medstat.exportFigures(request).has_value());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].startsWith(QStringLiteral(
        "Выгрузка не выполнена, база Медстата не изменена (medctat.dbf и medctat.cdx прежние): ")))
        << prompter.messages()[0].toStdString();
    EXPECT_TRUE(prompter.messages()[0].contains(QStringLiteral("medctat.cdx")));
    EXPECT_EQ(bytesOf(path(QStringLiteral("medctat.dbf"))), before);
    // The folder is still in place, so nothing was moved over it.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("medctat.cdx"))).isDir());
    // Nothing written aside is left behind (the backup folder is new).
    QStringList entriesAfter =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The backups folder is made before the failure, so it is dropped before comparing.
    entriesAfter.removeAll(QStringLiteral("backups"));
    EXPECT_EQ(entriesAfter, entriesBefore);

    // With the way clear both are written, and the index matches the table.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("medctat.cdx")));
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    ASSERT_TRUE(medstat.exportFigures(request).has_value()) << prompter.messages().join('|').toStdString();
    const dbase::DbfTable m(path(QStringLiteral("medctat.dbf")));
    const dbase::CdxReader index(path(QStringLiteral("medctat.cdx")));
    // After the successful retry the index holds one key for each record.
    EXPECT_EQ(index.keys(QStringLiteral("MDI")).size(), m.recordCount());
}
