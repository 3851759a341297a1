// Unloading and loading exchange files against real databases: the file layout (golden files),
// the selection of rows, round trips into a second database, files of another program, damaged
// archives and tables, and the stops of a load.
#include "ExchangeFixture.h"

#include "db/Database.h"
#include "dbase/DbfTable.h"
#include "dbase/DbfWriter.h"
#include "dbase/ZipArchive.h"
#include "exchange/ExchangeCatalogue.h"
#include "exchange/LoadFileInspector.h"
#include "exchange/Loader.h"
#include "exchange/Unloader.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using exchange::ExchangeFormat;
using exchange::ExchangeRequest;
using exchange::Report;
using exchangetest::ExchangeFixture;
using exchangetest::kYear;
using testsupport::readFile;

// Prefix of the message a successful unload shows before it lists the institutions in the file.
const QString kDone = QStringLiteral("Операция успешно завершена");

class ExchangeTest : public ::testing::Test
{
protected:
    // The Russian locale is set for every test and reset to C afterwards, so locale-dependent
    // formatting seen by the code under test does not leak into other test suites.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // A fresh NullProgress per run; the shared prompter keeps collecting messages across calls
    // until a test clears it.
    exchange::UnloadResult unload(ExchangeFixture& fx, const ExchangeRequest& request)
    {
        ui::NullProgress progress;
        return exchange::Unloader(fx.database(), prompter, progress).run(request);
    }
    // The helper's transaction is never committed, so whatever the test sees afterwards in the
    // database was committed by the Loader itself.
    exchange::LoadResult load(ExchangeFixture& fx, const ExchangeRequest& request)
    {
        ui::NullProgress progress;
        db::Transaction tr(fx.database());
        return exchange::Loader(tr, prompter, progress).run(request); // uncommitted work is rolled back here
    }
    // A load into `into` from what `from` unloaded into its target folder.
    ExchangeRequest loadRequest(ExchangeFixture& into, ExchangeFixture& from, int lpuKey,
                                Report report = Report::Annual)
    {
        // Only the source folder comes from the other fixture; database, work folder, year and
        // login stay those of the destination.
        ExchangeRequest r = into.request(lpuKey, report);
        r.folder = from.work.filePath("target");
        return r;
    }
    // Renders matching rows as pipe-separated text so two databases can be compared as strings;
    // ordering by the first five columns makes the text independent of insert order, and
    // UPDATE_STAMP is left out of the comparison.
    static QString rowsOf(ExchangeFixture& fx, const QString& table, const QString& where)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(
            tr, QStringLiteral("select * from %1 where %2 order by 1, 2, 3, 4, 5").arg(table, where));
        st.execute();
        QString text;
        while (st.next()) {
            for (int i = 0; i < st.fieldCount(); ++i) {
                if (st.fieldName(i).compare(QStringLiteral("UPDATE_STAMP"), Qt::CaseInsensitive) != 0)
                    text += st.value(i).toString() + u'|';
            }
            text += u'\n';
        }
        return text;
    }

    // Scripted prompter recording every message and prompt; tests read messages() and call clear()
    // before the run they check.
    ui::ScriptedPrompter prompter;
};

// The dates of the header (bytes 1 to 3) are the day of writing; everything else must match.
QByteArray withoutDate(QByteArray bytes)
{
    // Files of four bytes or fewer are compared as they are, which also keeps the indexing within
    // range for empty or short reads.
    if (bytes.size() > 4)
        bytes[1] = bytes[2] = bytes[3] = 0;
    return bytes;
}

void expectGolden(const QString& written, const QString& name)
{
    const QString golden = QStringLiteral(GRANEL_TEST_DATA_DIR "/exchange/unload_150100/") + name;
    // With GRANEL_UPDATE_GOLDEN set, the golden file is replaced by the fresh output first, so the
    // comparison then passes and the data folder holds the new layout.
    if (qEnvironmentVariableIsSet("GRANEL_UPDATE_GOLDEN")) {
        QFile::remove(golden);
        QFile::copy(written, golden);
    }
    EXPECT_EQ(withoutDate(readFile(written)), withoutDate(readFile(golden))) << name.toStdString();
}

TEST_F(ExchangeTest, UnloadOfAnInstitutionWithoutDistrictMatchesTheGoldenFiles)
{
    // Four rows of 150100 cover a decimal, a missing change time, a four-decimal value and an
    // empty value; the 210100 row must not appear in this institution's file.
    ExchangeFixture fx;
    fx.figure(150100, exchangetest::kForm30Staff, 1, 12.5);
    fx.figure(150100, exchangetest::kForm30Staff, 2, 7, QString());          // no change time
    fx.figure(150100, exchangetest::kForm30Staff, 3, db::Decimal(26751, 4)); // 2.6751
    fx.figure(150100, exchangetest::kForm12Table, 1, db::Value());           // empty value
    fx.figure(210100, exchangetest::kForm30Staff, 1, 99);                    // someone else's

    const auto result = unload(fx, fx.request(150100));
    ASSERT_TRUE(result.done) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(prompter.messages(),
              QStringList{kDone +
                          "\n\nВ файле данные учреждения:\n150100 ГБУ \"Тальская областная клиническая "
                          "больница\""});
    // 150100 has swod ':4:9:' with no district, so the exchange key and archive name use its own
    // key.
    EXPECT_EQ(result.key, 150100);
    EXPECT_EQ(result.figureRows, 4);
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), "year150100.zip");

    QStringList names;
    for (const auto& entry : dbase::ZipArchive::entries(result.archivePath))
        names << entry.name;
    // The archive holds exactly the two tables, in this order.
    EXPECT_EQ(names, (QStringList{"data.dbf", "reglpu.dbf"}));
    const QString out = fx.work.filePath("out/");
    expectGolden(out + "data.dbf", "data.dbf");
    expectGolden(out + "reglpu.dbf", "reglpu.dbf");

    // Read back field by field.
    const dbase::DbfTable data(out + "data.dbf");
    EXPECT_EQ(data.languageDriver(), 0x26);
    // The annual data table has 30 fields, each checked against the layout ExchangeFormat
    // publishes.
    ASSERT_EQ(data.fields().size(), 30);
    const auto layout = ExchangeFormat::figureFields(Report::Annual);
    for (int i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(data.fields()[i].name, layout[i].name);
        EXPECT_EQ(data.fields()[i].typeCode, layout[i].typeCode);
        EXPECT_EQ(data.fields()[i].width, layout[i].width);
        EXPECT_EQ(data.fields()[i].decimals, layout[i].decimals);
    }
    EXPECT_EQ(data.record(0).text("update_t"), "01.02.2024 10:00:00");
    // Row 1 was stored with no update_time, so the unloader writes the request clock's moment
    // instead.
    EXPECT_EQ(data.record(1).text("UPDATE_T"), ExchangeFormat::dateTimeText(exchangetest::kNow));
    EXPECT_EQ(data.record(1).text("UPDATE_T"), "05.03.2024 09:30:15");
    // 2.6751 is written with two decimals, rounded to 2.68 and right-aligned in a 15-byte field:
    // 11 spaces then four characters.
    EXPECT_EQ(data.raw(2, data.requireField("DATA_1")), QByteArray("           2.68"));
    EXPECT_EQ(data.record(0).number("data_25"), 25.0);
    // A row stored with an empty data_1 reads back as no number rather than zero.
    EXPECT_EQ(data.record(3).number("DATA_1"), std::nullopt);
    EXPECT_EQ(data.record(3).number("ID_TABL"), exchangetest::kForm12Table);

    const dbase::DbfTable reg(out + "reglpu.dbf");
    ASSERT_EQ(reg.recordCount(), 1);
    EXPECT_EQ(reg.fields().last().name, "FORM");
    // Field 1 of the registration table is 254 characters wide.
    EXPECT_EQ(reg.fields()[1].width, 254);
    EXPECT_TRUE(
        reg.raw(0, reg.requireField("NAME_LPU")).startsWith("\x83\x81\x93 \"\x92\xa0\xab")); // ГБУ "Тал
    EXPECT_EQ(reg.record(0).text("name_lpu"), "ГБУ \"Тальская областная клиническая больница\"");
    EXPECT_EQ(reg.record(0).number("INDEX"), 640010);
    EXPECT_EQ(reg.record(0).text("OPEN_CL"), "2000-");
}

// Rows for 210100, 210200 (three tables) and 150100; the district run must take the four member
// rows and skip 150100.
TEST_F(ExchangeTest, UnloadSelectsTheDistrictOrTheFormsTablesInForce)
{
    ExchangeFixture fx;
    fx.figure(210100, exchangetest::kForm30Staff, 1, 1);
    fx.figure(210200, exchangetest::kForm30Staff, 1, 2);
    fx.figure(210200, exchangetest::kForm30Old, 1, 3);
    fx.figure(210200, exchangetest::kForm12Table, 1, 4);
    fx.figure(150100, exchangetest::kForm30Staff, 1, 5);

    // A member of district 21 unloads the whole district, and the message says so.
    auto result = unload(fx, fx.request(210100));
    // Asking for 210100 gives district key 21, because its swod ':4:9:21:' names district 21.
    ASSERT_TRUE(result.done);
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), "year21.zip");
    EXPECT_EQ(prompter.messages().value(0), kDone + "\n\nВ файле данные 2 учреждений:\n"
                                                    "210100 ГБУ \"Тальская городская больница № 1\"\n"
                                                    "210200 ГБУ \"Тальская городская поликлиника № 2\"");
    // Four rows: one of 210100 and three of 210200, including the table whose max_yeary is 2019,
    // since an all-forms unload does not filter on it.
    EXPECT_EQ(result.figureRows, 4);
    const dbase::DbfTable reg(fx.work.filePath("out/reglpu.dbf"));
    ASSERT_EQ(reg.recordCount(), 2); // the members, not the district's own record
    EXPECT_EQ(reg.record(0).number("ID_LPU"), 210100);
    EXPECT_EQ(reg.record(1).number("ID_LPU"), 210200);

    // Only the chosen form's tables that exist in its catalogue year.
    ExchangeRequest r = fx.request(210200);
    r.allForms = false;
    r.form = QStringLiteral("ф.30");
    result = unload(fx, r);
    ASSERT_TRUE(result.done);
    const dbase::DbfTable data(fx.work.filePath("out/data.dbf"));
    ASSERT_EQ(data.recordCount(), 2);
    for (const auto record : data)
        EXPECT_EQ(record.number("ID_TABL"), exchangetest::kForm30Staff);
}

TEST_F(ExchangeTest, UnloadStopsWithItsMessages)
{
    ExchangeFixture fx;
    fx.figure(210100, exchangetest::kForm30Staff, 1, 1);
    // Each case changes one field of a valid request and expects the run to stop with exactly one
    // message.
    struct Case
    {
        const char* what;
        std::function<void(ExchangeRequest&)> change;
        QString message;
    };
    const QList<Case> cases = {
        {"bad quarter", [](ExchangeRequest& r) { r.quarter = "5"; },
         "Некорректное значение при выборе квартала"},
        {"unknown institution", [](ExchangeRequest& r) { r.institutionKey = 999999; },
         "Учреждение не найдено"},
        {"by name",
         [](ExchangeRequest& r) {
             // With no key the institution is looked up by name, and an unknown name gives the
             // same message as an unknown key.
             r.institutionKey = 0;
             r.institution = "Нет такого";
         },
         "Учреждение не найдено"},
        {"no figures", [](ExchangeRequest& r) { r.year = 2000; },
         "Не найдены данные для выбранного учреждения !"},
        {"no quarterly figures",
         [](ExchangeRequest& r) {
             // No data_kvartal rows exist in this fixture, so a quarterly unload finds nothing.
             r.report = Report::Quarterly;
             r.institutionKey = 150100;
         },
         "Не найдены данные для выбранного учреждения !"},
    };
    for (const Case& c : cases) {
        prompter.clear();
        ExchangeRequest r = fx.request(210100);
        c.change(r);
        EXPECT_FALSE(unload(fx, r).done) << c.what;
        EXPECT_EQ(prompter.messages(), QStringList{c.message}) << c.what;
    }
}

TEST_F(ExchangeTest, UnloadCopiesTheTablesWhenTheArchiveCannotBeMade)
{
    ExchangeFixture fx;
    fx.figure(150100, exchangetest::kForm30Staff, 1, 1);
    // A directory sitting at the archive's path stops the zip from being written, forcing the
    // fallback that copies the plain tables into the target folder.
    QDir().mkpath(fx.work.filePath("target/year150100.zip/blocked"));
    const auto result = unload(fx, fx.request(150100));
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.copiedInstead);
    // Two messages: the archive error that announces the copy, then the usual success message.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].startsWith(
        "Ошибка создания *.zip архива. Программа сохранит файлы выгрузки "));
    EXPECT_TRUE(prompter.messages()[0].endsWith("data.dbf и reglpu.dbf на указанный Вами диск."));
    EXPECT_EQ(readFile(fx.work.filePath("target/data.dbf")), readFile(fx.work.filePath("out/data.dbf")));
    EXPECT_TRUE(QFileInfo::exists(fx.work.filePath("target/reglpu.dbf")));
}

TEST_F(ExchangeTest, RoundTripIntoASecondDatabaseGivesTheSameFigures)
{
    // The source has rows for both district members and for 150100; unloading 210200 writes the
    // whole of district 21.
    ExchangeFixture from;
    from.figure(210100, exchangetest::kForm30Staff, 1, 12.5);
    from.figure(210100, exchangetest::kForm30Staff, 2, db::Decimal(-31, 2), QString());
    from.figure(210200, exchangetest::kForm30Staff, 1, db::Value());
    from.figure(210200, exchangetest::kForm12Table, 2, 1e9);
    from.figure(150100, exchangetest::kForm30Staff, 1, 5);
    ASSERT_TRUE(unload(from, from.request(210200)).done);

    ExchangeFixture into;
    // The destination's punkt is changed first so the test can see the registration step overwrite
    // it from the file.
    into.exec("update lpu set punkt = 'старый пункт' where id_lpu = 210100");
    prompter.clear();
    const auto result = load(into, loadRequest(into, from, 210100));
    ASSERT_TRUE(result.done) << prompter.messages().join('\n').toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    // The key is the district's; four figure rows and two registration records are loaded.
    EXPECT_EQ(result.key, 21);
    EXPECT_EQ(result.loaded, 4);
    EXPECT_EQ(result.registrations, 2);

    // The stored rows (change time of row 2 is the unload's moment) ...
    const QString where = QStringLiteral("id_lpu in (210100, 210200) and nstr in (1, 2) and yeary = 2023 and "
                                         "not (id_lpu = 210100 and nstr = 2) and update_time is not null");
    EXPECT_EQ(rowsOf(into, "data_obl", where).toStdString(), rowsOf(from, "data_obl", where).toStdString());
    EXPECT_EQ(into.scalar("select update_time from data_obl where id_lpu = 210100 and nstr = 2").toString(),
              "05.03.2024 09:30:15");
    EXPECT_EQ(into.scalar("select data_1 from data_obl where id_lpu = 210100 and nstr = 2").toDecimal(),
              db::Decimal(-31, 2));
    // ... the catalogue rows the file lacks, created with zeros, and nothing of the other institution.
    EXPECT_EQ(into.scalar("select count(*) from data_obl where id_lpu = 210100 and id_tabl = 100101").toInt(),
              3);
    EXPECT_EQ(into.scalar("select data_5 from data_obl where id_lpu = 210100 and nstr = 3").toInt(), 0);
    EXPECT_EQ(into.scalar("select count(*) from data_obl where id_lpu = 150100").toInt(), 0);
    // Registration data restored, membership kept; the folder remembered.
    EXPECT_EQ(into.scalar("select punkt from lpu where id_lpu = 210100").toString(), "г. Тальск");
    // The registration step replaces punkt but swod keeps the destination's district membership.
    EXPECT_EQ(into.scalar("select swod from lpu where id_lpu = 210100").toString(), ":4:9:21:");
    // After a successful load the source folder is stored in the user's lastloadpath.
    EXPECT_EQ(into.scalar("select lastloadpath from polzovat where name = 'OPERATOR'").toString(),
              from.work.filePath("target"));
}

TEST_F(ExchangeTest, QuarterlyRoundTrip)
{
    ExchangeFixture from;
    // Quarter 2 and quarter 3 rows for table 500101, which the source has no catalogue entry for;
    // only the quarter 2 row is unloaded.
    from.exec("insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, update_time) "
              "values (2023, 2, 150100, 500101, 1, 3.5, 4, '10.07.2023 08:00:00')");
    from.exec("insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1) "
              "values (2023, 3, 150100, 500101, 1, 99)");
    ExchangeRequest r = from.request(150100, Report::Quarterly);
    r.quarter = "2";
    const auto unloaded = unload(from, r);
    ASSERT_TRUE(unloaded.done) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(unloaded.archivePath).fileName(), "kvartal150100.zip");
    EXPECT_EQ(unloaded.figureRows, 1);

    ExchangeFixture into;
    // The destination's quarterly catalogue lists row 2 for 500101, so the load adds that row with
    // zeros beside the loaded row 1, giving a count of 2.
    into.exec("insert into tables_kvartal (id_tabl, yeary, forma, tabl, name) values (500101, 2023, 1, 1, "
              "'Таблица 1')");
    into.exec("insert into stroki_kvartal (id_tabl, nstr) values (500101, 2)");
    ExchangeRequest lr = loadRequest(into, from, 150100, Report::Quarterly);
    lr.quarter = "2";
    prompter.clear();
    const auto result = load(into, lr);
    ASSERT_TRUE(result.done) << prompter.messages().join('\n').toStdString();
    const QString where = QStringLiteral("id_lpu = 150100 and kvartal = 2 and nstr = 1");
    EXPECT_EQ(rowsOf(into, "data_kvartal", where).toStdString(),
              rowsOf(from, "data_kvartal", where).toStdString());
    EXPECT_EQ(into.scalar("select count(*) from data_kvartal").toInt(), 2); // row 2 created with zeros
    // form2004 stays ':1:', as seeded in the destination's lpu_kvartal.
    EXPECT_EQ(into.scalar("select form2004 from lpu_kvartal where id_lpu = 150100").toString(), ":1:");
}

TEST_F(ExchangeTest, LoadTakesTheChosenFormOrAllFormsButTheExcludedTables)
{
    ExchangeFixture from;
    // Each row's data_1 holds its own table key, so the three rows are easy to tell apart.
    for (int tabl : {exchangetest::kForm30Staff, exchangetest::kExcluded, exchangetest::kForm12Table})
        from.figure(150100, tabl, 1, tabl);
    ASSERT_TRUE(unload(from, from.request(150100)).done);

    struct Case
    {
        bool allForms;
        QString form;
        QList<int> loaded;
    };
    const QList<Case> cases = {
        {true, {}, {exchangetest::kForm30Staff, exchangetest::kForm12Table}},
        {false, QStringLiteral("ф.12"), {exchangetest::kForm12Table}},
    };
    for (const Case& c : cases) {
        ExchangeFixture into;
        ExchangeRequest r = loadRequest(into, from, 150100);
        r.allForms = c.allForms;
        r.form = c.form;
        prompter.clear();
        const auto result = load(into, r);
        EXPECT_TRUE(result.done) << c.form.toStdString();
        // All three file rows are read either way; the choice of forms only decides which are
        // stored.
        EXPECT_EQ(result.selected, 3);
        db::Transaction tr(into.database(), db::Transaction::readParameters());
        db::Statement st(tr, "select distinct id_tabl from data_obl order by id_tabl");
        st.execute();
        QList<int> tables;
        while (st.next())
            tables << st.value(0).toInt();
        EXPECT_EQ(tables, c.loaded) << c.form.toStdString();
    }
}

TEST_F(ExchangeTest, EveryMatchingArchiveIsUnpackedTheNewestLast)
{
    ExchangeFixture from;
    from.figure(150100, exchangetest::kForm30Staff, 1, 1);
    ASSERT_TRUE(unload(from, from.request(150100)).done);
    const QString target = from.work.filePath("target/");
    // The first archive (data_1 = 1) is renamed so the second unload (data_1 = 2) can write
    // year150100.zip beside it; both names end in year150100.zip.
    QFile::rename(target + "year150100.zip", target + "old_year150100.zip");
    from.exec("update data_obl set data_1 = 2");
    ASSERT_TRUE(unload(from, from.request(150100)).done);
    // The renamed archive is the one written last.
    QFile old(target + "old_year150100.zip");
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // The renamed archive is given a later modification time, so ordering by time puts it last
    // even though it was written first.
    old.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    old.close();

    ExchangeFixture into;
    prompter.clear();
    const auto result = load(into, loadRequest(into, from, 150100));
    ASSERT_TRUE(result.done);
    ASSERT_EQ(result.archives.size(), 2);
    EXPECT_TRUE(result.archives[0].endsWith("/year150100.zip"));
    EXPECT_TRUE(result.archives[1].endsWith("/old_year150100.zip"));
    // The archive unpacked last wins: old_year150100.zip carries data_1 = 1, which overwrites the
    // 2 from year150100.zip.
    EXPECT_EQ(into.scalar("select data_1 from data_obl where nstr = 1").toInt(), 1);
}

TEST_F(ExchangeTest, LoadsTablesWrittenByAnotherProgram)
{
    ExchangeFixture into;
    const QString source = into.work.filePath("source");
    QDir().mkpath(source);
    const QString foreign = QStringLiteral(GRANEL_TEST_DATA_DIR "/exchange/foreign/");
    // Tables from the test data folder are packed into an archive under the name a load for 150100
    // looks for.
    dbase::ZipArchive::pack(source + "/year150100.zip",
                            {{foreign + "data.dbf", {}}, {foreign + "reglpu.dbf", {}}});
    ExchangeRequest r = into.request(150100);
    r.folder = source;
    const auto result = load(into, r);
    ASSERT_TRUE(result.done) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(into.scalar("select data_1 from data_obl where nstr = 1").toDecimal(), db::Decimal(125, 1));
    EXPECT_EQ(into.scalar("select data_25 from data_obl where nstr = 2").toDecimal(), db::Decimal(3125, 2));
    EXPECT_EQ(into.scalar("select update_time from data_obl where nstr = 1").toString(),
              "01.02.2024 10:00:00");
    // Row 2 of the file has no change time, so the load's clock moment is stored.
    EXPECT_EQ(into.scalar("select update_time from data_obl where nstr = 2").toString(),
              "05.03.2024 09:30:15");
    EXPECT_EQ(into.scalar("select name_lpu from lpu where id_lpu = 150100").toString(),
              "ГБУ \"Областная больница (из другой программы)\"");
    EXPECT_EQ(into.scalar("select fio_glavvr from lpu where id_lpu = 150100").toString(),
              "Иванов Иван Иванович");
    // The file replaces name and head fields but not swod, which keeps ':4:9:'.
    EXPECT_EQ(into.scalar("select swod from lpu where id_lpu = 150100").toString(), ":4:9:");
}

TEST_F(ExchangeTest, DamagedArchiveOrTableChangesNothing)
{
    ExchangeFixture from;
    from.figure(150100, exchangetest::kForm30Staff, 1, 1);
    ASSERT_TRUE(unload(from, from.request(150100)).done);
    const QString out = from.work.filePath("out/");
    QByteArray truncated = readFile(out + "data.dbf");
    // Dropping 200 bytes cuts the table short of the records its header announces.
    truncated.chop(200);

    const QList<std::pair<const char*, std::function<void(const QString&)>>> damage = {
        {"corrupt archive",
         [](const QString& archive) {
             // Bytes that start like a zip entry but are not a readable archive.
             testsupport::writeFile(archive, QByteArray("PK\x03\x04 not really a zip"));
         }},
        {"truncated table",
         [&](const QString& archive) {
             const QString bad = testsupport::writeFile(from.work.filePath("bad/data.dbf"), truncated);
             dbase::ZipArchive::pack(archive, {{bad, {}}, {out + "reglpu.dbf", {}}});
         }},
    };
    for (const auto& [what, spoil] : damage) {
        ExchangeFixture into;
        const QString source = into.work.filePath("source");
        QDir().mkpath(source);
        spoil(source + "/year150100.zip");
        ExchangeRequest r = into.request(150100);
        r.folder = source;
        prompter.clear();
        const auto result = load(into, r);
        EXPECT_FALSE(result.done) << what;
        ASSERT_EQ(prompter.messages().size(), 1) << what;
        // The one message names the archive for an unreadable zip and the table for a short one.
        EXPECT_TRUE(prompter.messages()[0].contains(what == std::string("corrupt archive") ? "year150100.zip"
                                                                                           : "data.dbf"))
            << prompter.messages()[0].toStdString();
        // In both cases no figures, no lastloadpath and no registration change reach the database.
        EXPECT_EQ(into.scalar("select count(*) from data_obl").toInt(), 0) << what;
        EXPECT_TRUE(into.scalar("select lastloadpath from polzovat").isNull()) << what;
        EXPECT_EQ(into.scalar("select name_lpu from lpu where id_lpu = 150100").toString(),
                  "ГБУ \"Тальская областная клиническая больница\"");
    }
}

TEST_F(ExchangeTest, FiguresAreCommittedBeforeTheRegistrationStep)
{
    ExchangeFixture from;
    from.figure(150100, exchangetest::kForm30Staff, 1, 1);
    from.figure(150100, exchangetest::kForm30Staff, 2, 2);
    ASSERT_TRUE(unload(from, from.request(150100)).done);
    // A registration table of another institution, and an unreadable value in row 2.
    const QString out = from.work.filePath("out/");
    QDir().mkpath(from.work.filePath("bad"));
    {
        // A registration table holding only key 777777, so the load finds no registration for
        // 150100.
        dbase::DbfWriter other(from.work.filePath("bad/reglpu.dbf"),
                               ExchangeFormat::registrationFields(Report::Annual));
        other.setInteger("ID_LPU", 777777);
        other.appendRecord();
        other.close();
    }
    QByteArray data = readFile(out + "data.dbf");
    const dbase::DbfTable table(out + "data.dbf");
    // Header: 32 bytes, 32 per field for 30 fields, and a terminator: 993. Record: deletion flag,
    // widths 4 and 50, then 28 fields of 15: 475.
    const qsizetype headerLength = 32 + 32 * 30 + 1, recordLength = 1 + 4 + 50 + 3 * 15 + 25 * 15;
    // DATA_1 of the second record: 993 + 475 skips the first record, then 1 + 4 + 50 + 45 skips
    // the flag and the first five fields, giving offset 1568.
    const qsizetype data1 = headerLength + recordLength + 1 + 4 + 50 + 45;
    data.replace(data1, 15, QByteArray("            abc"));
    const QString bad = testsupport::writeFile(from.work.filePath("bad/data.dbf"), data);
    ExchangeFixture into;
    const QString source = into.work.filePath("source");
    QDir().mkpath(source);
    dbase::ZipArchive::pack(source + "/year150100.zip",
                            {{bad, {}}, {from.work.filePath("bad/reglpu.dbf"), {}}});
    ExchangeRequest r = into.request(150100);
    r.folder = source;
    prompter.clear();
    const auto result = load(into, r);

    EXPECT_FALSE(result.done);
    // The figures are committed before the registration step stops the run, so done is false but
    // the figures stay.
    EXPECT_TRUE(result.figuresCommitted);
    // Both records are stored, one with its unreadable value as 0: the counts say exactly that.
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(result.failedCalls, 0);
    EXPECT_EQ(result.unreadableRecords, 1);
    EXPECT_EQ(result.notStored(), 0);
    EXPECT_FALSE(result.clean());
    // The registration stop, then one list of what was not read as written.
    ASSERT_EQ(prompter.prompts().size(), 2) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(prompter.messages()[0], "Не найдена регистрационная информация для выбранного учреждения !\n"
                                      "Загруженные данные сохранены в базе данных.");
    EXPECT_EQ(prompter.prompts()[1].caption, "Гранель");
    EXPECT_TRUE(
        prompter.messages()[1].startsWith("Загружено записей с нечитаемыми значениями (записаны как 0): "
                                          "1\nЗапись 2 (ID_LPU 150100, ID_TABL 100101, строка 2): "))
        << prompter.messages()[1].toStdString();
    EXPECT_FALSE(prompter.messages()[1].contains("Не загружено")) << prompter.messages()[1].toStdString();
    EXPECT_TRUE(prompter.messages()[1].contains("DATA_1")) << prompter.messages()[1].toStdString();
    // Seen from another attachment: committed, the unreadable value stored as 0.
    auto other = into.db.attachAgain();
    db::Transaction tr(*other, db::Transaction::readParameters());
    EXPECT_EQ(db::Statement(tr, "select data_1 from data_obl where nstr = 2").scalar().toInt(), 0);
    EXPECT_EQ(db::Statement(tr, "select data_2 from data_obl where nstr = 2").scalar().toInt(), 2);
    // Rows 1 and 2 from the file plus row 3 created from stroki give 3.
    EXPECT_EQ(db::Statement(tr, "select count(*) from data_obl").scalar().toInt(), 3);
}

TEST_F(ExchangeTest, ACatalogueRowWhoseFiguresAreRefusedIsStillCreatedEmpty)
{
    ExchangeFixture from;
    from.figure(150100, exchangetest::kForm30Staff, 1, 1);
    from.figure(150100, exchangetest::kForm30Staff, 2, 2);
    ASSERT_TRUE(unload(from, from.request(150100)).done);
    // Row 2 carries a figure the database cannot hold (NUMERIC(18,4) ends below 10^14), so the row
    // is refused.
    const QString out = from.work.filePath("out/");
    QByteArray data = readFile(out + "data.dbf");
    const qsizetype headerLength = 32 + 32 * 30 + 1, recordLength = 1 + 4 + 50 + 3 * 15 + 25 * 15;
    // Fifteen nines is about 10^15, above what NUMERIC(18,4) can hold, so the insert of row 2 is
    // refused.
    data.replace(headerLength + recordLength + 1 + 4 + 50 + 45, 15, QByteArray("999999999999999"));
    QDir().mkpath(from.work.filePath("bad"));
    const QString bad = testsupport::writeFile(from.work.filePath("bad/data.dbf"), data);
    ExchangeFixture into;
    const QString source = into.work.filePath("source");
    QDir().mkpath(source);
    dbase::ZipArchive::pack(source + "/year150100.zip", {{bad, {}}, {out + "reglpu.dbf", {}}});
    ExchangeRequest r = into.request(150100);
    r.folder = source;
    prompter.clear();
    const auto result = load(into, r);

    EXPECT_TRUE(result.figuresCommitted);
    // Row 1 is stored and row 2 refused; the report names the record, key, table, row and the
    // value that does not fit.
    EXPECT_EQ(result.loaded, 1);
    EXPECT_EQ(result.refusedRows, 1);
    EXPECT_FALSE(result.clean());
    EXPECT_TRUE(prompter.messages().last().contains("Запись 2 (ID_LPU 150100, ID_TABL 100101, строка 2): "
                                                    "значение DATA_1 = 999999999999999 не помещается"))
        << prompter.messages().join('\n').toStdString();
    // Every catalogue row of the table exists; the refused one holds zeros, as one the file lacks.
    EXPECT_EQ(into.scalar("select count(*) from data_obl where id_lpu = 150100 and id_tabl = 100101").toInt(),
              into.scalar("select count(*) from stroki where id_tabl = 100101").toInt());
    EXPECT_EQ(into.scalar("select data_1 from data_obl where id_lpu = 150100 and nstr = 1").toInt(), 1);
    // The refused row is then created like a row the file lacks: zeros and no change time.
    EXPECT_EQ(into.scalar("select data_2 from data_obl where id_lpu = 150100 and nstr = 2").toInt(), 0);
    EXPECT_TRUE(into.scalar("select update_time from data_obl where id_lpu = 150100 and nstr = 2").isNull());
}

TEST_F(ExchangeTest, LoadStopsWhenNothingIsSelected)
{
    ExchangeFixture from;
    from.figure(150100, exchangetest::kForm30Staff, 1, 1);
    ASSERT_TRUE(unload(from, from.request(150100)).done);
    ExchangeFixture into;
    ExchangeRequest r = loadRequest(into, from, 150100);
    // The file holds 2023 rows only, so a 2022 load selects nothing and stops before storing
    // anything.
    r.year = 2022;
    prompter.clear();
    EXPECT_FALSE(load(into, r).done);
    EXPECT_EQ(prompter.messages(), QStringList{"Не найдены данные для выбранного учреждения !"});
    EXPECT_EQ(into.scalar("select count(*) from data_obl").toInt(), 0);
}

TEST_F(ExchangeTest, InspectionNamesTheInstitutionYearAndForms)
{
    ExchangeFixture fx;
    fx.figure(150100, exchangetest::kForm30Staff, 1, 1);
    fx.figure(150100, exchangetest::kForm12Table, 1, 1);
    fx.figure(150100, exchangetest::kForm12Table, 2, 1);
    const auto result = unload(fx, fx.request(150100));
    ASSERT_TRUE(result.done);
    const auto summary =
        exchange::LoadFileInspector::inspect(fx.database(), result.archivePath, fx.work.filePath("tmp"));
    EXPECT_EQ(summary.yearLabel(), "Отчётный год: 2023");
    EXPECT_EQ(summary.lpuLabel(), "ЛПУ: ГБУ \"Тальская областная клиническая больница\"");
    ASSERT_EQ(summary.forms.size(), 2);
    // The order of forms in the summary is not checked, so the names are sorted before comparing.
    QStringList forms{summary.forms[0].form, summary.forms[1].form};
    forms.sort();
    EXPECT_EQ(forms, (QStringList{"ф.12", "ф.30"}));
    // 2020 is the yeary of the catalogue's tables.
    EXPECT_EQ(summary.forms[0].year, 2020);
}

TEST_F(ExchangeTest, DistrictUnloadTakesOnlyMembersOfThatDistrict)
{
    ExchangeFixture fx;
    // ":5:121:" holds the text "21" but is no member of district 21.
    fx.exec("insert into lpu (id_lpu, name_lpu, swod, form) values (510100, 'ГБУЗ \"Пятая больница\"', "
            "':5:121:', ':30:')");
    fx.figure(210100, exchangetest::kForm30Staff, 1, 1);
    fx.figure(510100, exchangetest::kForm30Staff, 1, 2);
    const auto result = unload(fx, fx.request(210100));
    ASSERT_TRUE(result.done);
    // Only 210100 matches district 21; 510100 is skipped even though its swod holds "21" inside
    // ':121:'.
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), "year21.zip");
    EXPECT_EQ(result.figureRows, 1);
    const dbase::DbfTable data(fx.work.filePath("out/data.dbf"));
    for (const auto record : data)
        EXPECT_EQ(record.number("ID_LPU"), 210100);
}

TEST_F(ExchangeTest, InstitutionListHoldsTheHandKeptConsolidations)
{
    ExchangeFixture fx;
    // Two consolidation records with swod ':9:' and no members, as the district record is seeded.
    fx.exec("insert into lpu (id_lpu, name_lpu, swod) values (47, 'Свод по ф.47', ':9:')");
    fx.exec("insert into lpu (id_lpu, name_lpu, swod) values (48, 'Свод по ф.47 (село)', ':9:')");
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    const QStringList names = exchange::ExchangeCatalogue::institutionNames(tr, Report::Annual);
    EXPECT_TRUE(names.contains("Свод по ф.47")) << names.join("; ").toStdString();
    EXPECT_TRUE(names.contains("Свод по ф.47 (село)"));
    EXPECT_TRUE(names.contains("ГБУ \"Тальская областная клиническая больница\""));
    // The read transaction is committed before figure() opens its own write transaction.
    tr.commit();

    // A hand-kept consolidation unloads its own rows.
    fx.figure(47, exchangetest::kForm30Staff, 1, 7);
    // Key 47 has swod ':9:' with no district entry, so it unloads under its own key and its own
    // rows.
    const auto result = unload(fx, fx.request(47));
    ASSERT_TRUE(result.done);
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), "year47.zip");
    EXPECT_EQ(result.figureRows, 1);
}

TEST_F(ExchangeTest, LoadTakesOnlyWhatThisRunUnpacked)
{
    ExchangeFixture from;
    from.figure(150100, exchangetest::kForm30Staff, 1, 1);
    ASSERT_TRUE(unload(from, from.request(150100)).done);
    ExchangeFixture into;
    ASSERT_TRUE(load(into, loadRequest(into, from, 150100)).done);
    // The figures of the first load are removed so only what a later run stores is counted.
    into.exec("delete from data_obl");

    // The tables of that load are still in "in"; a folder without the archive loads nothing.
    ASSERT_TRUE(QFile::exists(into.work.filePath("in/data.dbf")));
    ExchangeRequest r = into.request(150100);
    const QString empty = into.work.filePath("empty");
    QDir().mkpath(empty);
    r.folder = empty;
    prompter.clear();
    // Nothing is found in the folder, so the load stops with one message and removes the tables an
    // earlier run left in "in" instead of loading them again.
    const auto result = load(into, r);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.nothingFound);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0], "В папке " + QDir::toNativeSeparators(empty) +
                                          " не найден архив year150100.zip. Загрузка не выполнена.");
    EXPECT_EQ(into.scalar("select count(*) from data_obl").toInt(), 0);
    EXPECT_FALSE(QFile::exists(into.work.filePath("in/data.dbf")));

    // The plain tables of the chosen folder still load.
    QFile::copy(from.work.filePath("out/data.dbf"), empty + "/data.dbf");
    QFile::copy(from.work.filePath("out/reglpu.dbf"), empty + "/reglpu.dbf");
    prompter.clear();
    EXPECT_TRUE(load(into, r).done);
    EXPECT_GT(into.scalar("select count(*) from data_obl").toInt(), 0);
}

TEST(ExchangeFormatTest, KeysAndExclusions)
{
    // No district in ':4:9:' keeps the own key; ':4:9:21:' gives 21; ':20:43:21:' gives 43, not
    // the last entry; ':121:' gives no district, so 210100 is kept.
    EXPECT_EQ(ExchangeFormat::exchangeKey(150100, ":4:9:"), 150100);
    EXPECT_EQ(ExchangeFormat::exchangeKey(210100, ":4:9:21:"), 21);
    EXPECT_EQ(ExchangeFormat::exchangeKey(210100, ":20:43:21:"), 43);
    EXPECT_EQ(ExchangeFormat::exchangeKey(210100, ":121:"), 210100);
    int excluded = 0;
    // Counts the excluded keys among 300000 to 300999: 164, with 300600 inside and 300712 outside.
    for (int key = 300000; key < 301000; ++key)
        excluded += ExchangeFormat::isExcludedFromAllForms(key);
    EXPECT_EQ(excluded, 164);
    EXPECT_TRUE(ExchangeFormat::isExcludedFromAllForms(300600));
    EXPECT_FALSE(ExchangeFormat::isExcludedFromAllForms(300712));
}

} // namespace
