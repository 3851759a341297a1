// The annual tab as the host of the error-correction mode, on the demo region: a whole-form control
// of the failing institution with the check box ticked opens the failing table through the
// selection bar, shows only the reporting year and colours both sides of the rule; continuing
// saves the corrected figure and runs again; leaving gives the controls back as they were.
#include "annual/AnnualCorrection.h"
#include "annual/AnnualTable.h"
#include "annual/OpenFromSelection.h"
#include "annual/widgets/AnnualTab.h"
#include "catalog/LpuDirectory.h"
#include "catalog/SelectionProcedures.h"
#include "catalog/SelectionStart.h"
#include "catalog/YearSelection.h"
#include "catalog/widgets/YearSelectionBar.h"
#include "common/Platform.h"
#include "control/ControlRunner.h"
#include "control/ControlSheetModel.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"
#include "shell/Session.h"
#include "ui/ScriptedPrompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using annual::AnnualTable;

const QLocale ru(QLocale::Russian, QLocale::Russia);
constexpr int Failing = 240100; // its doctors (ф.30 т.1000 стр.1) fall short of therapists and surgeons
const QString Kamensk = "ГБУЗ \"Каменская центральная районная больница\"";

class AnnualCorrectionWidgetTest : public ::testing::Test
{
protected:
    AnnualCorrectionWidgetTest()
    {
        session.fio = "Соколова Ирина Павловна";
        session.accessGroup = 3;
        table.setLocale(ru);
        tab.selectionBar()->addWidget(bar);
        bar->setRaionLookup([this](int id) { return directory.raionOf(id); });
        catalog::SelectionStart::fillDefaults(catalog::SelectionStart::defaultYears(QDate(current, 3, 1)),
                                              selection, nullptr);
        bar->jumpTo(directory.raionOf(Failing), Kamensk);
        selection.onFormChosen("ф.30");
        prompter.clear(); // the institution is no workstation's own
        tab.setCorrection(&correction);
        runner.setHost(&tab);
        // As the program connects them.
        QObject::connect(tab.action("abcNext"), &QAction::triggered, [this] { runner.continueControl(); });
        QObject::connect(tab.action("abcExit"), &QAction::triggered, [this] { runner.leaveCorrection(); });
    }

    bool openSelected()
    {
        const bool opened = annual::openFromSelection(table, selection, nullptr, prompter);
        tab.showView(table.view());
        return opened;
    }
    bool enabled(const char* name) const
    {
        if (QAction* a = tab.action(name))
            return a->isEnabled();
        QWidget* w = tab.findChild<QWidget*>(name);
        return w && w->isEnabled();
    }
    sheet::Sheet& sheet() { return tab.sheetView()->workbook().currentSheet(); }
    // The sheet row of table row nstr.
    int rowOf(int nstr)
    {
        for (int row = table.firstDataRow(); row <= table.lastDataRow(); ++row)
            if (sheet().text(row, 3).trimmed() == QString::number(nstr))
                return row;
        return 0;
    }
    sheet::Rgb fill(int row, int col) { return sheet().format(row, col).patternFg; }

    control::ControlRequest request() const
    {
        control::ControlRequest r;
        r.kind = control::ControlKind::InForm;
        r.idLpu = Failing;
        r.year = year;
        r.form = "ф.30";
        r.useCorrectionMode = true;
        return r;
    }

    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    const int current = dbtest::ReportDatabaseFixture::demoCurrentYear();
    const int year = current - 1;
    db::Transaction shared{fx.database()};
    shell::Session session;
    ui::ScriptedPrompter prompter;
    common::FixedPlatform platform;
    annual::AnnualTab tab;
    ui::WidgetProgress progress{tab.gauge(), tab.memo()};
    catalog::DbSelectionProcedures procedures{fx.database()};
    catalog::LpuDirectory directory{fx.database()};
    catalog::YearSelection selection{procedures, prompter, "42"};
    catalog::YearSelectionBar* bar = new catalog::YearSelectionBar(selection, &tab);
    AnnualTable table{
        fx.database(), shared, session, prompter, progress, platform, tab.sheetView()->workbook()};
    annual::AnnualCorrection correction{shared,
                                        selection,
                                        tab.sheetView()->workbook(),
                                        prompter,
                                        [this] { return &table; },
                                        [this] { return openSelected(); }};
    control::ControlSheetModel controlSheet;
    control::ControlRunner runner{shared, prompter, progress, controlSheet, ru};
};

TEST_F(AnnualCorrectionWidgetTest, OpensTheFailingTableColouredAndLeavesTheModeWithControlsRestored)
{
    // Bed table open and editable; unloading is not the user's to do (it stays off after the mode).
    selection.onTableChosen("3100");
    ASSERT_TRUE(openSelected());
    ASSERT_TRUE(tab.saveEnabled());
    tab.action("ToolButtonOutYear")->setEnabled(false);
    for (const char* name : {"abcNext", "abcExit"})
        EXPECT_FALSE(tab.action(name)->isVisible()) << name;

    prompter.answer(ui::Answer::Ok);
    const control::RunResult r = runner.run(request());
    ASSERT_EQ(r.outcome, control::RunOutcome::Correction);
    EXPECT_EQ(prompter.questions(), QStringList{"Обнаружена ошибка. Перейти в <Режим исправления ошибок>?"});

    // The failing table, chosen in the bar and opened with the reporting year only.
    EXPECT_EQ(selection.tablText().trimmed(), "1000");
    EXPECT_EQ(tab.findChild<QComboBox*>("CB1Tabl")->currentText().trimmed(), "1000");
    db::Statement key(shared,
                      "select max(id_tabl) from tables where forma = 30 and tabl = 1000 and yeary <= :y");
    key.set("y", year);
    EXPECT_EQ(table.idTabl(), key.scalar().toInt());
    EXPECT_EQ(sheet().columnWidth(AnnualTable::prevColumn(1)), 0);
    EXPECT_EQ(sheet().columnWidth(AnnualTable::currColumn(1)), 3000);
    EXPECT_EQ(tab.tableRowNumbers(), (QList<int>{1, 2, 3, 4, 5, 6}));

    // Left side (row 1, column 3) and right side (rows 2 and 3, column 3) in their colours.
    const sheet::Rgb left = control::ControlRunner::LeftColour;
    const sheet::Rgb right = control::ControlRunner::RightColour;
    const int numberRow = table.titleRows() + 1;
    const int col = AnnualTable::currColumn(1);
    EXPECT_EQ(fill(rowOf(1), 3), left);
    EXPECT_EQ(fill(rowOf(1), col), left);
    // The right side's row label is the row the sheet names ("стр.3").
    ASSERT_TRUE(controlSheet.text(4).contains("Прав. {стр.3, гр.3")) << controlSheet.text(4).toStdString();
    EXPECT_EQ(fill(rowOf(3), 3), right);
    EXPECT_EQ(fill(rowOf(3), col), right);
    EXPECT_EQ(fill(numberRow, col), right); // the right side paints the shared column last
    EXPECT_NE(fill(rowOf(4), 3), left);
    EXPECT_NE(fill(rowOf(4), 3), right);
    EXPECT_NE(fill(rowOf(1), AnnualTable::currColumn(2)), left);
    EXPECT_EQ(controlSheet.text(0), "ТАБЛИЦА: 1000");
    EXPECT_EQ(tab.memo()->text(), "РЕЖИМ ИСПРАВЛЕНИЯ ОШИБОК");

    // The mode: its two buttons, open and save usable, the other table controls and the year,
    // district, institution, form and table choices held.
    for (const char* name : {"abcNext", "abcExit"})
        EXPECT_TRUE(tab.action(name)->isVisible()) << name;
    for (const char* name : {"ToolButton9", "ToolButton16"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name :
         {"ToolButton17", "ToolButton18", "ToolButton20", "ToolButton21", "ToolButton22", "ToolButton23",
          "ToolButton32", "ToolButtonLoadYear", "E1Year", "CB1Raion", "CB1LPU", "CB1Form", "CB1Tabl"})
        EXPECT_FALSE(enabled(name)) << name;

    tab.action("abcExit")->trigger();
    EXPECT_FALSE(runner.correctionFlag());
    for (const char* name : {"abcNext", "abcExit"})
        EXPECT_FALSE(tab.action(name)->isVisible()) << name;
    for (const char* name : {"ToolButton9", "ToolButton17", "ToolButton18", "ToolButton20", "ToolButton21",
                             "ToolButton22", "ToolButton23", "ToolButton32", "ToolButtonLoadYear", "E1Year",
                             "CB1Raion", "CB1LPU", "CB1Form", "CB1Tabl"})
        EXPECT_TRUE(enabled(name)) << name;
    // The table is shown (and printed) in its own colours again: the painted cells look like their
    // unpainted neighbours of the same column.
    EXPECT_EQ(fill(rowOf(1), 3), fill(rowOf(4), 3));
    EXPECT_EQ(fill(rowOf(3), 3), fill(rowOf(4), 3));
    EXPECT_EQ(fill(rowOf(1), col), fill(rowOf(4), col));
    EXPECT_EQ(fill(numberRow, col), fill(numberRow, AnnualTable::currColumn(2)));
    EXPECT_FALSE(enabled("ToolButtonOutYear"));
    EXPECT_EQ(prompter.messages(), QStringList{"Текущая операция была прервана"});
    EXPECT_TRUE(tab.memo()->text().isEmpty());
}

TEST_F(AnnualCorrectionWidgetTest, ContinueSavesTheCorrectedFigureAndRunsAgain)
{
    ASSERT_TRUE(openSelected());
    prompter.answer(ui::Answer::Ok);
    ASSERT_EQ(runner.run(request()).outcome, control::RunOutcome::Correction);

    // The person raises the doctors' posts above therapists and surgeons and continues.
    sheet().setEntry(rowOf(1), AnnualTable::currColumn(1), "500");
    tab.action("abcNext")->trigger();

    db::Statement st(shared,
                     "select d.data_1 from data_obl d where d.yeary = :y and d.id_lpu = :l and d.nstr = 1 "
                     "and d.id_tabl = :t");
    st.set("y", year);
    st.set("l", Failing);
    st.set("t", table.idTabl());
    EXPECT_EQ(st.scalar().toInt(), 500);
    // The run found nothing more: the mode's buttons go and the controls come back.
    EXPECT_EQ(controlSheet.text(2), "Ошибок нет");
    EXPECT_FALSE(tab.action("abcExit")->isVisible());
    EXPECT_TRUE(enabled("ToolButton18"));
    EXPECT_TRUE(enabled("E1Year"));
    EXPECT_EQ(prompter.questions().size(), 1); // continuing does not ask again
}

TEST_F(AnnualCorrectionWidgetTest, NoTableOpenMeansNothingToCorrect)
{
    EXPECT_FALSE(tab.saveEnabled());
    const control::RunResult r = runner.run(request());
    EXPECT_EQ(r.outcome, control::RunOutcome::Failures);
    EXPECT_TRUE(prompter.questions().isEmpty());
    EXPECT_EQ(annual::AnnualCorrection::tableEntry({"1000", "+3100", "3100a"}, 3100), "3100a");
    EXPECT_TRUE(annual::AnnualCorrection::tableEntry({"1000"}, 2510).isEmpty());
}

// A reporting year that is not a number is said; no table is looked up for year 0.
TEST_F(AnnualCorrectionWidgetTest, AYearThatIsNotANumberOpensNothing)
{
    selection.onYearTyped("20x5");
    prompter.clear();
    EXPECT_FALSE(openSelected());
    EXPECT_EQ(prompter.messages(), QStringList{"'20x5' не является целым числом"});
    EXPECT_FALSE(tab.saveEnabled());
}

// The table title is shown once: in the selection bar's LNameTabl when the bar has one.
TEST(AnnualTabTitleTest, TitleShownOnce)
{
    annual::AnnualTab tab;
    annual::AnnualView view;
    view.title = "т: Штаты медицинской организации на конец отчетного года";
    tab.show();
    tab.showView(view);
    EXPECT_TRUE(tab.tableTitle()->isVisible());
    EXPECT_EQ(tab.tableTitle()->text(), view.title);

    auto* barTitle = new QLabel(&tab);
    barTitle->setObjectName("LNameTabl");
    tab.selectionBar()->addWidget(barTitle);
    barTitle->show();
    tab.showView(view);
    int shown = 0;
    for (const QLabel* label : tab.findChildren<QLabel*>())
        if (label->isVisible() && label->text() == view.title)
            ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(barTitle->text(), view.title);
}

} // namespace
