// The rule editor on the demo region: listings by sign and form, filtering as typed, the codes the
// sheet gives, edits and additions, and rules refused before anything is written.
#include "admin/RuleEditor.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

class RuleEditorTest : public ::testing::Test
{
protected:
    // The editor works on the demo database, which supplies the form 30 rules used here.
    RuleEditorTest() : editor(fx.database(), prompter) {}

    // Reads the first value of the query in a read transaction, trimmed.
    QString scalar(const QString& sql)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, sql);
        return st.scalar().toString().trimmed();
    }
    // Commits its own write transaction, so the inserted rows are visible to the editor and to
    // scalar().
    void exec(const QString& sql)
    {
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        db::Statement st(tr, sql);
        st.execute();
        tr.commit();
    }
    // A year with in-form rules of form 30 in the demo.
    int year30() { return editor.years(30).last(); }

    // Demo content is needed, since the tests take their rules, tables and years from it.
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    ui::ScriptedPrompter prompter;
    admin::RuleEditor editor;
};

TEST_F(RuleEditorTest, ListingsBySignAndFilterAsTyped)
{
    const int year = year30();
    // allSigns asks for rules of every sign; "=" keeps only rules whose sign is "=".
    const auto all = editor.list(true, year, 30, admin::RuleEditor::allSigns);
    ASSERT_FALSE(all.isEmpty());
    const auto equal = editor.list(true, year, 30, "=");
    EXPECT_LT(0, equal.size());
    for (const auto& r : equal)
        EXPECT_EQ(r.sign, "=");
    for (const auto& r : all) {
        // Every in-form rule listed for form 30 has a code starting with 1030030, and none has tip
        // 911.
        EXPECT_TRUE(r.kod.startsWith("1030030")) << r.kod.toStdString();
        EXPECT_NE(scalar("select coalesce(tip, 0) from uslov where kod = " + r.kod +
                         " and yeary = " + QString::number(year)),
                  "911");
    }
    // The sign choices end with the entry for all signs.
    EXPECT_TRUE(editor.signs().endsWith(admin::RuleEditor::allSigns));

    // Filter cases: a prefix of either side, either case; quote, percent and underscore literal.
    QList<admin::RuleRow> rows{{"1", "30,1000,1,3", "=", "30,1000,2,3"},
                               {"2", "30,1000s1:5,3", ">=", "0"},
                               {"3", "12,2000,1,3", "=", "30,1000,1,3"},
                               {"4", "'x%_", "=", "0"}};
    struct Case
    {
        QString left, right;
        QStringList kods;
    };
    // Left is a prefix of the left side and right a prefix of the right side, ignoring case, so
    // "30,1000S" finds "30,1000s1:5,3". When both are given, both must match. "%" and "_" match
    // only those characters, and empty filters keep every row.
    for (const Case& c :
         {Case{"30,1000", "", {"1", "2"}}, Case{"30,1000S", "", {"2"}}, Case{"", "30", {"1", "3"}},
          Case{"30,1000", "30", {"1"}}, Case{"%", "", {}}, Case{"'x%_", "", {"4"}}, Case{"'", "", {"4"}},
          Case{"_", "", {}}, Case{"", "", {"1", "2", "3", "4"}}}) {
        QStringList kods;
        for (const auto& r : admin::RuleEditor::filter(rows, c.left, c.right))
            kods << r.kod;
        EXPECT_EQ(kods, c.kods) << c.left.toStdString() << " / " << c.right.toStdString();
    }
}

// The next sheet code is one more than the largest code of the family, form and year, or the
// family's first code when there is none. Form 30 in 2001 goes from 1030030007 to 1030030008, form
// 1 starts at 1001001001, and year 2000 starts form 30 at 1030030001.
TEST_F(RuleEditorTest, SheetCodesFollowTheLargestOfTheFamily)
{
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2001, 1030030007, '30,1000,1,3', "
         "'=', '0')");
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2001, 1012012003, '12,1000,1,3', "
         "'=', '0')");
    exec("insert into uslov (yeary, kod, leftusl, usl, rightusl) values (2001, 301203005, '30,1000,1,3', "
         "'=', '0')");
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    struct Case
    {
        int year;
        admin::RuleFamily family;
        int form;
        qint64 code;
    };
    // Inter-form codes continue from 301203005 to 301203006. No inter-year code exists, so that
    // family starts at 400000001.
    for (const Case& c : {Case{2001, admin::RuleFamily::InForm, 30, 1030030008},
                          Case{2001, admin::RuleFamily::InForm, 12, 1012012004},
                          Case{2001, admin::RuleFamily::InForm, 1, 1001001001},
                          Case{2001, admin::RuleFamily::InterForm, 0, 301203006},
                          Case{2001, admin::RuleFamily::InterYear, 0, 400000001},
                          Case{2000, admin::RuleFamily::InForm, 30, 1030030001}})
        EXPECT_EQ(admin::RuleEditor::nextSheetCode(tr, c.year, c.family, c.form), c.code)
            << c.year << " " << int(c.family) << " " << c.form;
}

TEST_F(RuleEditorTest, EditAndAddCheckedBeforeWriting)
{
    const int year = year30();
    const auto rules = editor.list(true, year, 30, admin::RuleEditor::allSigns);
    ASSERT_FALSE(rules.isEmpty());
    const admin::RuleRow first = rules.first();

    // Refused: a side that does not parse, a missing table, row or column, a bad sign, a long side.
    struct Case
    {
        QString left, sign, right, messageStart;
    };
    // Each bad field must be refused with one message starting as given. A side with spaces is
    // quoted without them ("helloworld"). A bare 5 or a word on the right is not a reference, and
    // a quoted word is not a number.
    for (const Case& c :
         {Case{"30,1000,1,3+", "=", "0", "Условие не разбирается (левая часть)"},
          Case{"abc(", "=", "\"0\"", "Условие не разбирается (левая часть): не закрыта скобка «(»"},
          Case{"hello world", "=", "\"0\"", "Условие не разбирается (левая часть): «helloworld» не ссылка"},
          Case{first.left, "=", "zzz", "Условие не разбирается (правая часть): «zzz» не ссылка"},
          Case{first.left, "=", "5", "Условие не разбирается (правая часть): «5» не ссылка"},
          Case{first.left, "=", "'пять'", "Условие не разбирается (правая часть): константа 'пять' не число"},
          Case{"30,9999,1,3", "=", "0", "В каталоге"},
          Case{first.left, "=", "30,1000,99999,3", "В таблице 1000 формы 30 нет строки 99999"},
          Case{first.left, "=", "30,1000,1,1", "В таблице 1000 формы 30 нет графы 1"},
          Case{first.left, "=", "30,1000,1,999", "В таблице 1000 формы 30 нет графы 999"},
          Case{first.left, "=>", "0", "Знак условия"},
          Case{first.left + QString(2000, '+'), "=", "0", "Часть условия длиннее"}}) {
        prompter.clear();
        EXPECT_FALSE(editor.updateRule(year, first.kod, c.left, c.sign, c.right));
        ASSERT_EQ(prompter.messages().size(), 1) << c.left.left(40).toStdString();
        EXPECT_TRUE(prompter.messages()[0].startsWith(c.messageStart))
            << prompter.messages()[0].toStdString();
    }
    // After all the refusals, the stored left side is still the original.
    EXPECT_EQ(scalar("select leftusl from uslov where kod = " + first.kod +
                     " and yeary = " + QString::number(year)),
              first.left);

    prompter.clear();
    // Only the sign and the right side change; the quoted "0" is accepted and stored as typed.
    ASSERT_TRUE(editor.updateRule(year, first.kod, first.left, ">=", "\"0\""));
    EXPECT_EQ(scalar("select usl || rightusl from uslov where kod = " + first.kod +
                     " and yeary = " + QString::number(year)),
              ">=\"0\"");

    // The new rule gets a form 30 code, and the listing grows by exactly one.
    const auto kod = editor.insertRule(year, first.left, "<=", first.left);
    ASSERT_TRUE(kod.has_value());
    EXPECT_TRUE(kod->startsWith("1030030")) << kod->toStdString();
    EXPECT_EQ(editor.list(true, year, 30, admin::RuleEditor::allSigns).size(), rules.size() + 1);
}

TEST_F(RuleEditorTest, SheetRowAddsTheNextCodeAfterItsQuestion)
{
    const int year = year30();
    db::Transaction main(fx.database());
    const auto rules = editor.list(true, year, 30, admin::RuleEditor::allSigns);
    ASSERT_FALSE(rules.isEmpty());
    prompter.answer(ui::Answer::Ok);
    // The form is given as " 30" with a leading blank and is still accepted. After the one
    // confirmation the code is the largest listed code plus one, and the text with a quote and <>
    // is stored as typed.
    const auto kod = editor.addSheetRule(
        main, [&] { main.commitAndRestart(); }, year, admin::RuleFamily::InForm, " 30", rules.first().left,
        "=", rules.first().left, "Д'Артаньян <> сам себе");
    ASSERT_TRUE(kod.has_value());
    EXPECT_EQ(prompter.questions(), QStringList{"Добавить условие контроля"});
    qint64 largest = 0;
    for (const auto& r : rules)
        largest = std::max(largest, r.kod.toLongLong());
    EXPECT_EQ(*kod, largest + 1);
    EXPECT_EQ(scalar("select text from uslov where kod = " + QString::number(*kod)),
              "Д'Артаньян <> сам себе");

    prompter.clear();
    // Cancelling the confirmation means no code is returned.
    prompter.answer(ui::Answer::Cancel);
    EXPECT_FALSE(editor
                     .addSheetRule(
                         main, [&] { main.commitAndRestart(); }, year, admin::RuleFamily::InForm, "30",
                         rules.first().left, "=", "0", "")
                     .has_value());
}

TEST_F(RuleEditorTest, RowRangesOverTablesFromColumnOneAreWarnedAbout)
{
    // A table numbered from column 1 (the demo numbers its own from 3): "2S4,3" reads column 1 of rows
    // 2 to 4.
    const int year = year30();
    // Table 1001 gets columns 0 to 4 and rows 1 to 4, with rang equal to each number.
    exec(QStringLiteral(
             "insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (209101, %1, "
             "30, 1001, 'Штаты', 'ф.30')")
             .arg(year));
    for (int n = 0; n <= 4; ++n) {
        exec(QStringLiteral("insert into grafs (id_tabl, ncol, rang, grafa) values (209101, %1, %1, 'Графа')")
                 .arg(n));
        if (n > 0)
            exec(QStringLiteral(
                     "insert into stroki (id_tabl, nstr, rang, stroka) values (209101, %1, %1, 'Строка')")
                     .arg(n));
    }
    // The range over table 1001 only produces a warning; the rule is still inserted and its code
    // returned.
    const auto kod = editor.insertRule(year, "30,1001,2S4,3", "<=", "30,1001,1,3");
    EXPECT_TRUE(kod.has_value()); // a warning, not a refusal
    EXPECT_TRUE(
        prompter.messages().contains("Внимание: диапазон строк в таблице 1001 читает графу 1, а не графу 3"))
        << prompter.messages().join("\n").toStdString();
    // The demo's table 1000 numbers its columns from 3: the same range is read as written.
    prompter.clear();
    // Table 1000 in the demo takes the same range without a warning.
    EXPECT_TRUE(editor.insertRule(year, "30,1000,2S4,3", "<=", "30,1000,1,3").has_value());
    EXPECT_TRUE(prompter.messages().filter(QStringLiteral("Внимание")).isEmpty())
        << prompter.messages().join("\n").toStdString();
}

} // namespace
