// Catalogue maintenance: which version of a table is edited, what a delete removes, texts stored as
// typed, and fields that are refused before anything runs.
#include "admin/CatalogueEditor.h"
#include "admin/FormDescription.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds catalogue fields from text as a user types it; table defaults to empty so form-level
// calls such as deleteForm can leave it out.
admin::CatalogueFields at(const QString& year, const QString& form, const QString& table = {})
{
    admin::CatalogueFields f;
    f.year = year;
    f.form = form;
    f.table = table;
    return f;
}

// Fields go in the order number, text, spans, format; most cases here fill only the number and
// text.
admin::ColumnFields col(const QString& n, const QString& text = {}, const QString& spans = {},
                        const QString& format = {})
{
    return {n, text, spans, format};
}

class CatalogueEditorTest : public ::testing::Test
{
protected:
    // The editor writes through main, and its commit callback commits and restarts main, so each
    // confirmed edit becomes visible to other transactions while main stays usable.
    CatalogueEditorTest() : main(fx.database()), editor(main, prompter, [this] { main.commitAndRestart(); })
    {
        // Seeds form 30 in two versions: 2020 (form entry 900 with tabl 0, table 1000 as 901) and
        // 2022 (902, 903). The tests tell from these ids which version an edit reached.
        for (const char* sql :
             {"insert into tables (id_tabl, yeary, forma, tabl, name) values (900, 2020, 30, 0, 'Ф30')",
              "insert into tables (id_tabl, yeary, forma, tabl, name) values (901, 2020, 30, 1000, 'Т1')",
              "insert into tables (id_tabl, yeary, forma, tabl, name) values (902, 2022, 30, 0, 'Ф30')",
              "insert into tables (id_tabl, yeary, forma, tabl, name) values (903, 2022, 30, 1000, 'Т1')"}) {
            db::Statement st(main, sql);
            st.execute();
        }
        // The seed must be committed, or the separate read transactions in column() would not see
        // it.
        main.commit();
    }

    // Reads every row of the query in its own read transaction and joins the fields with '|'. SQL
    // null is written as "null", so it stays distinct from an empty string, e.g.
    // "903|5|null|Всего".
    QStringList column(const QString& sql)
    {
        db::Transaction read(fx.database(), db::Transaction::readParameters());
        db::Statement st(read, sql);
        st.execute();
        QStringList values;
        while (st.next()) {
            QStringList fields;
            for (int i = 0; i < st.fieldCount(); ++i)
                fields << (st.value(i).isNull() ? QStringLiteral("null") : st.value(i).toString());
            values << fields.join('|');
        }
        return values;
    }

    dbtest::ReportDatabaseFixture fx;
    db::Transaction main;
    ui::ScriptedPrompter prompter;
    admin::CatalogueEditor editor;
};

// An edit goes to the newest version not later than the given year. 2023 resolves to the 2022
// table (903) and 2021 to the 2020 table (901). No version is created for 2023 itself.
TEST_F(CatalogueEditorTest, ColumnsAndRowsGoToTheNewestVersionNotLaterThanTheYear)
{
    // One Ok is scripted for each of the three confirmations that the adds below ask for.
    prompter.answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    EXPECT_TRUE(editor.addColumn(at("2023", "30", "1000"), {"3", "Д'Артаньяна графа", "1//2", "0.0"}));
    EXPECT_TRUE(editor.addColumn(at("2021", "30", "1000"), {"3", "старая", "", ""}));
    EXPECT_TRUE(editor.addRow(at("2023", "30", "1000"), {"5", "Всего", "", "0", "clRed", ""}));
    EXPECT_EQ(column("select id_tabl, ncol, grafa, format_col, format from grafs order by id_tabl"),
              (QStringList{"901|3|старая||", "903|3|Д'Артаньяна графа|1//2|0.0"}));
    // The row's empty field is stored as null in rang, not as an empty string.
    EXPECT_EQ(column("select id_tabl, nstr, rang, stroka from stroki"), QStringList{"903|5|null|Всего"});

    prompter.answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    // The 2023 change reaches the 2022 row. The expected "7|Итого 'всего'|1" shows the quoted text
    // stored as typed, the last field going to rang and the third to stroka1.
    EXPECT_TRUE(editor.changeRow(at("2023", "30", "1000"), {"5", "Итого 'всего'", "1", "0.00", "", "7"}));
    EXPECT_TRUE(editor.changeColumn(at("2022", "30", "1000"), {"3", "новая", "", ""}));
    EXPECT_EQ(column("select rang, stroka, stroka1 from stroki"), QStringList{"7|Итого 'всего'|1"});
    EXPECT_EQ(column("select grafa from grafs where id_tabl = 903"), QStringList{"новая"});
    // 2024 also resolves to the 2022 version, which now holds the single row added above.
    EXPECT_EQ(editor.rows(at("2024", "30", "1000"))->rows.size(), 1);
}

// Deleting form 30 for 2022 removes 902 and 903 but leaves the 2020 entries. Deleting table 1000
// for 2020 then removes only 901.
TEST_F(CatalogueEditorTest, DeletingAFormRemovesOnlyItsEntriesOfTheYear)
{
    prompter.answer(ui::Answer::Ok);
    EXPECT_TRUE(editor.deleteForm(at("2022", "30")));
    // The confirmation question is compared word for word.
    EXPECT_EQ(prompter.questions(),
              QStringList{"Удалить все записи для выбранной формы (\"Форма(числ.)\")?"});
    EXPECT_EQ(column("select id_tabl from tables order by 1"), (QStringList{"900", "901"}));

    prompter.answer(ui::Answer::Ok);
    EXPECT_TRUE(editor.deleteTable(at("2020", "30", "1000")));
    EXPECT_EQ(column("select id_tabl from tables order by 1"), QStringList{"900"});
}

TEST_F(CatalogueEditorTest, NewTableAndRenameStoreTextsAsTyped)
{
    prompter.answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    // The fields are year, form, table, name, short name and id; the last one, 777, becomes
    // id_tabl.
    EXPECT_TRUE(editor.addTable({"2024", "30", "2000", "Таблица д'Артаньяна", "ф.30", "777"}));
    // The new name contains a quote and text that reads like SQL. It must be stored literally, and
    // the count of 5 (four seeded plus one) shows that no other table row was deleted.
    EXPECT_TRUE(editor.renameTable({"2024", "30", "2000", "Кадры' ; delete from tables --", "30'", ""}));
    EXPECT_EQ(column("select id_tabl, name, name_short from tables where yeary = 2024"),
              QStringList{"777|Кадры' ; delete from tables --|30'"});
    EXPECT_EQ(column("select count(*) from tables"), QStringList{"5"});
    // Without Id_tabl the server gives the key.
    prompter.answer(ui::Answer::Ok);
    // With the id field empty, the key comes from the database, so only a non-null id_tabl is
    // checked.
    EXPECT_TRUE(editor.addTable({"2024", "30", "2100", "ещё", "", ""}));
    EXPECT_EQ(
        column("select count(*) from tables where yeary = 2024 and tabl = 2100 and id_tabl is not null"),
        QStringList{"1"});
}

// Each refusal must show exactly one message and ask no question, so nothing was confirmed or
// written. An empty table or form shows as ___ in the message. Non-integer numbers are named by
// their field. 2019 precedes every version, and form 31 has none.
TEST_F(CatalogueEditorTest, FieldsThatCannotBeUsedAreRefusedBeforeAnythingRuns)
{
    struct Case
    {
        admin::CatalogueFields fields;
        admin::ColumnFields column;
        QString message;
    };
    const QList<Case> cases{
        {at("2023", "30", ""), col("1"),
         "Не заполнены обязательные пункты - Работа с Таблицей ___ Форма 30  Год 2023"},
        {at("2023", "", "1000"), col("1"),
         "Не заполнены обязательные пункты - Работа с Таблицей 1000 Форма ___  Год 2023"},
        {at("20x3", "30", "1000"), col("1"), "Поле \"Год:\" должно содержать целое число"},
        {at("2023", "30", "1000"), col("1a"), "Поле \"N гр.\" должно содержать целое число"},
        {at("2019", "30", "1000"), col("1"), "Не указан(-ы) год/форма/таблица"},
        {at("2023", "31", "1000"), col("1"), "Не указан(-ы) год/форма/таблица"},
    };
    for (const Case& c : cases) {
        prompter.clear();
        EXPECT_FALSE(editor.addColumn(c.fields, c.column));
        EXPECT_EQ(prompter.messages(), QStringList{c.message});
        EXPECT_TRUE(prompter.questions().isEmpty());
    }
    prompter.clear();
    // The column listing refuses the same way and returns an empty optional.
    EXPECT_FALSE(editor.columns(at("2019", "30", "1000")).has_value());
    EXPECT_EQ(prompter.messages(), QStringList{"Не указан(-ы) год/форма/таблица"});
    // A duplicate column: the database refuses, nothing is committed.
    prompter.clear();
    // Both adds are confirmed. The database then refuses the second, and a single message reports
    // it.
    prompter.answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    EXPECT_TRUE(editor.addColumn(at("2023", "30", "1000"), col("1", "a")));
    EXPECT_FALSE(editor.addColumn(at("2023", "30", "1000"), col("1", "b")));
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(column("select grafa from grafs"), QStringList{"a"});
    // A table entry with empty names and id "x" is refused as well.
    EXPECT_FALSE(editor.addTable({"2024", "30", "1", "", "", "x"}));
}

// Each duplicate must get one message that says how to proceed. Outside «» quotes the message may
// hold no Latin letters, so a field label like «Id_tabl:» is allowed only inside the quotes.
TEST_F(CatalogueEditorTest, DuplicatesAreRefusedInWordsThatSayWhatToDo)
{
    // A column 5 and a row 7 are created first, so the column and row cases below collide with
    // them; key 903 comes from the seed.
    prompter.answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    ASSERT_TRUE(editor.addColumn(at("2023", "30", "1000"), col("5", "a")));
    ASSERT_TRUE(editor.addRow(at("2023", "30", "1000"), {"7", "Всего", "", "", "", ""}));
    const struct
    {
        std::function<bool()> add;
        QString message;
    } cases[] = {
        {[&] { return editor.addColumn(at("2023", "30", "1000"), col("5", "b")); },
         "Графа 5 уже есть в таблице 1000. Чтобы поменять её, нажмите «Изменить графу»; новой графе "
         "дайте другой номер."},
        {[&] {
             return editor.addRow(at("2023", "30", "1000"), {"7", "Итого", "", "", "", ""});
         },
         "Строка 7 уже есть в таблице 1000. Чтобы поменять её, нажмите «Изменить строку»; новой строке "
         "дайте другой номер."},
        {[&] {
             return editor.addTable({"2024", "30", "2000", "Новая", "ф.30", "903"});
         },
         "Ключ таблицы 903 уже занят. Впишите в поле «Id_tabl:» другой ключ или оставьте его пустым: "
         "ключ будет выбран сам."},
    };
    // Matches guillemet-quoted labels so they can be stripped before the Latin-letter check.
    static const QRegularExpression quoted(QStringLiteral("«[^»]*»"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompter.clear();
        prompter.answer(ui::Answer::Ok);
        EXPECT_FALSE(c.add());
        EXPECT_EQ(prompter.messages(), QStringList{c.message});
        // The message is copied first, because QString::remove changes its object and c is const.
        EXPECT_FALSE(QString(c.message).remove(quoted).contains(latin));
    }
    // Nothing of the refused entries was stored.
    EXPECT_EQ(column("select grafa from grafs"), QStringList{"a"});
    EXPECT_EQ(column("select stroka from stroki"), QStringList{"Всего"});
    EXPECT_EQ(column("select count(*) from tables where yeary = 2024"), QStringList{"0"});
}

TEST_F(CatalogueEditorTest, FormDescriptionStoredWhole)
{
    testsupport::TempDir dir;
    // The size is passed explicitly, so the array is taken by length and does not stop at a zero
    // byte.
    const QByteArray bytes("PK\x03\x04 описание \x00\x01", 20);
    const QString path = testsupport::writeFile(dir.filePath("f30.docx"), bytes);
    ASSERT_TRUE(admin::storeFormDescription(fx.database(), 30, 2024, path));
    // A path that does not exist makes storeFormDescription return false.
    EXPECT_FALSE(admin::storeFormDescription(fx.database(), 30, 2024, dir.filePath("нет.docx")));
    db::Transaction read(fx.database(), db::Transaction::readParameters());
    db::Statement st(
        read, "select form_description from s_form_description where n_form = 30 and form_year = 2024");
    // The stored blob must come back equal to the bytes of the file.
    EXPECT_EQ(st.scalar().toByteArray(), bytes);
}

} // namespace
