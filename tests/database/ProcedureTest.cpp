// Contracts of the report database's server procedures, on a fresh schema-only database.
#include "database/ReportDatabaseFixture.h"

#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

namespace {

using dbtest::ReportDatabaseFixture;

// Each test gets a fresh schema-only database and one transaction on it, opened after the fixture
// by declaration order.
class ProcedureTest : public ::testing::Test
{
protected:
    ReportDatabaseFixture fx;
    db::Transaction tr{fx.database()};

    // Runs a statement without a result in the shared transaction.
    void exec(const QString& sql) { db::Statement(tr, sql).execute(); }
    db::Value scalar(const QString& sql) { return db::Statement(tr, sql).scalar(); }

    // Writes row nstr of table 7 for institution 150100, year 2024, through update_data. data_1 is
    // first and data_k is k for k from 2 to 25, all as decimals with 4 places.
    void updateData(int nstr, double first, const QString& time = QStringLiteral("01.02.2024 10:00:00"))
    {
        db::Procedure p(tr, "update_data");
        p.set("yeary", 2024);
        p.set("update_time", time);
        p.set("id_lpu", 150100);
        p.set("id_tabl", 7);
        p.set("nstr", nstr);
        for (int k = 1; k <= 25; ++k)
            p.set(QStringLiteral("data_%1").arg(k), db::Decimal::fromDouble(k == 1 ? first : k, 4));
        p.execute();
    }
};

TEST_F(ProcedureTest, UpdateDataCreatesAMissingRowAndReplacesAnExistingOne)
{
    // A first write creates the row. 12.5 reads back equal to Decimal(125, 1).
    updateData(3, 12.5);
    EXPECT_EQ(scalar("select count(*) from data_obl").toInt(), 1);
    EXPECT_EQ(scalar("select data_1 from data_obl where nstr = 3").toDecimal(), db::Decimal(125, 1));
    EXPECT_EQ(scalar("select data_25 from data_obl where nstr = 3").toInt(), 25);

    // A second write of the same row replaces its values and update_time rather than adding a row.
    updateData(3, 7.25, QStringLiteral("02.02.2024 11:00:00"));
    EXPECT_EQ(scalar("select count(*) from data_obl").toInt(), 1);
    EXPECT_EQ(scalar("select data_1 from data_obl where nstr = 3").toDecimal(), db::Decimal(725, 2));
    EXPECT_EQ(scalar("select update_time from data_obl where nstr = 3").toString(), "02.02.2024 11:00:00");
}

TEST_F(ProcedureTest, AddDataCreatesOnlyMissingRows)
{
    // Row 1 already exists with data_1 = 5 before Add_data runs for rows 1 and 2.
    updateData(1, 5);
    for (int nstr : {1, 2}) {
        db::Procedure p(tr, "Add_data");
        p.set("yeary", 2024);
        p.set("id_lpu", 150100);
        p.set("id_tabl", 7);
        p.set("nstr", nstr);
        for (int k = 1; k <= 25; ++k)
            p.set(QStringLiteral("data_%1").arg(k), 0);
        p.execute();
    }
    EXPECT_EQ(scalar("select count(*) from data_obl").toInt(), 2);
    EXPECT_EQ(scalar("select data_1 from data_obl where nstr = 1").toInt(), 5); // kept
    EXPECT_EQ(scalar("select data_1 from data_obl where nstr = 2").toInt(), 0);
}

// The 28 fields are NSTR followed by DATA_1 to DATA_27. Rows come out by nstr, 2 then 4, though
// row 4 was written first.
TEST_F(ProcedureTest, ReadDataGivesRowNumberAndTwentySevenValuesInRowOrder)
{
    updateData(4, 1.5);
    updateData(2, 3);
    db::Statement st(tr, "select * from read_data(2024, 150100, 7)");
    st.execute();
    ASSERT_EQ(st.fieldCount(), 28);
    ASSERT_TRUE(st.next());
    // Field names are matched regardless of case: NSTR here and nstr below.
    EXPECT_EQ(st.value("NSTR").toInt(), 2);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("nstr").toInt(), 4);
    EXPECT_EQ(st.value("DATA_1").toDecimal(), db::Decimal(15, 1));
    EXPECT_EQ(st.value("DATA_25").toInt(), 25);
    // update_data fills only 25 values, so the last two stay null.
    EXPECT_TRUE(st.value("DATA_26").isNull());
    EXPECT_TRUE(st.value("DATA_27").isNull());
    EXPECT_FALSE(st.next());
}

TEST_F(ProcedureTest, QuarterlyRowsAreKeptPerPeriod)
{
    for (int kvartal : {1, 2}) {
        db::Procedure p(tr, "update_data_kvartal");
        p.set("yeary", 2024);
        p.set("update_time", "01.04.2024");
        p.set("id_lpu", 1501);
        p.set("id_tabl", 9);
        p.set("nstr", 1);
        for (int k = 1; k <= 25; ++k)
            p.set(QStringLiteral("data_%1").arg(k), kvartal * 10);
        p.set("kvartal", kvartal);
        p.execute();
    }
    db::Procedure add(tr, "Add_data_kvartal");
    add.set("yeary", 2024);
    add.set("kvartal", 1);
    add.set("id_lpu", 1501);
    add.set("id_tabl", 9);
    add.set("nstr", 1);
    // Add_data_kvartal for quarter 1, which already exists, adds no row and keeps its value 10.
    add.execute();
    EXPECT_EQ(scalar("select count(*) from data_kvartal").toInt(), 2);
    EXPECT_EQ(scalar("select data_3 from data_kvartal where kvartal = 2").toInt(), 20);
    EXPECT_EQ(scalar("select data_3 from data_kvartal where kvartal = 1").toInt(), 10);
}

TEST_F(ProcedureTest, ListToRowsSkipsEmptyAndUnreadableItems)
{
    struct Case
    {
        QString list;
        QString sep;
        QList<int> ids;
    };
    // Blanks around items are ignored, unreadable ("x") and empty items are skipped, and an empty
    // list yields no rows.
    const QList<Case> cases = {
        {":12:40:", ":", {12, 40}},        // leading and trailing separator
        {"1501,1502,", ",", {1501, 1502}}, // trailing separator of the stored queries
        {"1501, 1502 ,x,,7", ",", {1501, 1502, 7}},
        {"", ",", {}},
    };
    for (const Case& c : cases) {
        db::Statement st(tr, "select id from sp_list_to_rows(:l, :s)");
        st.set("l", c.list);
        st.set("s", c.sep);
        st.execute();
        QList<int> ids;
        while (st.next())
            ids << st.value("id").toInt();
        EXPECT_EQ(ids, c.ids) << c.list.toStdString();
    }
}

TEST_F(ProcedureTest, UpdateLpuLeavesMembershipAndPeriodsAloneForMinusOne)
{
    // The stored row starts with swod, open_close, oms and index_punkt filled in.
    exec("insert into lpu (id_lpu, name_lpu, swod, open_close, form, oms, index_punkt) "
         "values (150100, 'Больница', ':9:20:', '1990:2099;', ':30:', 1, 640010)");
    db::Procedure p(tr, "Update_lpu");
    p.set("id_lpu", 150100);
    p.set("name_lpu", "Больница новая");
    p.set("punkt", "г. Тальск");
    // "-1" in swod and open_close leaves the stored values as they are, while form is overwritten.
    p.set("swod", "-1");
    p.set("open_close", "-1");
    p.set("form", ":30:12:");
    p.set("fio_glavvr", "Громов В.А.");
    p.execute();
    db::Statement st(tr, "select * from lpu where id_lpu = 150100");
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("name_lpu").toString(), "Больница новая");
    EXPECT_EQ(st.value("swod").toString(), ":9:20:");
    EXPECT_EQ(st.value("open_close").toString(), "1990:2099;");
    EXPECT_EQ(st.value("form").toString(), ":30:12:");
    EXPECT_EQ(st.value("punkt").toString(), "г. Тальск");
    EXPECT_EQ(st.value("oms").toInt(), 1);         // not passed: kept
    // The stored 640010 is gone after the call.
    EXPECT_TRUE(st.value("index_punkt").isNull()); // passed as null: stored
    st.close();

    // An unknown key adds the institution.
    db::Procedure add(tr, "Update_lpu");
    add.set("id_lpu", 220100);
    add.set("name_lpu", "ЦРБ");
    add.set("swod", ":9:22:");
    // For a new key, "-1" leaves open_close null rather than storing the text.
    add.set("open_close", "-1");
    add.execute();
    EXPECT_EQ(scalar("select swod from lpu where id_lpu = 220100").toString(), ":9:22:");
    EXPECT_TRUE(scalar("select open_close from lpu where id_lpu = 220100").isNull());
}

TEST_F(ProcedureTest, UsersPasswordsAndUniqueLogins)
{
    db::Procedure ins(tr, "INSERT_POLZOVAT");
    ins.set("FIO", "Соколова Ирина Павловна");
    ins.set("NAME", "STATADMIN");
    ins.set("GROUP_DOSTUP", 3);
    ins.execute();
    const int id = scalar("select id from polzovat where name = 'STATADMIN'").toInt();

    db::Procedure pw(tr, "UPDATE_PASSWORD");
    // The login is matched without regard to case or a trailing blank: "statadmin " finds
    // STATADMIN and returns its id.
    pw.set("USERNAME", "statadmin ");
    // The password value is stored exactly as passed.
    pw.set("TEKPOLZOVAT_PASSWORD", "FEF19BB75F0B0FA01EE56F7DF47E9BB7");
    pw.execute();
    EXPECT_EQ(pw.value("IDPOLZOVAT").toInt(), id);
    EXPECT_EQ(scalar("select polzovat_password from polzovat").toString(),
              "FEF19BB75F0B0FA01EE56F7DF47E9BB7");

    db::Procedure unknown(tr, "UPDATE_PASSWORD");
    unknown.set("USERNAME", "NOBODY");
    unknown.set("TEKPOLZOVAT_PASSWORD", "X");
    unknown.execute();
    // An unknown login changes nothing and returns a null id.
    EXPECT_TRUE(unknown.value("IDPOLZOVAT").isNull());

    db::Procedure del(tr, "DEL_PASSWORD");
    del.set("NAMEUSER", "STATADMIN");
    del.execute();
    EXPECT_EQ(del.value("IDPOLZOVAT").toInt(), id);
    // DEL_PASSWORD clears the password to null.
    EXPECT_TRUE(scalar("select polzovat_password from polzovat").isNull());

    // Users are updated by key, so the login itself can change, here to SOKOLOVA.
    db::Procedure upd(tr, "UPDATE_POLZOVAT");
    upd.set("TekId", id);
    upd.set("FIO", "Соколова И.П.");
    upd.set("NAME", "SOKOLOVA");
    upd.set("GROUP_DOSTUP", 2);
    upd.execute();
    EXPECT_EQ(scalar("select fio || '/' || name || '/' || group_dostup from polzovat").toString(),
              "Соколова И.П./SOKOLOVA/2");

    db::Procedure dup(tr, "INSERT_POLZOVAT");
    dup.set("FIO", "Другой");
    // " sokolova" matches the existing SOKOLOVA once the blank and case are ignored, so the insert
    // is refused with db::Error.
    dup.set("NAME", " sokolova");
    dup.set("GROUP_DOSTUP", 1);
    EXPECT_THROW(dup.execute(), db::Error);
}

TEST_F(ProcedureTest, FormApprovalByShortName)
{
    // The form is found by its short name; this is its form entry (tabl 0) for form 62.
    exec("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (1, 2020, 62, 0, 'ф', "
         "'ф.62-экон.ГОДОВАЯ')");
    auto approved = [&](int year) {
        db::Statement st(tr, "select FLAGUTV from PROVERKA_UTVER_FORMA(0, :y, 150100, 62)");
        st.set("y", year);
        return st.scalar().toInt();
    };
    // Without any approval record the flag is 0.
    EXPECT_EQ(approved(2024), 0);
    // Setting 1, then 0, then 1 shows each call replaces the previous approval for the year.
    for (int utver : {1, 0, 1}) {
        db::Procedure p(tr, "INSERT_UTVER_FORM");
        p.set("YEARY", 2024);
        p.set("LPU", 150100);
        p.set("NAMEFORM", "ф.62-экон.ГОДОВАЯ");
        p.set("UTVER", utver);
        p.execute();
        EXPECT_EQ(approved(2024), utver);
    }
    // Approval is per year: 2023 stays 0.
    EXPECT_EQ(approved(2023), 0);
    db::Procedure bad(tr, "INSERT_UTVER_FORM");
    bad.set("YEARY", 2024);
    bad.set("LPU", 150100);
    // A short name with no form entry makes the procedure fail.
    bad.set("NAMEFORM", "ф.999");
    bad.set("UTVER", 1);
    EXPECT_THROW(bad.execute(), db::Error);
}

TEST_F(ProcedureTest, InstitutionListsFollowOpeningPeriodsAndMembership)
{
    exec("insert into raion (raion, id_swod, nomer) values ('Березовский', 22, 3)");
    exec("insert into raion (raion, id_swod, nomer) values ('Областные', 20, 1)");
    // 1001 has an empty period list, 1002 two periods, 1003 one period ending in 2000, and 22 a
    // null list.
    exec("insert into lpu (id_lpu, swod, open_close) values (1001, ':9:22:', '')");
    exec("insert into lpu (id_lpu, swod, open_close) values (1002, ':9:20:22:', '1990:2000;2001:2099;')");
    exec("insert into lpu (id_lpu, swod, open_close) values (1003, ':9:22:', '1990:2000;')");
    exec("insert into lpu (id_lpu, swod, open_close) values (22, '', null)");

    db::Statement actual(tr, "select id_lpu from sp_get_id_lpu_actual_list");
    actual.execute();
    QList<int> ids;
    while (actual.next())
        ids << actual.value("id_lpu").toInt();
    // 1003 is left out while the empty and null lists count as open. Keys come out in ascending
    // order.
    EXPECT_EQ(ids, (QList<int>{22, 1001, 1002}));

    db::Statement raion(tr, "select raion_name from sp_get_raion_for_lpu_list(:id)");
    raion.set("id", 1002);
    raion.execute();
    QStringList names;
    while (raion.next())
        names << raion.value("raion_name").toString();
    // 1002's swod holds 20 and 22, and both districts are listed, 20 before 22.
    EXPECT_EQ(names, (QStringList{"Областные", "Березовский"}));

    auto swodOf = [&](int id) {
        db::Statement st(tr, "select ID_SWOD from POISK_SWOD_RAION(:id)");
        st.set("id", id);
        return st.scalar();
    };
    // An institution in districts 20 and 22 gets 22.
    EXPECT_EQ(swodOf(1002).toInt(), 22); // the largest district key
    EXPECT_EQ(swodOf(22).toInt(), 22);
    // A key with no lpu row gives null.
    EXPECT_TRUE(swodOf(5).isNull());
}

TEST_F(ProcedureTest, InsertedRulesGetTheNextCodeOfTheirFamily)
{
    auto insert = [&](const QString& left, const QString& right) {
        db::Procedure p(tr, "sp_insert_uslov");
        p.set("yeary", 2024);
        p.set("leftusl", left);
        p.set("usl", ">=");
        p.set("rightusl", right);
        p.execute();
        return p.value("kod").toInt64();
    };
    // An existing rule 1030030007 is the highest code of its family.
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2024, 1030030007, 'a', '=', 'b')");
    // A new rule in the same family gets the next code, 1030030008, and the one after that
    // 1030030009.
    EXPECT_EQ(insert("30,1000,1,1", "30,1000,2S5,1"), 1030030008);
    EXPECT_EQ(insert("(30,1000,1,1+30,1000,2,1)", "'5'"), 1030030009);
    // A rule for another pair of forms starts its own family with a different code.
    EXPECT_EQ(insert("12,2000,1,1", "30,3100,1,11"), 301203001);
    // A left side that is not a cell reference makes the insert fail.
    EXPECT_THROW(insert("abc", "30,1000,1,1"), db::Error);
}

TEST_F(ProcedureTest, LongSubStrAndCatalogueHelpers)
{
    // Characters 2 to 4 of "1030012001" are "030"; the leading zero is kept because the result is
    // text.
    EXPECT_EQ(scalar("select LongSubStr(cast(1030012001 as bigint), 2, 3) from rdb$database").toString(),
              "030");
    EXPECT_EQ(scalar("select longtrim('  ab ') from rdb$database").toString(), "ab");

    db::Procedure t(tr, "add_tables");
    t.set("yeary", 2024);
    t.set("forma", 30);
    t.set("tabl", 0);
    t.set("name", "Сведения");
    t.set("name_short", "ф.30");
    t.execute();
    // add_tables hands back the key it assigned to the new table.
    const int key = t.value("new_id_tabl").toInt();
    EXPECT_GT(key, 0);
    db::Procedure s(tr, "add_stroki");
    s.set("id_tabl", key);
    s.set("nstr", 1);
    s.set("stroka", "Всего");
    s.execute();
    // add_stroki without a rank stores null in rang, not 0.
    EXPECT_TRUE(scalar("select rang from stroki").isNull()); // a row without rank keeps null

    db::Statement forms(tr, "select f_n, f_name from sp_get_form_list");
    forms.execute();
    ASSERT_TRUE(forms.next());
    EXPECT_EQ(forms.value("f_n").toInt(), 30);
    EXPECT_EQ(forms.value("f_name").toString(), "ф.30");

    // A figure row for the new table with update_time 'x' makes the table count as loaded.
    exec(QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr, update_time) values (2024, "
                        "1501, %1, 1, 'x')")
             .arg(key));
    db::Statement loaded(tr, "select form_name_short, form_year from get_form_list_from_load(:t)");
    // The key list repeats the key and ends with a comma, yet only one form row comes back.
    loaded.set("t", QStringLiteral("%1,%1,").arg(key));
    loaded.execute();
    ASSERT_TRUE(loaded.next());
    EXPECT_EQ(loaded.value("form_name_short").toString(), "ф.30");
    EXPECT_EQ(loaded.value("form_year").toInt(), 2024);
    EXPECT_FALSE(loaded.next());

    db::Procedure last(tr, "Last_Update_form");
    last.set("yeary", 2024);
    last.set("forma", 30);
    last.set("id_lpu", 1501);
    last.execute();
    // The latest update time of the form for the institution is returned as stored, here the text
    // 'x'.
    EXPECT_EQ(last.value("str_updateTime").toString(), "x");
}

} // namespace
