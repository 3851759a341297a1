// The server procedures of the rule evaluator on a real database, and the evaluator reading through
// them: the same answers as the in-memory source over the same figures.
#include "ControlFixture.h"

#include "control/DbFigureSource.h"
#include "control/PrefetchingFigureSource.h"
#include "control/RuleEvaluator.h"
#include "db/Transaction.h"
#include "db/testing/TestDatabase.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace control;

namespace {

// Shared by every evaluator below and used at the end to turn values into text with a comma
// decimal separator.
const QLocale russian(QLocale::Russian, QLocale::Russia);

// The figures of ControlFixture.h, stored as the report database keeps them. Form 30 table 1000 has
// an older version (2020) with rows 1 and 3 only; quarterly table 30/1000 exists from 2023.
const char* const figures = R"(
insert into tables (id_tabl, yeary, forma, tabl, name) values (10, 2020, 30, 1000, 'old');
insert into tables (id_tabl, yeary, forma, tabl, name) values (11, 2022, 30, 1000, 'in force');
insert into tables (id_tabl, yeary, forma, tabl, name) values (12, 2020, 30, 2000, 't2000');
insert into tables (id_tabl, yeary, forma, tabl, name) values (13, 2020, 62, 4101, 't4101');
insert into tables (id_tabl, yeary, forma, tabl, name) values (14, 2020, 621, 4101, 't4101');
insert into tables (id_tabl, yeary, forma, tabl, name) values (15, 2020, 62, 4112, 't4112');
insert into tables_kvartal (id_tabl, yeary, forma, tabl, name) values (20, 2023, 30, 1000, 'kv');
insert into grafs (id_tabl, ncol) values (11, 0);
insert into grafs (id_tabl, ncol) values (11, 3);
insert into grafs (id_tabl, ncol) values (11, 4);
insert into grafs (id_tabl, ncol) values (11, 5);
insert into grafs_kvartal (id_tabl, ncol) values (20, 3);
insert into stroki (id_tabl, nstr, rang) values (10, 1, 1);
insert into stroki (id_tabl, nstr, rang) values (10, 3, 2);
insert into stroki (id_tabl, nstr, rang) values (11, 1, 10);
insert into stroki (id_tabl, nstr, rang) values (11, 2, 20);
insert into stroki (id_tabl, nstr, rang) values (11, 4, 30);
insert into stroki (id_tabl, nstr, rang) values (11, 3, 40);
insert into stroki (id_tabl, nstr, rang) values (11, 5, 50);
insert into stroki_kvartal (id_tabl, nstr, rang) values (20, 1, 1);
insert into stroki_kvartal (id_tabl, nstr, rang) values (20, 2, 2);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3) values (2023, 1001, 11, 1, 10, 100, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3) values (2023, 1001, 11, 2, 2, 20, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3) values (2023, 1001, 11, 3, 3, 30, -1);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3) values (2023, 1001, 11, 4, 4, 40, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3) values (2023, 1001, 11, 5, 5, 0.5, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3) values (2022, 1001, 11, 1, 7, 0, 0);
insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1) values (2023, 5, 1001, 20, 1, 99);
)";

// One test database serves the whole suite: the report schema and the figures are loaded once in
// SetUpTestSuite, and each test then opens its own read transaction on it.
class ControlProceduresDbTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        database = new dbtest::TestDatabase();
        // The schema scripts run sorted by file name (QDir::Name), so their order is the same on
        // every machine.
        const QDir scripts(GRANEL_SOURCE_DIR "/database/report");
        for (const QString& name : scripts.entryList({"*.sql"}, QDir::Files, QDir::Name))
            database->runScriptFile(scripts.filePath(name));
        QString script = QString::fromUtf8(figures);
        // The four small tables of the fixture are added in a loop rather than typed out: stroki
        // gets rang equal to the row number, so their display order matches row order.
        for (const auto& [forma, tabl] : {std::pair{30, 2000}, {62, 4101}, {621, 4101}, {62, 4112}}) {
            // Maps each table to its id_tabl in the figures script, e.g. 62/4112: not form 30, not
            // 621, table not 4101, so 15; 62/4101 gives 13.
            const int id = forma == 30 ? 12 : forma == 621 ? 14 : tabl == 4101 ? 13 : 15;
            // Form 30 table 2000 has rows 1 to 3 and the others rows 1 and 2, as nAndElevenN fills
            // them in the fixture.
            for (int n = 1; n <= (forma == 30 ? 3 : 2); ++n) {
                script += QStringLiteral("insert into stroki (id_tabl, nstr, rang) values (%1, %2, %2);\n")
                              .arg(id)
                              .arg(n);
                // data_1 holds n and data_2 holds 11n, e.g. row 3 gives 3 and 33, the same figures
                // as the in-memory source.
                script +=
                    QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2) "
                                   "values (2023, 1001, %1, %2, %2, %3);\n")
                        .arg(id)
                        .arg(n)
                        .arg(11 * n);
            }
        }
        // The script ends with a commit so the figures stay in the database for the transactions
        // the tests open later.
        database->runScript(script + "commit;\n");
    }
    static void TearDownTestSuite()
    {
        // Runs after the last test of the suite; the pointer is reset so nothing refers to the
        // deleted database.
        delete database;
        database = nullptr;
    }

    static dbtest::TestDatabase* database;
};

dbtest::TestDatabase* ControlProceduresDbTest::database = nullptr;

// For 2023 the version in force is id_tabl 11 (year 2022), so expansions must follow its rang
// order 1, 2, 4, 3, 5.
TEST_F(ControlProceduresDbTest, ZamenaPoslNewFollowsDisplayOrderAndTheVersionInForce)
{
    db::Transaction tr(database->database(), db::Transaction::readParameters());
    DbFigureSource source(tr);
    // Row numbers with their rang from the stroki of id_tabl 11; RowExpression::expand gives the
    // expected text, so no expansion is written out by hand.
    const QList<RowExpression::Row> rows2023 = {{1, 10}, {2, 20}, {4, 30}, {3, 40}, {5, 50}};
    // Covers ranges read both ways through the display order (2S4, 4S2), rows the table lacks (7,
    // 1S7, 1:9), mixed lists and signs, and blanks inside the expression.
    const char* expressions[] = {"3",       "7",     "1S3",   "2S4",   "4S2",     "1S7",
                                 "1:3",     "1:9",   "1+2-3", "2+7-3", "1S2-3S5", "1.2.3",
                                 "1S2.3S5", "1.7+2", "-1+2",  "-1S2",  " 1 S 3 "};
    for (const char* e : expressions) {
        SCOPED_TRACE(e);
        EXPECT_EQ(source.zamenaPoslNew(2023, 0, 30, 1000, e), RowExpression::expand(e, rows2023));
    }
    // The 2020 version has rows 1 and 3 only; the quarterly table rows 1 and 2. The prefetching
    // source answers the same.
    PrefetchingFigureSource prefetching(tr);
    PrefetchingFigureSource whole(tr); // the annual layouts of a year read at once
    whole.setWholeInstitution(true);
    // The plain, prefetching and whole-institution sources must agree on every version choice and
    // every error.
    for (FigureSource* s : std::initializer_list<FigureSource*>{&source, &prefetching, &whole}) {
        // 2021 falls under the 2020 version (id 10) with rows 1 and 3 only; quarter 5 of 2023 uses
        // stroki_kvartal of id 20 with rows 1 and 2; 2019 precedes every version, giving an empty
        // result.
        EXPECT_EQ(s->zamenaPoslNew(2021, 0, 30, 1000, "1S3"), ".1+3");
        EXPECT_EQ(s->zamenaPoslNew(2023, 5, 30, 1000, "1:3"), ".1+2");
        EXPECT_EQ(s->zamenaPoslNew(2019, 0, 30, 1000, "1S3"), "");
        // Each malformed expression must raise FigureSourceError from every source, while "1.7+2"
        // in the list above is accepted.
        for (const char* bad : {"S3", "1S", "1++2", "a", "1.7-2"}) {
            SCOPED_TRACE(bad);
            EXPECT_THROW(s->zamenaPoslNew(2023, 0, 30, 1000, bad), FigureSourceError);
        }
    }
}

TEST_F(ControlProceduresDbTest, ReadDataKvartalGivesTheRowFromItsFirstColumn)
{
    db::Transaction tr(database->database(), db::Transaction::readParameters());
    DbFigureSource source(tr);
    PrefetchingFigureSource prefetching(tr);
    PrefetchingFigureSource whole(tr); // every figure of the institution read at once
    whole.setWholeInstitution(true);
    // Cases: a stored row, an absent row 9, the quarterly table, the previous year, 2021 with no
    // data, table 2000, form 31 with no table at all, and 62/4112.
    for (const auto& [yeary, kvartal, forma, tabl, nstr] : {std::tuple{2023, 0, 30, 1000, 5},
                                                            {2023, 0, 30, 1000, 9},
                                                            {2023, 5, 30, 1000, 1},
                                                            {2022, 0, 30, 1000, 1},
                                                            {2021, 0, 30, 1000, 1},
                                                            {2023, 0, 30, 2000, 2},
                                                            {2023, 0, 31, 1, 1},
                                                            {2023, 0, 62, 4112, 2}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(yeary)
                         .arg(kvartal)
                         .arg(forma)
                         .arg(tabl)
                         .arg(nstr)
                         .toStdString());
        // Each prefetching source is compared with the plain source rather than with fixed values,
        // so any layout or data difference shows.
        EXPECT_EQ(prefetching.readDataKvartal(yeary, kvartal, 1001, forma, tabl, nstr),
                  source.readDataKvartal(yeary, kvartal, 1001, forma, tabl, nstr));
        EXPECT_EQ(whole.readDataKvartal(yeary, kvartal, 1001, forma, tabl, nstr),
                  source.readDataKvartal(yeary, kvartal, 1001, forma, tabl, nstr));
    }
    // The catalogue lists columns 0, 3, 4 and 5 for id 11, and mincol comes out as 3, so field(1)
    // is data_1, column 3.
    FigureRow row = source.readDataKvartal(2023, 0, 1001, 30, 1000, 5);
    EXPECT_EQ(row.mincol, 3);
    EXPECT_EQ(row.field(1), 5.0);
    EXPECT_EQ(row.field(2), 0.5);
    EXPECT_EQ(row.field(4), std::nullopt);
    // The row always carries 25 data slots, filled or not.
    EXPECT_EQ(row.data.size(), 25);

    // Row 9 has no figures, yet mincol is still taken from the table's columns.
    row = source.readDataKvartal(2023, 0, 1001, 30, 1000, 9); // not stored
    EXPECT_EQ(row.mincol, 3);
    EXPECT_EQ(row.field(1), std::nullopt);

    EXPECT_EQ(source.readDataKvartal(2023, 5, 1001, 30, 1000, 1).field(1), 99.0);
    // Table 2000 has no grafs rows, and mincol falls back to 1.
    EXPECT_EQ(source.readDataKvartal(2023, 0, 1001, 30, 2000, 2).mincol, 1); // no columns in the catalogue
    EXPECT_EQ(source.readDataKvartal(2023, 0, 1001, 31, 1, 1).field(1), std::nullopt); // no such table
}

// The same rule sides evaluated over the database, the in-memory fixture and the prefetching
// source must give equal values, lists, rows and columns.
TEST_F(ControlProceduresDbTest, EvaluatorGivesTheSameThroughTheDatabase)
{
    db::Transaction tr(database->database(), db::Transaction::readParameters());
    DbFigureSource dbSource(tr);
    PrefetchingFigureSource prefetching(tr);
    MemoryFigureSource memory;
    testfixture::fillControlFigures(memory);
    ui::ScriptedPrompter prompter;
    RuleEvaluator overDb(dbSource, prompter, russian);
    RuleEvaluator inMemory(memory, prompter, russian);
    RuleEvaluator overPrefetch(prefetching, prompter, russian);
    // Sides cover quoted constants, products and quotients, ranges, dotted lists, brackets, and
    // the other forms and tables of the fixture.
    const char* sides[] = {
        "30,1000,1,3",
        R"(30,1000,2,3+30,1000,3,3*"2")",
        "30,1000,1,4/30,1000,3,3",
        "30,1000,1S3,3",
        "30,1000,1:3,3",
        "30,1000,1S2.3S5,3",
        "30,1000,1+2,3.4",
        R"(30,1000,1.2,3/"3")",
        "30,1000,1.2,3/30,1000,3.4,3",
        "(30,1000,2,3+30,1000,3,3)*(30,1000,4,3-30,1000,3,3)",
        "30,2000,1S2,2",
        "30,2000,1,2",
        "62,4101,1S2,2",
        "621,4101,1S2,2",
        "62,4112,1S2,2",
    };
    for (const char* side : sides) {
        SCOPED_TRACE(side);
        const EvalScope scope{testfixture::Lpu, ReportMode::Year, testfixture::Year, 0};
        const SideResult a = overDb.evaluate(side, scope);
        // Only the database result is checked for status; the others must match it field by field.
        EXPECT_EQ(a.status, SideStatus::Evaluated);
        for (RuleEvaluator* other : {&inMemory, &overPrefetch}) {
            const SideResult b = other->evaluate(side, scope);
            EXPECT_EQ(a.value, b.value);
            EXPECT_EQ(a.list, b.list);
            EXPECT_EQ(a.rows, b.rows);
            EXPECT_EQ(a.cols, b.cols);
        }
    }
    // A previous-year scope reads 2022, where row 1 column 3 is 7.
    const SideResult previous = overDb.evaluate(
        "30,1000,1,3", EvalScope{testfixture::Lpu, ReportMode::Year, testfixture::Year - 1, 0});
    EXPECT_EQ(previous.value.toString(russian), "7");
    // In quarter 5 only row 1 has a stored figure (99), so the range 1S2 gives 99.
    const SideResult quarterly = overDb.evaluate(
        "30,1000,1S2,3", EvalScope{testfixture::Lpu, ReportMode::Kvartal, testfixture::Year, 5});
    EXPECT_EQ(quarterly.value.toString(russian), "99");
    // None of these evaluations may raise a message through the prompter.
    EXPECT_TRUE(prompter.messages().isEmpty());
}

} // namespace
