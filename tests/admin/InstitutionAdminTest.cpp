// The institution directory's tools: types and groups, institutions added from lpu.dbf, passports
// copied from the quarterly directory and saved from the passport tab, and monitoring.
#include "admin/InstitutionAdmin.h"
#include "admin/InstitutionPassport.h"
#include "admin/InstitutionTypes.h"
#include "admin/Monitoring.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfWriter.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

// Seeds three institutions, two of them with the same name 'Больница', so the lookups by name
// later must pick one of them.
class InstitutionAdminTest : public ::testing::Test
{
protected:
    InstitutionAdminTest() : main(fx.database())
    {
        // Only 1001 gets form and open_close; the others leave them null.
        exec("insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1001, 'ЦРБ', ':21:', '30', "
             "'2000-')");
        exec("insert into lpu (id_lpu, name_lpu, swod) values (1002, 'Больница', ':22:')");
        exec("insert into lpu (id_lpu, name_lpu, swod) values (1003, 'Больница', ':23:')");
    }

    // Commits and restarts main after each statement, so the seed is visible to the read
    // transactions and to the tools while main stays open.
    void exec(const QString& sql)
    {
        db::Statement st(main, sql);
        st.execute();
        main.commitAndRestart();
    }
    // Like the catalogue helper, but text is trimmed so values compare without trailing blanks.
    QStringList rows(const QString& sql)
    {
        db::Transaction read(fx.database(), db::Transaction::readParameters());
        db::Statement st(read, sql);
        st.execute();
        QStringList out;
        while (st.next()) {
            QStringList f;
            for (int i = 0; i < st.fieldCount(); ++i)
                f << (st.value(i).isNull() ? QStringLiteral("null") : st.value(i).toString().trimmed());
            out << f.join('|');
        }
        return out;
    }
    // The tools are given this callback to make their work durable; it commits and restarts main.
    std::function<void()> commit()
    {
        return [this] { main.commitAndRestart(); };
    }

    dbtest::ReportDatabaseFixture fx;
    db::Transaction main;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    testsupport::TempDir dir;
};

TEST_F(InstitutionAdminTest, TypesAndGroupsWithNamesAsTypedAndOneAssignmentPerPair)
{
    admin::InstitutionTypes types(fx.database(), prompter);
    // The three answers are an empty name, a cancelled prompt (nullopt) and a real name; only the
    // last creates a group.
    prompter.answerText(QString()).answerText(std::nullopt).answerText("Д'Артаньян и К°");
    EXPECT_FALSE(types.addGroup());
    EXPECT_FALSE(types.addGroup());
    const auto group = types.addGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(types.groups(), (QList<QPair<int, QString>>{{*group, "Д'Артаньян и К°"}}));

    prompter.answerText("Тип 'А'");
    const auto type = types.addType(*group);
    ASSERT_TRUE(type);
    // Assigning 1001 twice still gives one membership, so the type ends up with two members.
    types.assign(1001, *type);
    types.assign(1001, *type);
    types.assign(1002, *type);
    const auto members = types.members(*type);
    ASSERT_EQ(members.size(), 2);
    // The caption is built from the member count alone.
    EXPECT_EQ(admin::InstitutionTypes::captionFor(members.size()), "Группы ЛПУ - в списке 2 ЛПУ");

    // With No the member stays and remove returns false; with Yes it is removed.
    prompter.answer(ui::Answer::No).answer(ui::Answer::Yes);
    EXPECT_FALSE(types.remove(members[0].id));
    EXPECT_TRUE(types.remove(members[0].id));
    EXPECT_EQ(types.members(*type).size(), 1);
    EXPECT_EQ(prompter.questions().value(0), "Удалить выбранное учреждение из группы?");
}

TEST_F(InstitutionAdminTest, InstitutionsFromLpuDbfWholeFileOrNothing)
{
    // Each text gives name;type;size;decimals for DbfField::parse. The full list has thirteen
    // fields, and INDEX_PUNK is at position 11.
    const QStringList names{"ID_LPU;N;10;0",   "NAME_LPU;C;254;0",   "SWOD;C;254;0",
                            "FORM;C;254;0",    "OPEN_CLOSE;C;254;0", "MOSCOW_LOA;N;10;0",
                            "PUNKT;C;50;0",    "FIO_GLAVVR;C;50;0",  "TELEFON_GL;C;50;0",
                            "FIO_STAT;C;50;0", "TELEFON_ST;C;50;0",  "INDEX_PUNK;C;10;0",
                            "E_MAIL;C;50;0"};
    // Writes two records, keys 2001 and secondKey. The index field is set only when the file has
    // more than eleven fields: "65400" for 2001 and "б/н" for the other record.
    auto write = [&](const QString& path, const QStringList& fieldTexts, qint64 secondKey) {
        QList<dbase::DbfField> fields;
        for (const QString& f : fieldTexts)
            fields << dbase::DbfField::parse(f);
        dbase::DbfWriter w(path, fields);
        for (qint64 key : {qint64(2001), secondKey}) {
            w.setInteger(0, key);
            w.setText(1, "ФАП д'Ивановка");
            if (fields.size() > 11)
                w.setText(11, key == 2001 ? "65400" : "б/н");
            w.appendRecord();
        }
        w.close();
    };
    admin::InstitutionAdmin tools(fx.database(), main, prompter, progress, commit());
    // A missing field: named in the message, nothing added.
    write(dir.filePath("a.dbf"), names.mid(0, 5), 2002);
    prompter.answer(ui::Answer::Ok);
    EXPECT_FALSE(tools.addFromFile(dir.filePath("a.dbf")));
    EXPECT_TRUE(prompter.messages().value(0).contains("MOSCOW_LOA", Qt::CaseInsensitive));
    // The second record repeats an existing key: the first goes back too.
    write(dir.filePath("b.dbf"), names, 1001);
    prompter.answer(ui::Answer::Ok);
    EXPECT_FALSE(tools.addFromFile(dir.filePath("b.dbf")));
    EXPECT_EQ(rows("select count(*) from lpu"), QStringList{"3"});
    // A good file; an index that is not a number reads as 0.
    write(dir.filePath("c.dbf"), names, 2002);
    prompter.clear();
    prompter.answer(ui::Answer::Ok);
    EXPECT_TRUE(tools.addFromFile(dir.filePath("c.dbf")));
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(rows("select id_lpu, name_lpu, index_punkt from lpu where id_lpu > 2000 order by 1"),
              (QStringList{"2001|ФАП д'Ивановка|65400", "2002|ФАП д'Ивановка|0"}));
    // One confirmation is asked for the whole file.
    EXPECT_EQ(prompter.questions(), QStringList{"Добавить записи из Lpu.DBF?"});
}

TEST_F(InstitutionAdminTest, PassportsCopiedFromTheQuarterlyDirectoryOnlyForKnownInstitutions)
{
    // Only 1001 exists in lpu. Its passport fields come from lpu_kvartal, while name_lpu and swod
    // keep the lpu values. Institution 55 must not be added.
    exec("insert into lpu_kvartal (id_lpu, name_lpu, punkt, fio_glavvr, index_punkt, e_mail) values "
         "(1001, 'кв', 'с. Тальское', 'Иванов И.И.', 654000, 'crb@x.ru')");
    exec("insert into lpu_kvartal (id_lpu, name_lpu, punkt) values (55, 'только квартальное', 'п. Нигде')");
    admin::InstitutionAdmin tools(fx.database(), main, prompter, progress, commit());
    ASSERT_TRUE(tools.copyPassportsFromQuarterly());
    EXPECT_EQ(
        rows("select name_lpu, punkt, fio_glavvr, index_punkt, e_mail, swod from lpu where id_lpu = 1001"),
        QStringList{"ЦРБ|с. Тальское|Иванов И.И.|654000|crb@x.ru|:21:"});
    EXPECT_EQ(rows("select count(*) from lpu"), QStringList{"3"});
}

TEST_F(InstitutionAdminTest, PassportSavedReadBackAndWorkstationRegistered)
{
    admin::InstitutionPassport passport(main, prompter, progress, commit());
    admin::PassportFields f;
    f.index = "65400";
    f.punkt = " с. Д'Артаньяново ";
    f.oms = "2";
    // Saving by the shared name updates only 1002 and leaves 1003 null. The punkt is trimmed, and
    // workstation "12345" is registered against 1002.
    ASSERT_TRUE(passport.save("Больница", f, "12345"));
    EXPECT_EQ(
        rows("select id_lpu, punkt, index_punkt, oms, swod from lpu where name_lpu = 'Больница' order by 1"),
        (QStringList{"1002|с. Д'Артаньяново|65400|2|:22:", "1003|null|null|null|:23:"}));
    EXPECT_EQ(rows("select name, reg_idlpu from registr_lpu"), QStringList{"12345|1002"});
    EXPECT_EQ(passport.read("Больница")->punkt, "с. Д'Артаньяново");
    // The name lookup is case-sensitive: the lower-case name finds nothing.
    EXPECT_FALSE(passport.read("больница").has_value());

    // Field checks: index of at most six digits, OMS 1 or 2; both may stay empty.
    struct Case
    {
        QString index, oms;
        bool accepted;
    };
    // The index must be at most six digits and OMS must be 1 or 2. Empty values pass, while seven
    // digits, a letter in the index, 3 or a letter in OMS are refused.
    for (const Case& c : {Case{"", "", true}, Case{"654000", "1", true}, Case{"6540001", "", false},
                          Case{"65a00", "", false}, Case{"", "3", false}, Case{"", "д", false}}) {
        admin::PassportFields g;
        g.index = c.index;
        g.oms = c.oms;
        // fieldProblem returns a message for a refused field and nullopt for an accepted one.
        EXPECT_EQ(!admin::InstitutionPassport::fieldProblem(g).has_value(), c.accepted)
            << c.index.toStdString() << "/" << c.oms.toStdString();
    }
    prompter.clear();
    // An unknown name is refused with the general write-error message.
    EXPECT_FALSE(passport.save("Нет такой", {}, "12345"));
    EXPECT_EQ(
        prompter.messages(),
        QStringList{"Ошибка записи. Не удалось сохранить изменения. Попробуйте перезапустить программу."});
    // An empty index stores null; OMS left empty keeps the stored mark.
    ASSERT_TRUE(passport.save("Больница", {}, "12345"));
    EXPECT_EQ(rows("select index_punkt, oms from lpu where id_lpu = 1002"), QStringList{"null|2"});
}

TEST_F(InstitutionAdminTest, MonitoringListsOpenTablesAndTheSecondAttachment)
{
    exec("insert into tables (id_tabl, yeary, forma, tabl, name) values (500, 2024, 30, 1000, 'Штаты')");
    // Петрова has an open date and type_block 0, Сидоров has no date and type_block 1. Only
    // Петрова's row is expected in the listing.
    exec("insert into registr (name, yeary, id_lpu, id_tabl, date_open, type_block) values "
         "('Петрова', 2024, 1001, 500, current_timestamp, 0)");
    exec("insert into registr (name, yeary, id_lpu, id_tabl, type_block) values ('Сидоров', 2024, 1002, 500, "
         "1)");
    const auto open = admin::Monitoring::openTables(fx.database());
    ASSERT_EQ(open.rows.size(), 1);
    EXPECT_EQ(open.rows[0][0].toString().trimmed(), "Петрова");
    EXPECT_EQ(open.rows[0][2].toString().trimmed(), "ЦРБ");
    // The table column combines the short form label, the table number and the table name.
    EXPECT_EQ(open.rows[0][3].toString(), "ф.30 - 1000 (Штаты)");
    EXPECT_EQ(admin::Monitoring::openTableTitles().size(), open.fieldCount());

    // A second attachment, so the connection list must show at least two.
    auto other = fx.attachAgain();
    // Reads the attachments of the database at the fixture's path with the given credentials. Each
    // title list must match the field count of its result.
    const auto connections = admin::Monitoring::connections(fx.path(), {}, "SYSDBA", "secret");
    EXPECT_GE(connections.rows.size(), 2);
    EXPECT_EQ(admin::Monitoring::connectionTitles().size(), connections.fieldCount());
    // The monitoring connection is gone afterwards: a second read sees the same number.
    EXPECT_EQ(admin::Monitoring::connections(fx.path(), {}, "SYSDBA", "").rows.size(),
              connections.rows.size());
}

} // namespace
