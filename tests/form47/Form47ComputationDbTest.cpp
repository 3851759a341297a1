// Form 47 computed from the demo region's conditions: figures checked against sums read with plain
// statements, and conditions that cannot be computed.
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "form47/Form47Computation.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using Content = dbtest::ReportDatabaseFixture::Content;

struct Form47Db : ::testing::Test
{
    dbtest::ReportDatabaseFixture fx{Content::Demo};
    ui::ScriptedPrompter prompter;
    int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;

    double scalar(const QString& sql, const QMap<QString, db::Value>& params = {})
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st.set(it.key(), it.value());
        return st.scalar().toDouble();
    }
    // Field data_k of a stored row of form 47 (variant key 47 or 48).
    std::optional<double> stored(int variant, int tabl, int nstr, int k)
    {
        return dbtest::storedFigure(fx.database(), year, variant, 47, tabl, nstr, k);
    }
    // The sum of field data_field of row nstr of a form's table over institutions, by plain SQL.
    double sumOf(int forma, int tabl, int nstr, int field, const QString& keys)
    {
        return scalar(
            QStringLiteral("select coalesce(sum(d.data_%1), 0) from data_obl d where d.yeary = :y "
                           "and d.nstr = :n and d.id_lpu in (%2) and d.id_tabl = (select max(id_tabl) "
                           "from tables where yeary <= :y and forma = :f and tabl = :t)")
                .arg(field)
                .arg(keys),
            {{QStringLiteral("y"), year},
             {QStringLiteral("n"), nstr},
             {QStringLiteral("f"), forma},
             {QStringLiteral("t"), tabl}});
    }
    void setCondition(int variant, int tabl, int nstr, const QString& uplpu, const QString& usl1)
    {
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        db::Statement st(tr,
                         QStringLiteral("update uslov_formir47 set uplpu = :l, usl1 = :u where upyear = :y "
                                        "and upswod = :v and uptabl = :t and upstr = :n"));
        st.set(QStringLiteral("l"), uplpu);
        st.set(QStringLiteral("u"), usl1);
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("v"), variant);
        st.set(QStringLiteral("t"), tabl);
        st.set(QStringLiteral("n"), nstr);
        st.execute();
        tr.commit();
    }
};

} // namespace

TEST_F(Form47Db, DemoTablesGiveTheSumsOfTheirInstitutions)
{
    form47::Form47Computation comp(fx.database(), prompter);
    EXPECT_EQ(form47::Form47Computation::tablesOfYear(fx.database(), year), (QList<int>{1, 2}));
    for (int variant : {47, 48})
        for (int tabl : {1, 2}) {
            const form47::TableComputation r = comp.computeTable(year, variant, tabl);
            ASSERT_TRUE(r.failures.isEmpty()) << r.failures.first().text().toStdString();
            EXPECT_TRUE(r.stored);
        }
    const QString hospitals = QStringLiteral("150100,150200,210100,220100,230100,240100");
    EXPECT_EQ(stored(47, 1, 1, 1), 6.0);
    EXPECT_EQ(stored(47, 1, 1, 2), sumOf(30, 3100, 1, 4, hospitals));
    EXPECT_EQ(stored(47, 1, 3, 2), sumOf(30, 3100, 1, 4, QStringLiteral("150300")));
    // Row 4 of variant 47 splits the columns: two institutions counted, the beds of one.
    EXPECT_EQ(stored(47, 1, 4, 1), 2.0);
    EXPECT_EQ(stored(47, 1, 4, 2), sumOf(30, 3100, 1, 4, QStringLiteral("210200")));
    // Variant 48 takes the beds of row 1 from the region consolidation; row 4 has no rule in column 2.
    EXPECT_EQ(stored(48, 1, 1, 1), 7.0);
    EXPECT_EQ(stored(48, 1, 1, 2), sumOf(30, 3100, 1, 4, QStringLiteral("9")));
    EXPECT_FALSE(stored(48, 1, 4, 2).has_value());
    EXPECT_EQ(stored(47, 2, 1, 1), sumOf(62, 1000, 2, 1, QStringLiteral("9")));
    EXPECT_EQ(stored(47, 2, 2, 2),
              sumOf(30, 3100, 1, 5, QStringLiteral("220100,220200,230100,230200,240100")));
    EXPECT_EQ(stored(48, 2, 1, 3), sumOf(62, 1000, 1, 1, QStringLiteral("9")) + 120);
    EXPECT_GT(*stored(47, 1, 1, 2), 0);
}

TEST_F(Form47Db, FailedCellsAreNamedAndNothingOfTheTableIsStored)
{
    struct Case
    {
        const char* uplpu;
        const char* usl1;
        int ncol; // the failing cell's column (0: the row's formula)
    };
    const Case cases[] = {
        {"%(3-3)9", "62,1000,2,3", 0},   // no closing percent sign
        {"%(1-5)9%", "62,1000,2,3", 0},  // columns outside the table (it numbers them from 3)
        {"9+1234567", "62,1000,2,3", 3}, // unknown institution key
        {"9", "62,1000,2,", 3},          // a rule that does not parse
        {"9", "abc(", 3},                // not a rule side; the bracket is not closed
        {"9", "zzz", 3},                 // not a rule side
        {"9", "30,9999,1,4", 3},         // no such table in the catalogue
        {"9", "62,1000,99,3", 3},        // no such row
        {"9", "62,1000,2,7+\"1\"", 3},   // no such column
    };
    form47::Form47Computation comp(fx.database(), prompter);
    ASSERT_TRUE(comp.computeTable(year, 47, 2).stored);
    const std::optional<double> before = stored(47, 2, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uplpu);
        setCondition(47, 2, 1, QString::fromUtf8(c.uplpu), QString::fromUtf8(c.usl1));
        // Row 2 would change if the table were stored.
        setCondition(47, 2, 2, QStringLiteral("220100"), QStringLiteral("62,1000,2,3+\"1\""));
        const form47::TableComputation r = comp.computeTable(year, 47, 2);
        EXPECT_FALSE(r.stored);
        ASSERT_FALSE(r.failures.isEmpty()); // an unknown key fails every column of its list
        EXPECT_EQ(r.failures[0].nstr, 1);
        EXPECT_EQ(r.failures[0].ncol, c.ncol);
        EXPECT_TRUE(r.failures[0].text().startsWith(c.ncol ? QStringLiteral("Таблица 2, строка 1, графа 3: ")
                                                           : QStringLiteral("Таблица 2, строка 1: ")));
        // The other cells were computed all the same.
        EXPECT_TRUE(r.rows.value(2).value(0).has_value());
        EXPECT_EQ(stored(47, 2, 2, 1), before);
    }
}

TEST_F(Form47Db, EveryCellWithARuleThatCannotBeComputedIsNamed)
{
    form47::Form47Computation comp(fx.database(), prompter);
    ASSERT_TRUE(comp.computeTable(year, 47, 2).stored);
    const std::optional<double> before = stored(47, 2, 1, 1);
    setCondition(47, 2, 1, QStringLiteral("9"), QStringLiteral("zzz"));
    // The row's formula fails as well: its rule is named all the same.
    setCondition(47, 2, 2, QStringLiteral("%(3-3)9"), QStringLiteral("30,9999,1,4"));
    const form47::TableComputation r = comp.computeTable(year, 47, 2);
    EXPECT_FALSE(r.stored);
    QStringList texts;
    for (const form47::CellFailure& f : r.failures)
        texts << f.text();
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Таблица 2, строка 1, графа 3: правило «zzz»: «zzz» не ссылка на ячейку и не константа: ссылка — это "
        "форма, таблица, строка и графа через запятую, константа — число в кавычках")))
        << texts.join('\n').toStdString();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Таблица 2, строка 2, графа 3: правило «30,9999,1,4»: В каталоге "
                                      "%1 года нет таблицы 9999 формы 30 (30,9999,1,4)")
                           .arg(year)))
        << texts.join('\n').toStdString();
    EXPECT_EQ(stored(47, 2, 1, 1), before);
}
