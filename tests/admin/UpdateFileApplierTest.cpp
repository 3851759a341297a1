// Applying update files from a folder: questions, deletes, one procedure call per record, commit of
// a whole file or rollback of it, and the run ending at a file that cannot be opened.
#include "admin/AnnualUpdateKinds.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfWriter.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariant>

namespace {

using Row = QList<QVariant>;

// Writes a dBase file from "NAME;T;W;D" field texts and rows of values (null QVariant = blank).
void writeDbf(const QString& path, const QStringList& fieldTexts, const QList<Row>& rows)
{
    // Each "NAME;T;W;D" text is parsed into one field, and the list fixes the record layout before
    // any row is written. Every row must therefore give its values in the same order as
    // fieldTexts.
    QList<dbase::DbfField> fields;
    for (const QString& f : fieldTexts)
        fields << dbase::DbfField::parse(f);
    dbase::DbfWriter w(path, fields);
    for (const Row& row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            // A null value leaves that field unset, so the record keeps it blank. The first rule
            // row uses this to send no TIP.
            if (row[i].isNull())
                continue;
            if (fields[i].isNumber())
                w.setNumber(i, row[i].toDouble());
            else
                w.setText(i, row[i].toString());
        }
        // The record is appended only after all its fields are set. A row shorter than the field
        // list leaves the trailing fields blank.
        w.appendRecord();
    }
    // The file is closed before the applier opens it or a test patches its bytes.
    w.close();
}

// Field layout of the rules file uslov.dbf. The first test and the out-of-range cases share it, so
// both write records the applier takes as rules.
const QStringList rulesFields{"YEAR;N;4;0",       "KOD;N;20;0",   "LEFTUSL;C;254;0", "USL;C;2;0",
                              "RIGHTUSL;C;254;0", "TEXT;C;254;0", "TIP;N;10;0"};

class UpdateFileApplierTest : public ::testing::Test
{
protected:
    // The shared transaction tr is bound to the schema-only database. The In folder is made up
    // front, so each test starts with an existing, empty input folder; FolderMissingOrEmpty
    // removes it on purpose.
    UpdateFileApplierTest() : tr(fx.database()) { QDir().mkpath(in()); }

    QString in() const { return dir.filePath(QStringLiteral("In")); }
    QString inFile(const QString& name) const { return QDir(in()).filePath(name); }

    // Builds a new applier on each call with the annual kinds and script handling. It shares tr,
    // the scripted prompter and the null progress, so answers queued on prompter are used up in
    // the order this run asks its questions.
    QList<admin::UpdateFileResult> apply()
    {
        admin::UpdateFileApplier applier(fx.database(), tr, prompter, progress, admin::annualUpdateKinds(),
                                         admin::annualScriptHandling());
        return applier.applyFolder(in(), admin::annualFolderMessages());
    }

    // Reads the first column of every row in a separate read transaction, so it sees only what was
    // committed. Values are trimmed so padded text compares equal to the expected strings.
    QStringList column(const QString& sql)
    {
        db::Transaction read(fx.database(), db::Transaction::readParameters());
        db::Statement st(read, sql);
        st.execute();
        QStringList values;
        while (st.next())
            values << st.value(0).toString().trimmed();
        return values;
    }

    // Runs one statement on the shared transaction and commits it at once. Setup rows are then
    // visible both to the applier and to column().
    void exec(const QString& sql)
    {
        db::Statement st(tr, sql);
        st.execute();
        tr.commit();
    }

    // Schema-only content starts with empty tables, so every row a test checks was put there by
    // exec or by the applier.
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Schema};
    testsupport::TempDir dir;
    db::Transaction tr;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
};

// Four rules exist, and the file brings two 2024 rules whose KOD begins "1030030". Only the 2024
// rules with that prefix are replaced: 1030030001 and 1030030002 go. 1012012001 has another prefix
// and stays, and the 2023 rule stays though it has the same KOD as a removed one.
TEST_F(UpdateFileApplierTest, RuleFileReplacesOnlyTheRulesSharingYearAndFirstSevenCharacters)
{
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2024, 1030030001, '30,1000,1,1', "
         "'=', '0')");
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2024, 1030030002, '30,1000,1,2', "
         "'=', '0')");
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2024, 1012012001, '12,1000,1,1', "
         "'=', '0')");
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2023, 1030030001, '30,1000,1,1', "
         "'=', '0')");
    // The TEXT of the first row carries an apostrophe, which must arrive unchanged. That row's TIP
    // is blank; the second row's TIP is 911 and its USL is the two-character ">=".
    writeDbf(inFile("uslov.dbf"), rulesFields,
             {{2024, 1030030005.0, "30,1000,1,3", "=", "30,1000,2,3", "Д'Артаньян: строка 1", QVariant()},
              {2024, 1030030006.0, "30,1000,1,4", ">=", "0", "текст", 911}});
    // One Ok answers the single question asked for the rules file.
    prompter.answer(ui::Answer::Ok);

    const auto results = apply();

    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].outcome, admin::UpdateFileResult::Outcome::Applied);
    EXPECT_EQ(results[0].records, 2);
    EXPECT_EQ(prompter.questions(), QStringList{"Найдены условия контроля. Обновить?"});
    EXPECT_EQ(prompter.messages(), QStringList{"Условия контроля успешно обновлены"});
    EXPECT_EQ(column("select yeary || ':' || kod from uslov order by yeary, kod"),
              (QStringList{"2023:1030030001", "2024:1012012001", "2024:1030030005", "2024:1030030006"}));
    EXPECT_EQ(column("select text from uslov where kod = 1030030005"), QStringList{"Д'Артаньян: строка 1"});
    // coalesce turns a NULL TIP into -1. So "-1=" shows the blank TIP arrived as NULL, and "911>="
    // shows both TIP and the two-character USL arrived.
    EXPECT_EQ(column("select coalesce(tip, -1) || usl from uslov where yeary = 2024 and kod > 1030030004"),
              (QStringList{"-1=", "911>="}));
}

// Three files are offered. Results come back as grafs, raion, tables; grafs and tables fail, and
// raion still applies between them.
TEST_F(UpdateFileApplierTest, FailingFileRollsBackWholeAndLaterFilesAreStillOffered)
{
    // tables.dbf: the second record has no form number, which the table refuses.
    writeDbf(
        inFile("tables.dbf"),
        {"YEAR;N;10;0", "FORMA;N;10;0", "NAME;C;254;0", "NAME_SHO;C;50;0", "TABL;N;10;0", "ID_TABL;N;10;0"},
        {{2024, 30, "Форма 30", "30", 0, 500}, {2024, QVariant(), "без формы", "", 1000, 501}});
    // grafs.dbf lacks NCOL.
    writeDbf(inFile("grafs.dbf"), {"ID_TABL;N;10;0", "GRAFA;C;254;0", "FORMAT_COL;C;254;0", "FORMAT;C;5;0"},
             {{500, "Графа", "", ""}});
    // raion.dbf is the only good file. After it applies, the old 'Старый' row is gone and only the
    // file's two districts remain.
    writeDbf(inFile("raion.dbf"), {"RAION;C;20;0", "COD;N;20;0", "ID_SWOD;N;20;0", "NOMER;N;20;0"},
             {{"Южный", 7, 21, 1}, {"Северный", 8, 22, 2}});
    exec("insert into raion (raion, cod, id_swod, nomer) values ('Старый', 1, 20, 0)");
    // One Ok per offered file: a failed file does not stop the later ones from being asked.
    prompter.answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);

    const auto results = apply();

    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].fileName, "grafs.dbf");
    EXPECT_EQ(results[0].outcome, admin::UpdateFileResult::Outcome::Failed);
    EXPECT_TRUE(results[0].error.contains("NCOL", Qt::CaseInsensitive)) << results[0].error.toStdString();
    EXPECT_EQ(results[1].outcome, admin::UpdateFileResult::Outcome::Applied);
    EXPECT_EQ(results[2].fileName, "tables.dbf");
    EXPECT_EQ(results[2].outcome, admin::UpdateFileResult::Outcome::Failed);
    const QStringList messages = prompter.messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].startsWith("Сбой при обновлении, таблица граф не обновлена."));
    EXPECT_EQ(messages[1], "Данные успешно обновлены");
    EXPECT_TRUE(messages[2].startsWith("Сбой при обновлении, список таблиц не обновлён."));
    // The first tables record was valid, yet nothing of it is left: the whole file rolled back,
    // not just the bad record.
    EXPECT_TRUE(column("select id_tabl from tables").isEmpty()); // the first record went back too
    EXPECT_EQ(column("select raion from raion order by id_swod"), (QStringList{"Южный", "Северный"}));
}

// In each case the bad record's placeholder digits are overwritten with a value the writer could
// not produce. The error must name the file, record №2, the field and the reason, and the table
// must stay empty.
TEST_F(UpdateFileApplierTest, NumbersOutsideTheirColumnsRangeRefuseTheFileNamingRecordAndField)
{
    // Each file holds a good record and then one whose field carries what the dBase writer would
    // not write: the bytes of that field are replaced by hand.
    struct Case
    {
        QString file;
        QStringList fields;
        Row good, bad;
        // placeholder is the digits writeDbf wrote for the bad value; written is the text put in
        // their place.
        QByteArray placeholder, written; // right-aligned in the field
        QString why;
        QString table;
    };
    const QStringList demographyFields{
        "YEAR;N;10;0",     "NAME_RAI;C;254;0", "ID_LPU;N;10;0", "NASELENIE;N;10;0", "GOROD;N;10;0",
        "SELO;N;10;0",     "VZROSL;N;10;0",    "DETI;N;10;0",   "PODROST;N;10;0",   "PODROST_M;N;10;0",
        "RABVSEGO;N;10;0", "RABJEN;N;10;0",    "RABMUJ;N;10;0", "FERTILN;N;10;0"};
    const QStringList districtFields{"RAION;C;20;0", "COD;N;20;0", "ID_SWOD;N;20;0", "NOMER;N;20;0"};
    const QList<Case> cases = {
        {"uslov.dbf", rulesFields, Row{2024, 1030030001.0, "30,1000,1,1", "=", "0", "", 1},
         Row{2024, 7777777.0, "30,1000,1,2", "=", "0", "", 1}, "7777777", "1e300",
         "поле KOD: 1e300 вне допустимых пределов (от -9223372036854775808 до 9223372036854775807)", "uslov"},
        {"uslov.dbf", rulesFields, Row{2024, 1030030001.0, "30,1000,1,1", "=", "0", "", 1},
         Row{2024, 1030030002.0, "30,1000,1,2", "=", "0", "", 7777777}, "7777777", "9999999999",
         "поле TIP: 9999999999 вне допустимых пределов (от -2147483648 до 2147483647)", "uslov"},
        {"demograf.dbf", demographyFields, Row{2024, "р-н", 21, 9, 5}, Row{2024, "р-н", 22, 9, 7777777},
         "7777777", "4000000000", "поле GOROD: 4000000000 вне допустимых пределов", "demograf"},
        {"raion.dbf", districtFields, Row{"Южный", 7, 21, 1}, Row{"Северный", 8, 7777777, 2}, "7777777",
         "21.5", "поле ID_SWOD: 21.5 не является целым числом", "raion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        const QString path = inFile(c.file);
        writeDbf(path, c.fields, {c.good, c.bad});
        QByteArray bytes = testsupport::readFile(path);
        // lastIndexOf finds the placeholder in the bad record, the last one written. A result
        // above 0 shows it was found past the file's start.
        const qsizetype at = bytes.lastIndexOf(c.placeholder);
        ASSERT_GT(at, 0);
        // The field is right-aligned with blanks before the placeholder, and wide enough.
        const qsizetype n = std::max(c.placeholder.size(), c.written.size());
        bytes.replace(at + c.placeholder.size() - n, n, c.written.rightJustified(n, ' '));
        testsupport::writeFile(path, bytes);
        // Each case clears the prompter and queues one Ok, so the message count belongs to this
        // case alone.
        prompter.clear();
        prompter.answer(ui::Answer::Ok);

        const auto results = apply();

        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].outcome, admin::UpdateFileResult::Outcome::Failed);
        EXPECT_TRUE(results[0].error.contains(c.file + "\", запись №2, " + c.why))
            << results[0].error.toStdString();
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].contains(results[0].error));
        // A count of 0 means the good record was rolled back along with the bad one.
        EXPECT_EQ(column("select count(*) from " + c.table),
                  QStringList{"0"}); // the good record went back too
        // The file is removed so the next case's run sees only its own file; two cases reuse the
        // name uslov.dbf.
        QFile::remove(path);
    }
}

// Four files are written, but only two results come back. The first offered file is cancelled and
// reported Skipped. The next cannot be opened, which ends the run, so stroki.dbf gets no result
// and readme.txt is never an update file.
TEST_F(UpdateFileApplierTest, FileThatCannotBeOpenedEndsTheRunAndCancelSkips)
{
    // Plain text rather than a dBase table, so this file cannot be opened.
    testsupport::writeFile(inFile("grafs.dbf"), QByteArray("not a table at all"));
    writeDbf(inFile("demograf.dbf"), {"YEAR;N;10;0", "NAME_RAI;C;254;0", "ID_LPU;N;10;0"},
             {{2024, "р-н", 21}});
    writeDbf(inFile("stroki.dbf"), {"ID_TABL;N;10;0", "NSTR;N;10;0", "STROKA;C;254;0", "STR_COL;C;254;0"},
             {{500, 1, "Всего", ""}});
    testsupport::writeFile(inFile("readme.txt"), QByteArray("ignored"));
    prompter.answer(ui::Answer::Cancel).answer(ui::Answer::Ok);

    const auto results = apply();

    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].outcome, admin::UpdateFileResult::Outcome::Skipped);
    EXPECT_EQ(results[1].outcome, admin::UpdateFileResult::Outcome::NotOpened);
    // The open error is the only message; the skipped file produces none.
    EXPECT_EQ(prompter.messages(),
              QStringList{"Ошибка при открытии файла <IN\\GRAFS.dbf>. Таблица граф не обновлена."});
    EXPECT_TRUE(column("select nstr from stroki").isEmpty());
}

TEST_F(UpdateFileApplierTest, FolderMissingOrEmpty)
{
    // The first run finds no folder, creates it, reports the created message and returns no
    // results. The second run finds the folder empty and reports that no files were found.
    QDir(in()).removeRecursively();
    EXPECT_TRUE(apply().isEmpty());
    EXPECT_TRUE(QDir(in()).exists());
    EXPECT_TRUE(apply().isEmpty());
    EXPECT_EQ(prompter.messages(),
              (QStringList{admin::annualFolderMessages().created, "Не найдены файлы для обновления"}));
}

TEST_F(UpdateFileApplierTest, StructureScriptAskedWithItsTextAndFailureReportsTheLine)
{
    testsupport::writeFile(inFile("update_sql.txt"),
                           QByteArray("create table t_new (a integer);\ninsert into t_new values (1);\n"));
    prompter.answer(ui::Answer::Ok);
    auto results = apply();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].outcome, admin::UpdateFileResult::Outcome::Applied);
    EXPECT_TRUE(prompter.questions().value(0).startsWith("Найден script-файл: <update_sql.txt> для изменения "
                                                         "структуры базы. Обновить?\n\ncreate table t_new"));
    EXPECT_EQ(prompter.messages(), QStringList{"Структура базы успешно изменена"});
    EXPECT_EQ(column("select a from t_new"), QStringList{"1"});

    prompter.clear();
    testsupport::writeFile(inFile("update_sql.txt"),
                           QByteArray("insert into t_new values (2);\n\nbroken statement;\n"));
    prompter.answer(ui::Answer::Ok);
    results = apply();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].outcome, admin::UpdateFileResult::Outcome::Failed);
    const QStringList messages = prompter.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Ошибка выполнения скрипта.")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("3")) << messages[0].toStdString();
    EXPECT_EQ(messages[1], admin::ScriptHandling().failure);
    // Only 1 remains: the insert of 2, made before the failure, was not kept.
    EXPECT_EQ(column("select a from t_new"), QStringList{"1"});
}

TEST_F(UpdateFileApplierTest, AFailedScriptKeepsNothingOrNamesWhatHadToBeCommitted)
{
    struct Case
    {
        QByteArray script;
        QString kept;        // the second message when something had to be committed; empty: nothing kept
        QStringList tables;  // tables of the script that exist afterwards
        QString rowsInRaion; // count(*) of raion afterwards
    };
    // In the first two cases everything is undone, tables and the raion row alike, and the
    // standard failure text follows. In the third, the create must be committed before the insert
    // into t_c can run, so t_c survives; its row and the raion row are still lost.
    const QList<Case> cases = {
        {"create table t_a (a integer);\ninsert into nosuchtable values (1);\n", {}, {}, "0"},
        {"create table t_b (a integer);\ncreate index t_b_a on t_b (a);\nalter table t_b add c integer;\n"
         "insert into raion (raion, cod) values ('Южный', 1);\nbroken statement;\n",
         {},
         {},
         "0"},
        // The insert into t_c cannot see the uncommitted table: the table is committed first.
        {"create table t_c (a integer);\ninsert into t_c values (1);\n"
         "insert into raion (raion, cod) values ('Южный', 1);\ninsert into nosuchtable values (2);\n",
         "Сбой при изменении структуры базы. Сохранены команды, выполненные до сбоя:\n"
         "  строка 1: create table t_c (a integer)\nОстальные изменения не сохранены.",
         {"T_C"},
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        testsupport::writeFile(inFile("update_sql.txt"), c.script);
        prompter.clear();
        prompter.answer(ui::Answer::Ok);
        const auto results = apply();
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].outcome, admin::UpdateFileResult::Outcome::Failed);
        const QStringList messages = prompter.messages();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[0].startsWith("Ошибка выполнения скрипта.")) << messages[0].toStdString();
        EXPECT_EQ(messages[1], c.kept.isEmpty() ? admin::ScriptHandling().failure : c.kept);
        EXPECT_EQ(column("select trim(rdb$relation_name) from rdb$relations where rdb$relation_name "
                         "starting with 'T_' order by 1"),
                  c.tables);
        EXPECT_EQ(column("select count(*) from raion"), QStringList{c.rowsInRaion});
        if (!c.tables.isEmpty()) {
            // t_c exists but is empty: only its create was kept.
            EXPECT_EQ(column("select count(*) from t_c"), QStringList{"0"});
        }
    }
}

} // namespace
