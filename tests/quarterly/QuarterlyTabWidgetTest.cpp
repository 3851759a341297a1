// The quarterly tab on the demo region: opening from the selectors, the buttons it switches, one
// breakdown window at a time for a consolidation, and control's error-correction mode stopping at
// the failing quarterly rule.
#include "catalog/KvartalSelection.h"
#include "catalog/SelectionProcedures.h"
#include "common/Platform.h"
#include "consolidation/widgets/SwodContentWindow.h"
#include "control/ControlRunner.h"
#include "control/ControlSheetModel.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Transaction.h"
#include "quarterly/QuarterlyTable.h"
#include "quarterly/widgets/QuarterlyTab.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>

namespace {

using Fixture = dbtest::ReportDatabaseFixture;
using quarterly::QuarterlyTable;

// Builds a quarterly tab on the demo database. The selectors are set to quarter 2 of the year
// before the demo's current year, with one institution and table т.1000. Members initialise in
// declaration order, so fx must stay first: shared and procedures are built from its database, and
// selection is built from procedures.
struct TabFixture
{
    TabFixture()
        : fx(Fixture::Content::Demo), shared(fx.database()), procedures(fx.database()),
          selection(procedures, QStringLiteral("1"))
    {
        // bar is a reference into the selection, so year and period written here are what the tab
        // reads when openClicked runs.
        catalog::KvartalBar& bar = selection.bar();
        bar.year = QString::number(Fixture::demoCurrentYear() - 1);
        bar.period = QStringLiteral("2");
        // Puts the district, the institution and table т.1000 into the selection for the year
        // before the demo's current year, as a choice in the selectors would.
        selection.resolveQuarterlyInstitution(
            2, QStringLiteral("Березовский"),
            QStringLiteral("ГБУЗ \"Березовская центральная районная больница\""),
            Fixture::demoCurrentYear() - 1, QStringLiteral("т.1000 Работа врачей"), QStringLiteral("yeary"),
            QStringLiteral("Квартал"));
        // The context gives the tab pointers to the database, the shared transaction, the prompter
        // and the platform. Declaring tab last makes it the first member destroyed, before
        // anything it points to.
        tab.setContext({&fx.database(),
                        &shared,
                        {},
                        &prompter,
                        &platform,
                        QStringLiteral("Петров Сергей Николаевич"),
                        QString(),
                        false},
                       &selection);
    }
    // Reports whether the tab's action with this object name is enabled.
    bool enabled(const char* name) { return tab.action(QLatin1String(name))->isEnabled(); }

    Fixture fx;
    // One transaction is handed to the tab and, in the control tests, to the ControlRunner, so
    // both work on the same figures.
    db::Transaction shared;
    catalog::DbSelectionProcedures procedures;
    catalog::KvartalSelection selection;
    // Answers queued with answer() are consumed by the tab's questions in order; messages() and
    // questions() record what was shown.
    ui::ScriptedPrompter prompter;
    common::FixedPlatform platform;
    quarterly::QuarterlyTab tab;
};

TEST(QuarterlyTabWidget, OpensFromTheSelectorsAndSwitchesItsButtons)
{
    TabFixture f;
    // Before any table is opened, ToolButton3 is off and the grid panel is hidden.
    EXPECT_FALSE(f.enabled("ToolButton3"));
    EXPECT_FALSE(f.tab.panel()->isVisibleTo(&f.tab));
    ASSERT_EQ(f.selection.bar().table, "т.1000 Работа врачей");
    // openClicked reads year, period, institution and table from the selection bar and returns
    // whether the table opened.
    ASSERT_TRUE(f.tab.openClicked());
    EXPECT_TRUE(f.tab.panel()->isVisibleTo(&f.tab));
    EXPECT_TRUE(f.enabled("ToolButton3"));
    EXPECT_TRUE(f.enabled("ToolButton33"));
    EXPECT_TRUE(f.enabled("ToolButton4"));
    EXPECT_TRUE(f.enabled("ToolButton7"));
    // A later choice of the selectors changes nothing of the open table.
    f.selection.bar().period = QStringLiteral("12 месяцев");
    // The open table keeps period 2, parsed from the selector text "2" when it was opened.
    EXPECT_EQ(f.tab.table()->table().period, 2);
    // Nothing was typed, so closing asks no question; it hides the panel and switches ToolButton33
    // off again.
    f.tab.closeClicked();
    EXPECT_FALSE(f.tab.panel()->isVisibleTo(&f.tab));
    EXPECT_FALSE(f.enabled("ToolButton33"));

    // With the institution cleared, opening fails with exactly one message and no table.
    f.selection.bar().lpu.clear();
    EXPECT_FALSE(f.tab.openClicked());
    EXPECT_EQ(f.prompter.messages(), QStringList({"Не указано учреждение/свод"}));
}

TEST(QuarterlyTabWidget, OneBreakdownWindowAtATime)
{
    TabFixture f;
    // Choosing the district consolidation opens a consolidated table, for which ToolButton3 stays
    // off and a double click on a figure opens its breakdown.
    f.selection.bar().lpu = QStringLiteral("Свод по Березовскому району");
    ASSERT_TRUE(f.tab.openClicked());
    EXPECT_FALSE(f.enabled("ToolButton3"));
    // Grid column 1 is the chosen quarter 2 of data column 1; its breakdown window lists the two
    // contributors of the figure.
    f.tab.gridDoubleClicked(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(1));
    auto windows = f.tab.findChildren<consolidation::SwodContentWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->shownRows().size(), 2);
    EXPECT_TRUE(windows[0]->windowTitle().startsWith("Состав свода:  год - ["));
    // A double click on another row while a window is open does not add a second window.
    f.tab.gridDoubleClicked(QuarterlyTable::sheetRow(1), QuarterlyTable::sheetCol(1));
    EXPECT_EQ(f.tab.findChildren<consolidation::SwodContentWindow*>().size(), 1);
    windows[0]->close();
    // Events are processed and deferred deletions flushed, so the count below sees only live
    // windows once the close has run.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With the first window closed, a double click opens one window again.
    f.tab.gridDoubleClicked(QuarterlyTable::sheetRow(1), QuarterlyTable::sheetCol(1));
    EXPECT_EQ(f.tab.findChildren<consolidation::SwodContentWindow*>().size(), 1);
}

TEST(QuarterlyTabWidget, CorrectionModeStopsAtTheFailingRule)
{
    TabFixture f;
    ASSERT_TRUE(f.tab.openClicked());
    // The control report collects its lines here; text(n) reads line n.
    control::ControlSheetModel sheet;
    ui::NullProgress progress;
    // The runner shares the tab's transaction and takes the tab as host, so in correction mode it
    // drives the tab's grid and actions.
    control::ControlRunner runner(f.shared, f.prompter, progress, sheet);
    runner.setHost(&f.tab);
    control::ControlRequest r;
    r.mode = control::ReportMode::Kvartal;
    // The request targets the open table's institution and year, quarter 2, in quarterly mode.
    r.idLpu = f.tab.table()->table().idLpu;
    r.year = f.tab.table()->table().year;
    r.period = 2;
    r.periodText = QStringLiteral("2");
    r.useCorrectionMode = true;
    // The one queued Ok accepts the question to enter error-correction mode at the first failing
    // rule.
    f.prompter.answer(ui::Answer::Ok);
    const control::RunResult result = runner.run(r);
    // Correction means the run stopped at a failing rule and left the tab in correction mode.
    EXPECT_EQ(result.outcome, control::RunOutcome::Correction);
    EXPECT_EQ(f.prompter.questions(),
              QStringList({"Обнаружена ошибка. Перейти в <Режим исправления ошибок>?"}));
    // In correction mode the next and exit actions appear, ToolButton2 is enabled and ToolButton33
    // is disabled.
    EXPECT_TRUE(f.tab.action("abcNextKvartal")->isVisible());
    EXPECT_TRUE(f.tab.action("abcExitKvartal")->isVisible());
    EXPECT_TRUE(f.enabled("ToolButton2"));
    EXPECT_FALSE(f.enabled("ToolButton33"));
    // The report's first line names the table, and its third line carries the failing rule's text.
    EXPECT_EQ(sheet.text(0), "ТАБЛИЦА: т.1000 Работа врачей");
    EXPECT_TRUE(sheet.text(2).contains("7,1000,4,4"));
    // Only the chosen quarter's columns remain, row 4's cells coloured.
    sheet::Sheet& s = f.tab.grid()->workbook().currentSheet();
    // Hidden columns have width 0, so only visible columns are checked; each one must be titled
    // with the chosen quarter.
    for (int c = QuarterlyTable::sheetCol(0); c <= s.maxCol(); ++c) {
        if (s.columnWidth(c) > 0) {
            EXPECT_EQ(s.text(1, c), "2 квартал");
        }
    }
    // Both sides read row 4: its title cells take the right side's colour, painted last; column 2
    // the left's, column 1 the right's.
    EXPECT_EQ(s.format(QuarterlyTable::sheetRow(3), 2).patternFg,
              sheet::Rgb(control::ControlRunner::RightColour));
    EXPECT_EQ(s.format(QuarterlyTable::sheetRow(3), QuarterlyTable::sheetCol(5)).font.color,
              sheet::Rgb(control::ControlRunner::LeftColour));
    EXPECT_EQ(s.format(QuarterlyTable::sheetRow(3), QuarterlyTable::sheetCol(1)).font.color,
              sheet::Rgb(control::ControlRunner::RightColour));
    EXPECT_EQ(s.format(QuarterlyTable::sheetRow(2), QuarterlyTable::sheetCol(5)).font.color, sheet::kBlack);

    // Correct the figure, continue: the run saves and finds nothing more.
    s.setNumber(QuarterlyTable::sheetRow(3), QuarterlyTable::sheetCol(5), 1);
    // Clean means no further rule failed after the correction.
    EXPECT_EQ(runner.continueControl().outcome, control::RunOutcome::Clean);
    f.prompter.clear();
    // The prompter is cleared first, so the interruption notice is the only message recorded;
    // leaving hides the next action and enables ToolButton33 again.
    runner.leaveCorrection();
    EXPECT_EQ(f.prompter.messages(), QStringList({"Текущая операция была прервана"}));
    EXPECT_FALSE(f.tab.action("abcNextKvartal")->isVisible());
    EXPECT_TRUE(f.enabled("ToolButton33"));
}

TEST(QuarterlyTabWidget, CorrectionPutsTheSelectorOnTheFailingTableAndDeleteNamesIt)
{
    TabFixture f;
    // ComboBox1 is the tab's table selector.
    auto* selector = f.tab.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_NE(selector, nullptr);
    // т.1000 is open; the selector is then put on т.507 without opening it.
    ASSERT_TRUE(f.tab.openClicked());
    selector->setCurrentText(QStringLiteral("т.507 Движение больных"));
    // setCurrentText does not emit textActivated in Qt, so the signal is raised by hand to make
    // the tab copy the choice into the selection bar.
    emit selector->textActivated(QStringLiteral("т.507 Движение больных"));
    ASSERT_EQ(f.selection.bar().table, "т.507 Движение больных");
    control::ControlSheetModel sheet;
    ui::NullProgress progress;
    control::ControlRunner runner(f.shared, f.prompter, progress, sheet);
    runner.setHost(&f.tab);
    control::ControlRequest r;
    r.mode = control::ReportMode::Kvartal;
    r.idLpu = f.tab.table()->table().idLpu;
    r.year = f.tab.table()->table().year;
    r.period = 2;
    r.periodText = QStringLiteral("2");
    r.useCorrectionMode = true;
    f.prompter.answer(ui::Answer::Ok);
    ASSERT_EQ(runner.run(r).outcome, control::RunOutcome::Correction);
    // The failing rule is in т.1000, so correction puts the open table, the bar and the selector
    // back on it.
    EXPECT_EQ(f.tab.table()->table().tableName, "т.1000 Работа врачей");
    EXPECT_EQ(f.selection.bar().table, "т.1000 Работа врачей");
    EXPECT_EQ(selector->currentText(), "т.1000 Работа врачей");

    // Cancel is queued for the deletion question, so only the question's text is checked and
    // nothing is deleted.
    runner.leaveCorrection();
    f.prompter.clear();
    f.prompter.answer(ui::Answer::Cancel);
    f.tab.deleteClicked();
    ASSERT_EQ(f.prompter.questions().size(), 1);
    EXPECT_TRUE(f.prompter.questions()[0].startsWith("Удалить выбранную таблицу ?"));
    EXPECT_TRUE(f.prompter.questions()[0].contains("т.1000 Работа врачей"));
    EXPECT_FALSE(f.prompter.questions()[0].contains("т.507"));
}

} // namespace
