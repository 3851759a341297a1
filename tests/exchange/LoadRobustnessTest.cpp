// The load against files built to break it: malformed archives and tables (each refused with its
// message and the database untouched), figures and keys the database cannot hold, long change
// times, an unknown form, failed calls gathered into one list, a concurrent load of the same rows
// and the leftovers of a killed load.
#include "ExchangeFixture.h"

#include "common/TextCodec.h"
#include "db/Database.h"
#include "dbase/DbfWriter.h"
#include "dbase/ZipArchive.h"
#include "exchange/Loader.h"
#include "exchange/Unloader.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

using exchange::ExchangeFormat;
using exchange::ExchangeRequest;
using exchange::Report;
using exchangetest::ExchangeFixture;
using testsupport::readFile;

// The standard dBase layout: a 32-byte file header, one 32-byte descriptor for each of 30 fields,
// then a single terminator byte.
constexpr qsizetype kHeaderLength = 32 + 32 * 30 + 1;
constexpr qsizetype kRecordLength = 1 + 4 + 50 + 3 * 15 + 25 * 15;

// An archive written through libzip directly, with entry names exactly as given.
void writeRawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    // ZIP_TRUNCATE replaces any archive left at the path by an earlier case. Each ASSERT ends only
    // this helper, not the calling test.
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // With freep 0, libzip neither copies nor frees the buffer and reads it only at zip_close.
        // The byte arrays in `entries` therefore have to outlive the loop, which the const
        // reference guarantees.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        // ZIP_FL_ENC_RAW stores each name as raw bytes, so names like "../data.dbf",
        // "/tmp/data.dbf" or a case-only duplicate reach the archive unchanged.
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_ENC_RAW), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// `from` only unloads figures to produce a valid data.dbf and reglpu.dbf. `into` is the database
// every load runs against, and its `prompter` collects the messages and questions that the tests
// check.
class LoadRobustnessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The locale is set for each test, and TearDown restores C so the setting does not leak
        // into other tests.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        from.figure(150100, exchangetest::kForm30Staff, 1, 1);
        from.figure(150100, exchangetest::kForm30Staff, 2, 2);
        ui::NullProgress progress;
        ui::ScriptedPrompter quiet;
        // The unloaded bytes in `data` and `reg` are the well-formed baseline that the cases
        // patch, repack or copy under other names.
        ASSERT_TRUE(exchange::Unloader(from.database(), quiet, progress).run(from.request(150100)).done);
        data = readFile(from.work.filePath("out/data.dbf"));
        reg = readFile(from.work.filePath("out/reglpu.dbf"));
        // Every archive a test writes goes into this folder, which the request below points the
        // loader at.
        QDir().mkpath(source());
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString source() { return into.work.filePath("source"); }
    ExchangeRequest request()
    {
        // The request for institution 150100 comes from `into` and only its folder is redirected,
        // so the loader reads the test's own year150100.zip.
        ExchangeRequest r = into.request(150100);
        r.folder = source();
        return r;
    }
    exchange::LoadResult load(const ExchangeRequest& r)
    {
        // Each load runs in a fresh transaction on `into` and reports through the shared prompter.
        // NullProgress discards progress.
        ui::NullProgress progress;
        db::Transaction tr(into.database());
        return exchange::Loader(tr, prompter, progress).run(r);
    }
    // Figures in dBase fields wide enough for values and keys the database cannot hold.
    QString wideTable(const std::function<void(dbase::DbfWriter&)>& records)
    {
        // Only numeric fields 15 wide are widened. All other fields keep the widths of the
        // exchange format.
        QList<dbase::DbfField> fields = ExchangeFormat::figureFields(Report::Annual);
        for (dbase::DbfField& f : fields)
            if (f.type == dbase::FieldType::Numeric && f.width == 15)
                f.width = 20;
        // The table goes into its own "wide" folder, so it never overwrites the unloaded files in
        // out/.
        const QString path = into.work.filePath("wide/data.dbf");
        QDir().mkpath(into.work.filePath("wide"));
        dbase::DbfWriter w(path, fields);
        records(w);
        w.close();
        return path;
    }
    static void record(dbase::DbfWriter& w, qint64 lpu, std::optional<qint64> tabl, int nstr, int column,
                       double value, const QString& time = QStringLiteral("01.02.2024 10:00:00"))
    {
        w.setInteger("YEAR", exchangetest::kYear);
        w.setText("UPDATE_T", time);
        w.setInteger("ID_LPU", lpu);
        // std::nullopt leaves ID_TABL blank, which models a record without a table key.
        if (tabl)
            w.setInteger("ID_TABL", *tabl);
        else
            w.setBlank(w.requireField("ID_TABL"));
        w.setInteger("NSTR", nstr);
        // Only DATA_<column> is filled. Every other figure column of the record stays as the
        // writer leaves it.
        w.setNumber(QStringLiteral("DATA_%1").arg(column), value);
        w.appendRecord();
    }
    // data_obl is the table the loader fills, so zero here means nothing was stored.
    int storedRows() { return into.scalar("select count(*) from data_obl").toInt(); }

    ExchangeFixture from;
    ExchangeFixture into;
    QByteArray data, reg;
    ui::ScriptedPrompter prompter;
};

TEST_F(LoadRobustnessTest, MalformedArchivesAreRefusedAndChangeNothing)
{
    // `patched` copies the good table and overwrites bytes in place, keeping its length. In dBase,
    // offset 8 holds the two-byte header length and offset 4 the four-byte record count:
    // 0x7fffffff is 2147483647, the number the message quotes. Offset 32+32*5+16 is the length
    // byte of the sixth field descriptor; 0xc8 makes it 200.
    const auto patched = [this](qsizetype at, const QByteArray& bytes) {
        QByteArray d = data;
        d.replace(at, bytes.size(), bytes);
        return d;
    };
    const struct
    {
        const char* what;
        QList<QPair<QByteArray, QByteArray>> entries; // empty: the archive file holds `raw`
        QByteArray raw;
        const char* message;
        // Zero keeps the default. Only the bomb case sets 1 MiB, which its 4 MiB entry of zeros
        // exceeds.
        qint64 limit = 0;
    } cases[] = {
        {"truncated table",
         {{"data.dbf", data.left(data.size() - 200)}, {"reglpu.dbf", reg}},
         {},
         "файл обрезан"},
        {"wrong header length",
         {{"data.dbf", patched(8, QByteArray("\xff\xff", 2))}, {"reglpu.dbf", reg}},
         {},
         "неверная длина заголовка"},
        {"huge record count",
         {{"data.dbf", patched(4, QByteArray("\xff\xff\xff\x7f", 4))}, {"reglpu.dbf", reg}},
         {},
         "в заголовке 2147483647 записей"},
        {"wrong field width",
         {{"data.dbf", patched(32 + 32 * 5 + 16, QByteArray("\xc8", 1))}, {"reglpu.dbf", reg}},
         {},
         "меньше суммы ширин полей"},
        {"duplicate names",
         {{"data.dbf", data}, {"DATA.DBF", data}, {"reglpu.dbf", reg}},
         {},
         "встречается 2 раза"},
        {"zip-slip names", {{"../data.dbf", data}, {"../reglpu.dbf", reg}}, {}, "нет файла data.dbf"},
        {"absolute names", {{"/tmp/data.dbf", data}, {"/tmp/reglpu.dbf", reg}}, {}, "нет файла data.dbf"},
        {"empty file", {}, QByteArray(), "не является ZIP-архивом"},
        {"not a zip", {}, QByteArray("PK\x03\x04 this is no archive"), "не является ZIP-архивом"},
        {"bomb",
         {{"data.dbf", QByteArray(4 * 1024 * 1024, '\0')}, {"reglpu.dbf", reg}},
         {},
         "больше допустимого размера",
         1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = source() + "/year150100.zip";
        // Cases without entries write `raw` as the whole file: an empty file, or one that begins
        // with a ZIP signature and holds nothing valid.
        if (c.entries.isEmpty())
            testsupport::writeFile(archive, c.raw);
        else
            writeRawArchive(archive, c.entries);
        ExchangeRequest r = request();
        // The limit is set for every case, so the bomb's 1 MiB does not carry over into later
        // cases.
        r.unpackLimit = c.limit;
        // Clearing before each case lets the check below require exactly one message from this
        // load.
        prompter.clear();
        const auto result = load(r);
        EXPECT_FALSE(result.done);
        ASSERT_EQ(prompter.messages().size(), 1) << prompter.messages().join('\n').toStdString();
        EXPECT_TRUE(prompter.messages()[0].contains(QString::fromUtf8(c.message)))
            << prompter.messages()[0].toStdString();
        // Nothing may change: no figures, no load path, the institution name as before, no
        // data.dbf extracted into the work folder.
        EXPECT_EQ(storedRows(), 0);
        EXPECT_TRUE(into.scalar("select lastloadpath from polzovat").isNull());
        EXPECT_EQ(into.scalar("select name_lpu from lpu where id_lpu = 150100").toString(),
                  "ГБУ \"Тальская областная клиническая больница\"");
        EXPECT_FALSE(QFile::exists(into.work.filePath("data.dbf")));
        // Only a /tmp/data.dbf younger than five seconds fails the check, so an unrelated older
        // file there does not.
        EXPECT_FALSE(QFile::exists("/tmp/data.dbf") &&
                     QFileInfo("/tmp/data.dbf").lastModified().secsTo(QDateTime::currentDateTime()) < 5);
        // The archive is removed so no case can see the previous case's file.
        QFile::remove(archive);
    }
}

TEST_F(LoadRobustnessTest, FiguresAndKeysTheDatabaseCannotHoldAreRefusedByName)
{
    const QString longTime = QStringLiteral("05.03.2024 09:30:15 загружено из района 21"); // 42
    ASSERT_GT(longTime.size(), 40);
    const QString table = wideTable([&](dbase::DbfWriter& w) {
        record(w, 150100, exchangetest::kForm30Staff, 1, 1, 5);
        // 1e15 is quoted as 1000000000000000 in the expected list.
        record(w, 150100, exchangetest::kForm30Staff, 2, 1, 1e15);
        record(w, 150100, exchangetest::kForm30Staff, 3, 3, -9e15);
        // 150100 + 2^32 = 150100 + 4294967296 = 4295117396, the key the refusal names.
        record(w, 150100 + (qint64(1) << 32), exchangetest::kForm30Staff, 1, 1, 7);
        record(w, 150100, std::nullopt, 1, 1, 8);
        // kForm12Table + 2^32 gives 4295067497, that is 100201 + 4294967296.
        record(w, 150100, exchangetest::kForm12Table + (qint64(1) << 32), 1, 1, 9);
        // This record loads but is listed, because its 42-character time is cut. That is why
        // `failures` has six lines while refusedRows is 5 and loaded is 2: records 1 and 7.
        record(w, 150100, exchangetest::kForm12Table, 1, 1, 10, longTime);
    });
    dbase::ZipArchive::pack(source() + "/year150100.zip",
                            {{table, {}}, {from.work.filePath("out/reglpu.dbf"), {}}});
    ExchangeRequest r = request();
    // With a report folder set, the failure list is also written there as a file.
    r.reportFolder = into.work.filePath("reports");
    prompter.clear();
    const auto result = load(r);

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(result.refusedRows, 5);
    EXPECT_FALSE(result.clean());
    const QStringList expected = {
        "Запись 2 (ID_LPU 150100, ID_TABL 100101, строка 2): значение DATA_1 = 1000000000000000 не "
        "помещается в "
        "базу данных",
        "Запись 3 (ID_LPU 150100, ID_TABL 100101, строка 3): значение DATA_3 = -9000000000000000 не "
        "помещается в базу "
        "данных",
        "Запись 4: код учреждения ID_LPU = 4295117396 вне допустимых пределов",
        "Запись 5 (ID_LPU 150100, строка 1): не указан код таблицы ID_TABL",
        "Запись 6 (ID_LPU 150100, строка 1): код таблицы ID_TABL = 4295067497 вне допустимых пределов",
        "Запись 7 (ID_LPU 150100, ID_TABL 100201, строка 1): время изменения \"" + longTime +
            "\" сокращено до 40 знаков",
    };
    // The check uses `contains`, not equality, so other lines in the list do not fail the test.
    for (const QString& line : expected)
        EXPECT_TRUE(result.failures.contains(line)) << line.toStdString() << "\n"
                                                    << result.failures.join('\n').toStdString();
    // One list at the end, also saved beside the control sheets.
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages().last().startsWith("Не загружено записей: 5\n"));
    ASSERT_FALSE(result.failureFile.isEmpty());
    EXPECT_TRUE(QFileInfo(result.failureFile).fileName().startsWith("ERROR_LOAD_year150100_2023_от"));
    // The failure file is read as CP1251 before searching for the line of record 4.
    EXPECT_TRUE(codec::fromCp1251(readFile(result.failureFile)).contains(expected[3]));

    // Nothing out of range reached the database; refused rows stay empty catalogue rows.
    EXPECT_EQ(into.scalar("select count(*) from data_obl where abs(data_1) > 100000000 or abs(data_3) > "
                          "100000000")
                  .toInt(),
              0);
    EXPECT_EQ(into.scalar("select data_1 from data_obl where id_tabl = 100101 and nstr = 1").toInt(), 5);
    EXPECT_EQ(into.scalar("select data_1 from data_obl where id_tabl = 100101 and nstr = 2").toInt(), 0);
    // The cut time keeps exactly the first 40 characters.
    EXPECT_EQ(into.scalar("select update_time from data_obl where id_tabl = 100201 and nstr = 1").toString(),
              longTime.left(40));
}

TEST_F(LoadRobustnessTest, AnUnknownFormIsRefused)
{
    writeRawArchive(source() + "/year150100.zip", {{"data.dbf", data}, {"reglpu.dbf", reg}});
    ExchangeRequest r = request();
    // Choosing one form by name makes the loader check it against the year's catalogue before
    // reading any rows.
    r.allForms = false;
    r.form = QStringLiteral("ф.999");
    const auto result = load(r);
    EXPECT_TRUE(result.unknownForm);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(prompter.messages(),
              QStringList{"Форма \"ф.999\" не найдена в каталоге 2023 года. Загрузка не выполнена."});
    EXPECT_EQ(storedRows(), 0);
    // The refusal leaves both the figures and the stored load path untouched.
    EXPECT_TRUE(into.scalar("select lastloadpath from polzovat").isNull());
}

TEST_F(LoadRobustnessTest, FailedCallsAskOnceAndAreListedTogether)
{
    // Rows without a row number: every update call fails.
    const QString table = wideTable([&](dbase::DbfWriter& w) {
        record(w, 150100, exchangetest::kForm30Staff, 1, 1, 5);
        // NSTR is never set on these three records, so each of their update calls fails.
        for (int i = 0; i < 3; ++i) {
            w.setInteger("YEAR", exchangetest::kYear);
            w.setInteger("ID_LPU", 150100);
            w.setInteger("ID_TABL", exchangetest::kForm12Table);
            w.appendRecord();
        }
    });
    dbase::ZipArchive::pack(source() + "/year150100.zip",
                            {{table, {}}, {from.work.filePath("out/reglpu.dbf"), {}}});

    // Answering Yes to the single question continues the load. The three failures then come in one
    // final list, and the good record is stored.
    prompter.answer(ui::Answer::Yes);
    auto result = load(request());
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.failedCalls, 3);
    EXPECT_EQ(prompter.questions().size(), 1);
    EXPECT_TRUE(prompter.messages().last().startsWith("Не загружено записей: 3\n"));
    EXPECT_EQ(into.scalar("select data_1 from data_obl where id_tabl = 100101 and nstr = 1").toInt(), 5);

    // Stopping at the question stores nothing, and the counts say so.
    into.exec("delete from data_obl");
    prompter.clear();
    prompter.answer(ui::Answer::No);
    result = load(request());
    EXPECT_FALSE(result.figuresCommitted);
    EXPECT_TRUE(result.stoppedUnsaved);
    // 4 = one good record plus three without a row number. Answering No stores none of them, so
    // all four count as not stored.
    EXPECT_EQ(result.selected, 4);
    EXPECT_EQ(result.loaded, 0);
    EXPECT_EQ(result.notStored(), 4);
    EXPECT_EQ(prompter.questions().size(), 1);
    EXPECT_EQ(storedRows(), 0);
    EXPECT_TRUE(prompter.messages().last().startsWith(
        "Загрузка прервана: ни одна запись не сохранена (не загружено записей: 4)\n"))
        << prompter.messages().join('\n').toStdString();
}

TEST_F(LoadRobustnessTest, RecordsOfTablesTheCatalogueLacksAreRefusedAndListed)
{
    const QString table = wideTable([&](dbase::DbfWriter& w) {
        record(w, 150100, exchangetest::kForm30Staff, 1, 1, 5);
        // -5 and 999999 are table codes the catalogue lacks. The equality check below fixes both
        // the order of their lines and that no other failure appears.
        record(w, 150100, -5, 1, 1, 6);
        record(w, 150100, 999999, 2, 1, 7);
        record(w, 150100, exchangetest::kForm12Table, 1, 1, 8);
    });
    dbase::ZipArchive::pack(source() + "/year150100.zip",
                            {{table, {}}, {from.work.filePath("out/reglpu.dbf"), {}}});
    prompter.clear();
    const auto result = load(request());

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.selected, 4);
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(result.refusedRows, 2);
    EXPECT_FALSE(result.clean());
    EXPECT_EQ(
        result.failures,
        (QStringList{"Запись 2 (ID_LPU 150100, строка 1): таблицы с кодом ID_TABL = -5 нет в каталоге",
                     "Запись 3 (ID_LPU 150100, строка 2): таблицы с кодом ID_TABL = 999999 нет в каталоге"}));
    EXPECT_TRUE(prompter.messages().last().startsWith("Не загружено записей: 2\n"));
    // Counted against the database: only the two catalogue tables got rows.
    EXPECT_EQ(into.scalar("select count(*) from data_obl where id_tabl not in (select id_tabl from tables)")
                  .toInt(),
              0);
    EXPECT_EQ(into.scalar("select count(*) from data_obl where data_1 in (6, 7)").toInt(), 0);
    EXPECT_EQ(into.scalar("select data_1 from data_obl where id_tabl = 100201 and nstr = 1").toInt(), 8);
}

TEST_F(LoadRobustnessTest, AConcurrentLoadOfTheSameRowsSaysSoOnce)
{
    writeRawArchive(source() + "/year150100.zip", {{"data.dbf", data}, {"reglpu.dbf", reg}});
    // The first load creates the rows the second load will try to overwrite.
    ASSERT_TRUE(load(request()).done);
    // Another workstation holds row 1 in an unfinished load.
    auto other = into.db.attachAgain();
    db::Transaction holding(*other);
    db::Statement hold(holding, "update data_obl set data_1 = 99 where id_lpu = 150100 and nstr = 1");
    hold.execute();

    prompter.clear();
    const auto result = load(request());
    // The conflicting load stops with one message and commits no figures.
    EXPECT_TRUE(result.lockConflict);
    EXPECT_FALSE(result.figuresCommitted);
    EXPECT_EQ(prompter.messages(), QStringList{"Данные загружаются с другого рабочего места\n"
                                               "Загрузка прервана, загруженные данные не сохранены."});
    // After the rollback the lock is released and row 1 still holds the first load's value 1.
    holding.rollback();
    EXPECT_EQ(into.scalar("select data_1 from data_obl where id_lpu = 150100 and nstr = 1").toInt(), 1);
}

TEST_F(LoadRobustnessTest, LeftoversOfAKilledLoadAreRemoved)
{
    writeRawArchive(source() + "/year150100.zip", {{"data.dbf", data}, {"reglpu.dbf", reg}});
    // A folder of an older version, one of a process that has gone, and one of this process.
    const QString old = into.work.filePath("unpack-a1b2c3");
    // Process id 999999999 stands for a process that is gone, so its folder counts as a leftover.
    // The folder with the current process id is kept.
    const QString gone = into.work.filePath("unpack-999999999-a1b2c3");
    const QString alive =
        into.work.filePath(QStringLiteral("unpack-%1-a1b2c3").arg(QCoreApplication::applicationPid()));
    for (const QString& folder : {old, gone, alive}) {
        QDir().mkpath(folder);
        testsupport::writeFile(folder + "/data.dbf", "half written");
    }
    ASSERT_TRUE(load(request()).done);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(alive));
    // Exactly one unpack folder remains, so the load also removed the folder it unpacked into.
    const QStringList left = QDir(into.work.path()).entryList({"unpack-*"}, QDir::Dirs);
    EXPECT_EQ(left, QStringList{QFileInfo(alive).fileName()});
}

} // namespace
