// Each job that changes figures leaves its entries in the journal with the program's login, the
// job and the figures before and after; a save or recalculation that changes nothing writes none.
#include "annual/AnnualTable.h"
#include "annual/FigureHistoryTarget.h"
#include "database/ReportDatabaseFixture.h"
#include "history/FigureHistory.h"

#include "common/Platform.h"
#include "consolidation/SwodRecalculation.h"
#include "db/ChangeContext.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using annual::AnnualTable;
using history::FigureChange;

constexpr int Crb = 220100;  // Березовская ЦРБ, a member of consolidation 22
constexpr int District = 22; // Свод по Березовскому району
const QString kLogin = QStringLiteral("IVANOVA");

// The changes of a table of institution 1001 (one column when given).
history::HistoryFilter testTable(history::Figures figures, int year, std::optional<int> quarter, int idTabl,
                                 std::optional<int> column = {})
{
    history::HistoryFilter f;
    f.figures = figures;
    f.year = year;
    f.quarter = quarter;
    f.idLpu = 1001;
    f.idTabl = idTabl;
    f.column = column;
    return f;
}

std::optional<double> number(const std::optional<db::Decimal>& v)
{
    return v ? std::optional<double>(v->toDouble()) : std::nullopt;
}

class FigureHistoryTest : public ::testing::Test
{
protected:
    FigureHistoryTest()
    {
        session.fio = "Иванова Анна Петровна";
        session.accessGroup = 3;
        table.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
        fx.database().setProgramLogin(kLogin);
    }
    sheet::Sheet& sheet() { return book.currentSheet(); }
    int rowOf(int nstr)
    {
        for (int row = table.firstDataRow(); row <= table.lastDataRow(); ++row)
            if (sheet().text(row, 3).trimmed() == QString::number(nstr))
                return row;
        return 0;
    }
    QList<FigureChange> changes(int idLpu, int idTabl, std::optional<int> nstr = {},
                                std::optional<int> column = {})
    {
        history::HistoryFilter f;
        f.year = year;
        f.idLpu = idLpu;
        f.idTabl = idTabl;
        f.nstr = nstr;
        f.column = column;
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        return history::readChanges(tr, f);
    }
    std::optional<double> stored(int idLpu, int idTabl, int nstr, int k)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr,
                         QStringLiteral("select data_%1 from data_obl where yeary = :y and id_lpu = :l and "
                                        "id_tabl = :t and nstr = :n")
                             .arg(k));
        st.set("y", year);
        st.set("l", idLpu);
        st.set("t", idTabl);
        st.set("n", nstr);
        const db::Value v = st.scalar();
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
    qint64 entries()
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        return db::Statement(tr, "select count(*) from data_history").scalar().toInt64();
    }

    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    db::Transaction shared{fx.database()};
    shell::Session session;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    AnnualTable table{fx.database(), shared, session, prompter, progress, platform, book};
};

// Save, recalculation and delete through the program's own paths, one after the other on one
// figure: each entry names the login, the job and the figures before and after.
TEST_F(FigureHistoryTest, EachJobRecordsItsChangesOnce)
{
    EXPECT_EQ(entries(), 0) << "the demo region starts with an empty journal";
    consolidation::recalculateForm(fx.database(), year, 30, District); // the district's sums as of now
    ASSERT_TRUE(table.openTable({year, "ф.30", "1000", Crb, year - 3, false}))
        << prompter.messages().join(u'\n').toStdString();
    const int idTabl = table.idTabl();
    const std::optional<double> before = stored(Crb, idTabl, 1, 1);
    const std::optional<double> sumBefore = stored(District, idTabl, 1, 1);
    ASSERT_TRUE(before && sumBefore);
    const qint64 start = entries();

    sheet().setNumber(rowOf(1), AnnualTable::currColumn(1), *before + 1000);
    table.keyPressed();
    ASSERT_TRUE(table.saveClicked());
    QList<FigureChange> cell = changes(Crb, idTabl, 1, 1);
    ASSERT_EQ(cell.size(), 1);
    EXPECT_EQ(cell[0].job, db::job::save);
    EXPECT_EQ(cell[0].login, kLogin);
    EXPECT_EQ(number(cell[0].oldValue), before);
    EXPECT_EQ(number(cell[0].newValue), *before + 1000);
    EXPECT_EQ(entries(), start + 1) << "the other rows were written back unchanged";

    ASSERT_TRUE(table.saveClicked());
    EXPECT_EQ(entries(), start + 1) << "a save of unchanged figures writes nothing";

    // The sheet's context menu finds the same entry from the cell; last year's column holds none of
    // the reporting year's figures.
    const std::optional<history::HistoryTarget> target =
        annual::figureHistoryTarget(table, sheet(), rowOf(1), AnnualTable::currColumn(1));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->filter.nstr, 1);
    EXPECT_EQ(target->filter.column, 1);
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        const QList<FigureChange> fromCell = history::readChanges(tr, target->filter);
        ASSERT_EQ(fromCell.size(), 1);
        EXPECT_EQ(fromCell[0].entry, cell[0].entry);
    }
    EXPECT_FALSE(annual::figureHistoryTarget(table, sheet(), rowOf(1), AnnualTable::prevColumn(1)));
    EXPECT_FALSE(annual::figureHistoryTarget(table, sheet(), rowOf(1), AnnualTable::compColumn(1)));
    const std::optional<history::HistoryTarget> whole = annual::tableHistoryTarget(table);
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->filter.nstr);

    // The recalculation deletes and writes back the whole consolidation: one entry, for the one
    // figure that moved.
    consolidation::recalculateForm(fx.database(), year, 30, District);
    const QList<FigureChange> sum = changes(District, idTabl);
    ASSERT_EQ(sum.size(), 1);
    EXPECT_EQ(sum[0].job, db::job::recalculation);
    EXPECT_EQ(sum[0].login, kLogin);
    EXPECT_EQ(sum[0].nstr, 1);
    EXPECT_EQ(sum[0].column, 1);
    EXPECT_EQ(number(sum[0].oldValue), sumBefore);
    EXPECT_EQ(number(sum[0].newValue), *sumBefore + 1000);
    consolidation::recalculateForm(fx.database(), year, 30, District);
    EXPECT_EQ(changes(District, idTabl).size(), 1);

    prompter.answer(ui::Answer::Ok);
    table.deleteTable();
    cell = changes(Crb, idTabl, 1, 1);
    ASSERT_EQ(cell.size(), 2);
    EXPECT_EQ(cell[0].job, db::job::deletion) << "newest first";
    EXPECT_EQ(number(cell[0].oldValue), *before + 1000);
    EXPECT_FALSE(cell[0].newValue);
    EXPECT_EQ(cell[1].job, db::job::save);
}

// The journal's own rules, on rows written by plain statements: a change without a job or login
// is "other" under the engine's user; a row changed twice in one transaction keeps one entry from
// its first figures to its last, and none when it ends as it began; quarterly rows name their
// quarter; a row moved to another key leaves it and arrives at the new one.
TEST_F(FigureHistoryTest, JournalRules)
{
    const int idTabl = 990001;
    auto attached = fx.attachAgain(); // another program: no login, no job
    {
        db::Transaction tr(*attached);
        db::Statement(
            tr, "insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_3) values (2001, 1001, "
                "990001, 1, 5, null)")
            .execute();
        tr.commit();
    }
    QList<FigureChange> all = [&] {
        const history::HistoryFilter f = testTable(history::Figures::Annual, 2001, {}, idTabl);
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        return history::readChanges(tr, f);
    }();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].job, db::job::other);
    EXPECT_EQ(all[0].login, "SYSDBA");
    EXPECT_FALSE(all[0].oldValue);
    EXPECT_EQ(number(all[0].newValue), 5.0);

    struct Case
    {
        const char* name;
        QStringList statements; // one transaction, job "save"
        int newEntries;
        std::optional<double> oldValue, newValue; // of data_1 in the newest entry
    };
    const QList<Case> cases = {
        {"rewritten as it was",
         {"update data_obl set data_1 = 5, update_time = 'x' where id_tabl = 990001"},
         0,
         {},
         {}},
        {"changed twice",
         {"update data_obl set data_1 = 6 where id_tabl = 990001",
          "update data_obl set data_1 = 7 where id_tabl = 990001"},
         1,
         5.0,
         7.0},
        {"changed and changed back",
         {"update data_obl set data_1 = 8 where id_tabl = 990001",
          "update data_obl set data_1 = 7 where id_tabl = 990001"},
         0,
         {},
         {}},
        {"deleted and written back",
         {"delete from data_obl where id_tabl = 990001",
          "insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1) values (2001, "
          "1001, 990001, 1, 7)"},
         0,
         {},
         {}},
        {"moved to another row", {"update data_obl set nstr = 2 where id_tabl = 990001"}, 2, {}, 7.0},
    };
    for (const Case& c : cases) {
        const qint64 before = entries();
        db::Transaction tr(fx.database());
        const db::JobScope job(tr, db::job::save);
        for (const QString& sql : c.statements)
            db::Statement(tr, sql).execute();
        tr.commit();
        EXPECT_EQ(entries() - before, c.newEntries) << c.name;
        if (c.newEntries == 0)
            continue;
        db::Transaction read(fx.database(), db::Transaction::readParameters());
        const QList<FigureChange> latest =
            history::readChanges(read, testTable(history::Figures::Annual, 2001, {}, idTabl, 1));
        ASSERT_FALSE(latest.isEmpty()) << c.name;
        EXPECT_EQ(latest[0].job, db::job::save) << c.name;
        EXPECT_EQ(latest[0].login, kLogin) << c.name;
        EXPECT_EQ(number(latest[0].oldValue), c.oldValue) << c.name;
        EXPECT_EQ(number(latest[0].newValue), c.newValue) << c.name;
    }

    // Quarterly figures are journalled with their quarter, apart from the annual ones.
    {
        db::Transaction tr(fx.database());
        tr.setJob(db::job::load);
        db::Statement(
            tr, "insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_2) values (2001, 3, "
                "1001, 990001, 1, 4.5)")
            .execute();
        tr.commit();
    }
    db::Transaction read(fx.database(), db::Transaction::readParameters());
    const QList<FigureChange> quarterly =
        history::readChanges(read, testTable(history::Figures::Quarterly, 2001, 3, idTabl));
    ASSERT_EQ(quarterly.size(), 1);
    EXPECT_EQ(quarterly[0].quarter, 3);
    EXPECT_EQ(quarterly[0].column, 2);
    EXPECT_EQ(quarterly[0].job, db::job::load);
    EXPECT_EQ(number(quarterly[0].newValue), 4.5);
    EXPECT_TRUE(
        history::readChanges(read, testTable(history::Figures::Quarterly, 2001, 2, idTabl)).isEmpty());
}

} // namespace
