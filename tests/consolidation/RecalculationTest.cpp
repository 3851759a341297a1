// Membership by swod and the recalculation through sost_swod on a small fixture database.
#include "ConsolidationFixture.h"

#include "consolidation/ConsolidationContent.h"
#include "consolidation/Membership.h"
#include "consolidation/SwodRecalculation.h"

#include "db/Error.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDate>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using consolidation::ListEntry;
using consolidationtest::ConsolidationFixture;

// Members are initialised in declaration order, so prompter and progress must stay declared above
// recalculation, which takes references to both; fx belongs to the ConsolidationFixture base and
// is ready before any of them.
class RecalculationTest : public ::testing::Test, public ConsolidationFixture
{
protected:
    // Records every message and question shown and gives back the answer set with answer(); tests
    // clear it between runs so messages() holds only the latest ones.
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    consolidation::SwodRecalculation recalculation{fx.database(), prompter, progress};
    // The form and the consolidation as the caller's lists give them, key and caption; most tests
    // recalculate form 30 of consolidation 21.
    const ListEntry form30{30, "ф.30"};
    const ListEntry town{21, "Свод по г. Тальску"};

    // Keys are sorted because the comparisons below are against sorted lists and must not depend
    // on the order readMembers returns them in.
    QList<int> memberKeys(int key, int year = kYear)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        QList<int> keys;
        for (const ListEntry& e : consolidation::readMembers(tr, key, year))
            keys << e.key;
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

// Swod holds keys between colons; a key counts only as a whole token, so 2 is no member of ":21:",
// 21 is none of ":121:", and an empty swod names nothing.
TEST(Membership, SwodTokensMatchWholeKeysOnly)
{
    struct Case
    {
        const char* swod;
        int key;
        bool member;
    };
    for (const Case& c :
         {Case{":21:", 21, true}, Case{":21:", 2, false}, Case{":21:", 121, false}, Case{":121:", 21, false},
          Case{":2:21:", 2, true}, Case{":12:40:", 40, true}, Case{"", 21, false}})
        EXPECT_EQ(consolidation::isMemberOf(c.swod, c.key), c.member) << c.swod << " / " << c.key;
}

// 1004 names 21 in swod but its period ended in 2001, so it is left out; 1003 is the only
// institution naming 121.
TEST_F(RecalculationTest, MembersAreTheOpenInstitutionsNamingTheConsolidation)
{
    EXPECT_EQ(memberKeys(21), (QList<int>{1001, 1002})) << "1004 closed in 2001";
    EXPECT_EQ(memberKeys(2), (QList<int>{1002}));
    EXPECT_EQ(memberKeys(121), (QList<int>{1003}));
    EXPECT_EQ(consolidation::membersCaption("Свод по г. Тальску", 2),
              "Состав свода 'Свод по г. Тальску' (2 ЛПУ)");
}

// A member of 21 that reported for the year and closed at its end, and one opened the year after
// that has figures stored for the year all the same: the year's members are those open in it,
// whatever the calendar says today.
TEST_F(RecalculationTest, AYearTakesTheMembersOpenInThatYear)
{
    {
        // Both new institutions name 21: 1005 is open from 1990 through kYear, and 1006 opens only
        // in kYear + 1.
        db::Transaction tr(fx.database());
        db::Statement add(
            tr, "insert into lpu (id_lpu, name_lpu, swod, open_close) values (:k, :n, ':21:', :oc)");
        for (const auto& [key, name, periods] :
             {std::tuple{1005, "Закрыта в конце года", QStringLiteral("1990:%1;").arg(kYear)},
              std::tuple{1006, "Открыта в следующем году", QStringLiteral("%1:").arg(kYear + 1)}}) {
            add.set("k", key);
            add.set("n", QString::fromUtf8(name));
            add.set("oc", periods);
            add.execute();
        }
        // Row 1 of 1005 adds 20, 0.25 and 4 to the sums of kYear; the 300s of 1006 must never
        // reach them.
        putRow(tr, 1005, kTable1000, 1, {20, 0.25, 4});
        putRow(tr, 1006, kTable1000, 1, {300, 300, 300});
        tr.commit();
    }
    const int today = QDate::currentDate().year();
    // Only when today lies beyond kYear + 1 do the members open today (1006 without 1005) differ
    // from those open in kYear, which is what the test tells apart.
    ASSERT_GT(today, kYear + 1) << "the fixture's year must lie in the past";

    consolidation::recalculateForm(fx.database(), kYear, 30, 21);
    // 15 from 1001 and 1002 plus 20 from 1005 gives 35; column 2 is 3.75 plus 0.25.
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 35.0) << "1001, 1002 and 1005";
    EXPECT_EQ(figure(21, kTable1000, 1, 2), 4.0);

    EXPECT_EQ(memberKeys(21, kYear), (QList<int>{1001, 1002, 1005}));
    EXPECT_EQ(consolidation::countMembers(fx.database(), 21, kYear), 3);
    // For today 1005 has closed and 1006 is open, so the count stays 3 with a different
    // composition.
    EXPECT_EQ(memberKeys(21, today), (QList<int>{1001, 1002, 1006}));
    EXPECT_EQ(consolidation::countMembers(fx.database(), 21, today), 3);
    // In 1995 1004 was still open and 1006 not yet, so four members.
    EXPECT_EQ(consolidation::countMembers(fx.database(), 21, 1995), 4) << "1001, 1002, 1004 and 1005";

    // The composition of the figure names the same members and adds up to it.
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    // The first figure of table 1000 in form 30 of consolidation 21 for kYear; its contributors
    // must be 1001, 1002 and 1005 and add up to the 35 written above.
    const consolidation::AnnualFigure first{kYear, kTable1000, 1, 1, 1, 21, "ф.30", "1000"};
    QList<int> contributors;
    double sum = 0;
    for (const consolidation::Contributor& c : consolidation::readAnnualContributors(tr, first)) {
        contributors << c.key;
        sum += c.value;
    }
    std::sort(contributors.begin(), contributors.end());
    EXPECT_EQ(contributors, (QList<int>{1001, 1002, 1005}));
    EXPECT_EQ(sum, 35.0);
}

TEST_F(RecalculationTest, SumsTheMembersAndReplacesEarlierFigures)
{
    {
        // Three kinds of existing row: one the sum must overwrite, one the recalculation must
        // delete, and one of another year it must leave alone.
        db::Transaction tr(fx.database());
        putRow(tr, 21, kTable1000, 1, {777, 777, 777}); // an earlier, wrong sum
        putRow(tr, 21, kTable1000, 9, {1, 1, 1});       // a row the catalogue no longer has
        putRow(tr, 21, kTable1000, 1, {5}, kYear - 1);  // another year stays
        tr.commit();
    }
    // The year comes in as text; "2024" is the same year the figure helpers read by default.
    ASSERT_TRUE(recalculation.recalculate("2024", form30, town));
    EXPECT_EQ(prompter.messages(), QStringList{"Свод пересчитан"});

    // 1001 holds 10 and 1002 holds 5, so 15.
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 15.0);
    EXPECT_EQ(figure(21, kTable1000, 1, 2), 3.75);
    EXPECT_EQ(figure(21, kTable1000, 1, 3), 3.0);
    EXPECT_EQ(figure(21, kTable1000, 2, 1), 7.0);
    EXPECT_EQ(figure(21, kTable1000, 2, 2), 0.0) << "a NULL figure counts as nothing";
    EXPECT_EQ(figure(21, kTable1000, 3, 1), 0.0) << "a row no member has is written as 0";
    EXPECT_EQ(figure(21, kTable2000, 2, 25), 0.0);
    EXPECT_FALSE(figure(21, kTable1000, 9, 1)) << "earlier figures are replaced, not kept";
    EXPECT_EQ(figure(21, kTable1000, 1, 1, kYear - 1), 5.0);
    // Six rows of the year remain, the same count recalculateForm reports when run again below.
    EXPECT_EQ(rowCount(21), 6);
    EXPECT_EQ(figure(1001, kTable1000, 1, 1), 10.0) << "members are untouched";

    // Run again: the same figures, not doubled.
    EXPECT_EQ(consolidation::recalculateForm(fx.database(), kYear, 30, 21), 6);
    // Still 15, not 30: each run replaces the year's rows of the consolidation before summing.
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 15.0);
}

TEST_F(RecalculationTest, AMemberTakenOutOfSwodNoLongerCounts)
{
    consolidation::recalculateForm(fx.database(), kYear, 30, 21);
    ASSERT_EQ(figure(21, kTable1000, 1, 1), 15.0);
    {
        db::Transaction tr(fx.database());
        // With swod ':2:' 1002 no longer names 21, so only 1001's own figures, 10 and 1.5, remain
        // in the sums.
        db::Statement(tr, "update lpu set swod = ':2:' where id_lpu = 1002").execute();
        tr.commit();
    }
    consolidation::recalculateForm(fx.database(), kYear, 30, 21);
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 10.0);
    EXPECT_EQ(figure(21, kTable1000, 1, 2), 1.5);
}

TEST_F(RecalculationTest, RefusesWhatCannotBeRecalculatedAndChangesNothing)
{
    {
        // Rows kept under 47 and 50 show afterwards that a refused recalculation left them as they
        // were.
        db::Transaction tr(fx.database());
        putRow(tr, 47, kTable1000, 1, {42});
        putRow(tr, 50, kTable1000, 1, {43});
        tr.commit();
    }
    struct Case
    {
        QString year;
        ListEntry consolidation;
        QString message;
    };
    const QList<Case> cases = {
        {"2024", {47, "Область-подчинение"}, "Своды 47 и 48 заполняются вручную и не пересчитываются"},
        {"2024",
         {50, "Пустой свод"},
         "В свод 'Пустой свод' не входит ни одно действующее учреждение. Его данные не изменены."},
        {"24", town, "Отчётный год должен состоять из четырёх цифр"},
        {"20a4", town, "Отчётный год должен состоять из четырёх цифр"},
        {"", town, "Отчётный год должен состоять из четырёх цифр"},
    };
    // Clearing the prompter per case makes each comparison see exactly the one message of that
    // case.
    for (const Case& c : cases) {
        prompter.clear();
        EXPECT_FALSE(recalculation.recalculate(c.year, form30, c.consolidation));
        EXPECT_EQ(prompter.messages(), QStringList{c.message});
    }
    EXPECT_EQ(figure(47, kTable1000, 1, 1), 42.0);
    EXPECT_EQ(figure(50, kTable1000, 1, 1), 43.0);
    // Zero rows for 21 shows the badly written years wrote nothing at all.
    EXPECT_EQ(rowCount(21), 0);

    // The procedure refuses them itself too, whoever calls it.
    for (int key : {47, 48, 50, 1001}) {
        // Called directly, each of these keys must raise db::Error: 47 and 48 are filled by hand,
        // 50 has no open member, 1001 is an institution; the text shown must keep the exception
        // name and the word "procedure" out.
        try {
            consolidation::recalculateForm(fx.database(), kYear, 30, key);
            ADD_FAILURE() << key << " was recalculated";
        } catch (const db::Error& e) {
            const QString text = consolidation::SwodRecalculation::errorText(e);
            EXPECT_FALSE(text.contains("E_SWOD") || text.contains("procedure")) << text.toStdString();
        }
    }
    EXPECT_EQ(figure(47, kTable1000, 1, 1), 42.0);
}

TEST_F(RecalculationTest, AFormWithoutTablesInTheYearWritesNothing)
{
    // recalculateForm returns the number of rows written; 0 here because no table of form 30
    // exists in 2019.
    EXPECT_EQ(consolidation::recalculateForm(fx.database(), 2019, 30, 21), 0)
        << "the catalogue starts in 2020";
    EXPECT_EQ(consolidation::recalculateForm(fx.database(), kYear, 99, 21), 0) << "no such form";
    EXPECT_EQ(rowCount(21, 2019) + rowCount(21), 0);
}

TEST_F(RecalculationTest, AllFormsAnsweredNoRunsNothing)
{
    // The confirmation is answered No: no form runs and no message follows the question.
    prompter.answer(ui::Answer::No);
    EXPECT_FALSE(recalculation.recalculateAll("2024", {form30}, town));
    EXPECT_EQ(prompter.questions(), QStringList{"Операция может занять продолжительное время! Продолжить?"});
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(rowCount(21), 0);
}

TEST_F(RecalculationTest, AllFormsRunsEveryFormWithProgress)
{
    // Keeps every position and memo the recalculation reports so the test can check them
    // afterwards.
    struct Recorder : ui::Progress
    {
        QList<int> positions;
        QStringList memos;
        void setRange(int, int) override {}
        void setPosition(int p) override { positions << p; }
        void setMemo(const QString& m) override { memos << m; }
    } recorder;
    consolidation::SwodRecalculation all(fx.database(), prompter, recorder);
    prompter.answer(ui::Answer::Yes);
    // Form 99 has no tables, yet the run over both forms still succeeds and reports once at the
    // end.
    ASSERT_TRUE(all.recalculateAll("2024", {form30, {99, "ф.99"}}, town));
    EXPECT_EQ(prompter.messages(), QStringList{"Свод по всем формам пересчитан"});
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 15.0);
    // Two forms were given, and a position of 2 must appear among those reported.
    EXPECT_TRUE(recorder.positions.contains(2));
    EXPECT_TRUE(recorder.memos.contains("Пересчёт свода 'Свод по г. Тальску': ф.99"));
}

TEST_F(RecalculationTest, AFailedFormKeepsTheEarlierFigures)
{
    {
        db::Transaction tr(fx.database());
        putRow(tr, 21, kTable1000, 1, {777});
        tr.commit();
    }
    // Another workstation holds the consolidation's row: the nowait recalculation fails whole.
    auto other = fx.attachAgain();
    db::Transaction holder(*other);
    db::Statement(holder, "update data_obl set data_2 = 1 where id_lpu = 21 and nstr = 1").execute();
    EXPECT_FALSE(recalculation.recalculate("2024", form30, town));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_NE(prompter.messages().first(), "Свод пересчитан");
    // Only after the holder rolls back can the figures be read to show 777 survived alone.
    holder.rollback();
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 777.0);
    EXPECT_EQ(rowCount(21), 1) << "no half-written consolidation";
}

TEST_F(RecalculationTest, ASumBeyondAStoredFigureIsRefusedNamingItsPlace)
{
    // 1001 and 1002 are the members of 21. Each figure fits NUMERIC(18,4); the sums do not: the first
    // fits 64 bits on the server, the second does not even that.
    const struct
    {
        // Each case puts one large figure in this column of row 3 for both members, so the sum is
        // twice it: 1.2e14 and 1.8e15, while each figure stays below 1e14.
        int column;
        double figure;
        const char* message;
    } cases[] = {
        {3, 6e13,
         "Свод 21, форма 30, таблица 1000, строка 3, графа 3: сумма 120000000000000 не помещается в базу "
         "данных. Данные свода по форме не изменены."},
        {4, 9e14,
         "Свод 21, форма 30, таблица 1000, строка 3, графа 4: сумма 1800000000000000 не помещается в базу "
         "данных. Данные свода по форме не изменены."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        {
            db::Transaction tr(fx.database());
            // Each case starts over: row 3 is removed for everyone and every row of 21 goes, then
            // 21 gets one row with 777 to check it survives.
            db::Statement(tr, "delete from data_obl where nstr = 3 or id_lpu = 21").execute();
            // A list of column null entries with only the last one set, so the row carries figures
            // up to this column and nulls before it.
            QVariantList big(c.column);
            big[c.column - 1] = c.figure;
            putRow(tr, 1001, kTable1000, 3, big);
            putRow(tr, 1002, kTable1000, 3, big);
            putRow(tr, 21, kTable1000, 1, {777});
            tr.commit();
        }
        prompter.clear();
        EXPECT_FALSE(recalculation.recalculate("2024", form30, town));
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().first(), c.message);
        EXPECT_EQ(figure(21, kTable1000, 1, 1), 777.0);
        EXPECT_EQ(rowCount(21), 1) << "the earlier figures stay, nothing of the sums is kept";
    }
}

} // namespace
