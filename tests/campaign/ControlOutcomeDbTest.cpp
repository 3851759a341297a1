// Control runs record their outcome per institution and form, and the campaign status shows it:
// in-form runs of one form and of every form, quarterly runs; a run of one table records nothing;
// a save after the run makes it out of date; a database without the outcome table runs control as
// before, and its upgrade script adds the table.
#include "CampaignFixture.h"

#include "campaign/CampaignStatusReader.h"
#include "control/ControlRunner.h"
#include "control/ControlSheetModel.h"
#include "db/Procedure.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace campaign;

namespace {

constexpr int Clean = 210100;   // passes every rule of form 30 in the last reporting year
constexpr int Failing = 240100; // fails in-form rules of form 30
// Institution key for the quarterly test; its run for period 1 is expected to report failures.
constexpr int QuarterlyFailing = 220100;

// gtest builds a new fixture object for each test, so each test constructs its own demo database
// fixture and starts without the outcome rows or schema changes of another test.
class ControlOutcomeTest : public ::testing::Test
{
protected:
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    // Control checks the year before the demo's current one, so if demoCurrentYear() returned
    // 2025, every run, save and status read here would use 2024.
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;

    // Runs annual control of form ф.30 in its own read transaction. The scripted prompter, null
    // progress and throwaway sheet keep the run free of dialogs. table stays empty unless a
    // single-table run is wanted, and the returned RunResult carries the outcome and failure count
    // that the status cell is later compared with.
    control::RunResult run(control::ControlKind kind, int lpu, const QString& table = {})
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        ui::ScriptedPrompter prompter;
        ui::NullProgress progress;
        control::ControlSheetModel sheet;
        control::ControlRunner runner(tr, prompter, progress, sheet);
        control::ControlRequest r;
        r.kind = kind;
        r.idLpu = lpu;
        r.year = year;
        r.form = QStringLiteral("ф.30");
        r.table = table;
        return runner.run(r);
    }

    // Same set-up as run(), but the request is switched to quarterly mode for one period. Kind,
    // form and table are left at their defaults.
    control::RunResult runQuarterly(int lpu, int period)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        ui::ScriptedPrompter prompter;
        ui::NullProgress progress;
        control::ControlSheetModel sheet;
        control::ControlRunner runner(tr, prompter, progress, sheet);
        control::ControlRequest r;
        r.mode = control::ReportMode::Kvartal;
        r.idLpu = lpu;
        r.year = year;
        r.period = period;
        return runner.run(r);
    }

    // Counts every outcome row in a fresh transaction, so it sees only what earlier runs have
    // committed.
    int outcomeRows()
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        return db::Statement(tr, "select count(*) from control_outcome").scalar().toInt();
    }

    // Reads the whole campaign status for the year and a period (0 for the annual status) and
    // walks every district for the institution. It returns that institution's cell in the column
    // of the form. If the institution is missing, it records a non-fatal failure and returns a
    // default cell, so the test goes on to its later checks.
    StatusCell cell(int lpu, int forma, int period = 0)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        const CampaignStatus s = readCampaignStatus(tr, {year, period});
        for (const DistrictStatus& d : s.districts)
            for (const InstitutionStatus& i : d.institutions)
                if (i.idLpu == lpu)
                    return i.cells.at(s.columnOf(forma));
        ADD_FAILURE() << "institution " << lpu << " not listed";
        return {};
    }

    // Writes one row of figures through update_data and commits. The fixed update_time is what the
    // status later shows as the change time, and the commit is what lets cell() see the save.
    void saveRow(int lpu, int idTabl, int nstr)
    {
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        db::Procedure p(tr, "update_data");
        p.set("yeary", year);
        p.set("update_time", QStringLiteral("01.03.2030 10:00:00"));
        p.set("id_lpu", lpu);
        p.set("id_tabl", idTabl);
        p.set("nstr", nstr);
        // All 25 data columns get the same value, so the row differs from the figures that were
        // checked.
        for (int k = 1; k <= 25; ++k)
            p.set(QStringLiteral("data_%1").arg(k), db::Decimal::fromDouble(1, 4));
        p.execute();
        tr.commit();
    }

    // Finds a table of form 30 that holds figures for the institution in the year. If no row is
    // found, the null scalar converts to 0.
    int tableOfForm30(int lpu)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr,
                         "select first 1 d.id_tabl from data_obl d join tables t on t.id_tabl = d.id_tabl "
                         "where d.yeary = :y and d.id_lpu = :l and t.forma = 30");
        st.set("y", year);
        st.set("l", lpu);
        return st.scalar().toInt();
    }
};

TEST_F(ControlOutcomeTest, RunsOfWholeFormsAreShownAndASaveMakesThemOutOfDate)
{
    const control::RunResult failing = run(control::ControlKind::InForm, Failing);
    ASSERT_EQ(failing.outcome, control::RunOutcome::Failures);
    const control::RunResult clean = run(control::ControlKind::InForm, Clean);
    ASSERT_EQ(clean.outcome, control::RunOutcome::Clean);

    // The status cell must carry the same failure count as the run's result, not just the failed
    // state.
    StatusCell c = cell(Failing, 30);
    EXPECT_EQ(c.state, CellState::ControlFailed);
    EXPECT_EQ(c.failures, failing.failures);
    EXPECT_EQ(cell(Clean, 30).state, CellState::ControlPassed);

    // Every form of the list: the failures of form 30 are those of its own run.
    {
        // Emptying the outcome table first proves that the all-forms run writes the form 30 row on
        // its own.
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        db::Statement(tr, "delete from control_outcome").execute();
        tr.commit();
    }
    // The all-forms run's own result is not checked; only the recorded cell is compared with the
    // single-form run.
    run(control::ControlKind::InFormAllForms, Failing);
    c = cell(Failing, 30);
    EXPECT_EQ(c.state, CellState::ControlFailed);
    EXPECT_EQ(c.failures, failing.failures);

    // A save after the run: the figures are no longer those checked.
    saveRow(Failing, tableOfForm30(Failing), 1);
    c = cell(Failing, 30);
    EXPECT_EQ(c.state, CellState::FiguresPresent);
    EXPECT_EQ(c.failures, failing.failures);
    EXPECT_EQ(c.changedAtText, "01.03.2030 10:00:00");
}

TEST_F(ControlOutcomeTest, RunsOfPartsOfAFormRecordNothing)
{
    // Single-table, inter-form and inter-year runs must leave the outcome table empty even though
    // the institution fails.
    run(control::ControlKind::InFormTable, Failing, QStringLiteral("1000"));
    run(control::ControlKind::InterForm, Failing);
    run(control::ControlKind::InterYear, Failing);
    EXPECT_EQ(outcomeRows(), 0);
    // With no recorded run, an institution with figures shows only FiguresPresent.
    EXPECT_EQ(cell(Failing, 30).state, CellState::FiguresPresent);
}

TEST_F(ControlOutcomeTest, AQuarterlyRunIsKeptForItsPeriod)
{
    // The quarterly status is read per period: period 1 is the one run, and form column 7 holds
    // its cell.
    const control::RunResult r = runQuarterly(QuarterlyFailing, 1);
    ASSERT_EQ(r.outcome, control::RunOutcome::Failures);
    StatusCell c = cell(QuarterlyFailing, 7, 1);
    EXPECT_EQ(c.state, CellState::ControlFailed);
    EXPECT_EQ(c.failures, r.failures);
    // Another period was not checked.
    EXPECT_EQ(cell(QuarterlyFailing, 7, 2).state, CellState::FiguresPresent);
}

TEST_F(ControlOutcomeTest, WithoutTheTableControlRunsAsBeforeAndTheUpgradeAddsIt)
{
    {
        // Dropping the table leaves a database without it. Control must still report its outcome,
        // and the status falls back to showing no run.
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        db::Statement(tr, "drop table control_outcome").execute();
        tr.commit();
    }
    const control::RunResult r = run(control::ControlKind::InForm, Failing);
    EXPECT_EQ(r.outcome, control::RunOutcome::Failures);
    EXPECT_EQ(cell(Failing, 30).state, CellState::FiguresPresent);

    QFile upgrade(QStringLiteral(GRANEL_SOURCE_DIR "/database/upgrade/control_outcome.sql"));
    ASSERT_TRUE(upgrade.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(upgrade.readAll());
    // The script is applied twice: the second pass runs against a database that already has the
    // table and must not fail.
    for (int pass = 0; pass < 2; ++pass)
        db::ScriptRunner(fx.database(), db::ScriptRunner::Commits::WhenNeeded).run(script);
    // Once the upgrade has added the table, a run records its outcome again.
    run(control::ControlKind::InForm, Failing);
    EXPECT_EQ(cell(Failing, 30).state, CellState::ControlFailed);

    // The table the upgrade makes is the one a new database has.
    QFile schema(QStringLiteral(GRANEL_SOURCE_DIR "/database/report/10_tables.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    const QString tables = QString::fromUtf8(schema.readAll());
    // Cuts out the table definition, from "create table control_outcome (" up to the ")\n" that
    // follows the primary key constraint. If either marker is missing, it returns an empty string.
    const auto definition = [](const QString& text) {
        const qsizetype start = text.indexOf(QStringLiteral("create table control_outcome ("));
        const qsizetype end = text.indexOf(
            QStringLiteral(")\n"), text.indexOf(QStringLiteral("constraint pk_control_outcome"), start));
        return start < 0 || end < 0 ? QString() : text.mid(start, end - start);
    };
    // Without this check, two missing definitions would compare equal and the next expectation
    // would pass.
    EXPECT_FALSE(definition(script).isEmpty());
    EXPECT_EQ(definition(script), definition(tables));
}

} // namespace
