// The window "Сдача отчетов" over the region with an institution in every state: the cells and
// their colours, the tallies, the filters, the double click that asks for a table, the export.
#include "CampaignFixture.h"

#include "campaign/CampaignStatusReader.h"
#include "campaign/StatusText.h"
#include "campaign/widgets/CampaignStatusWindow.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace campaign;

namespace {

// The model row of an institution, -1 when not shown.
int rowOf(const QAbstractItemModel& m, int idLpu)
{
    // Scans rows for the key stored under LpuRole in column 0. District rows are matched only if
    // they carry the same key.
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.index(r, 0).data(CampaignStatusWindow::LpuRole).toInt() == idLpu)
            return r;
    return -1;
}

// Returns -1 when a form column is filtered out, which the test uses to check that columns
// disappear.
int columnOf(const QAbstractItemModel& m, const QString& heading)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == heading)
            return c;
    return -1;
}

TEST(CampaignStatusWindowWidgetTest, ShowsFiltersOpensAndExportsTheStatus)
{
    dbtest::ReportDatabaseFixture fx;
    campaigntest::loadEveryState(fx.database());
    // Each call reads again in its own read-only transaction. The window keeps load to reload, and
    // the test calls it once to feed setStatus.
    const auto load = [&] {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        return readCampaignStatus(tr, {campaigntest::kYear, 0});
    };
    // Answers file prompts from its script and records messages instead of showing them.
    ui::ScriptedPrompter prompter;
    CampaignStatusWindow window(load, prompter);
    window.setStatus(load());
    const QAbstractItemModel& m = *window.table()->model();

    EXPECT_EQ(window.findChild<QLabel*>("caption")->text(), "Сдача отчетов за 2024 год");
    EXPECT_EQ(window.findChild<QLabel*>("regionTally")->text(), "По области: сдали 5 из 7");
    // Three district rows and seven institutions.
    EXPECT_EQ(m.rowCount(), 10);
    const int f30 = columnOf(m, "ф.30");
    const int f12 = columnOf(m, "ф.12");
    ASSERT_GE(f30, 0);
    ASSERT_GE(f12, 0);
    // Row 0 is the Альфа district row. Its ф.30 cell shows 2 of 3, because 1002 and 1003 have
    // figures and 1001 has none. The last column holds the district tally.
    EXPECT_EQ(m.index(0, 1).data().toString(), "Альфа");
    EXPECT_EQ(m.index(0, f30).data().toString(), "2 из 3");
    EXPECT_EQ(m.index(0, m.columnCount() - 1).data().toString(), "сдали 1 из 3");

    struct Case
    {
        int idLpu;
        int column;
        const char* text;
        CellState state;
    };
    const Case cases[] = {
        {1001, f30, "нет данных", CellState::NoFigures},
        {1002, f30, "данные 01.03.2024 10:00", CellState::FiguresPresent},
        {1002, f12, "", CellState::NotRequired},
        {1003, f30, "ошибок: 2", CellState::ControlFailed},
        {1004, f30, "контроль пройден", CellState::ControlPassed},
        {1005, f30, "утверждена", CellState::Approved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idLpu);
        const int row = rowOf(m, c.idLpu);
        ASSERT_GE(row, 0);
        const QModelIndex cell = m.index(row, c.column);
        EXPECT_EQ(cell.data().toString(), QString::fromUtf8(c.text));
        // Colours are compared against stateColour, not fixed values.
        EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QBrush>().color(), stateColour(c.state));
    }
    EXPECT_TRUE(
        m.index(rowOf(m, 1004), f30).data(Qt::ToolTipRole).toString().contains("открыта: Иванова И.И."));

    // A double click on a cell asks for that institution's table of that form.
    QStringList opened;
    // Collects the signal's four arguments as text, so the whole request is compared at once.
    QObject::connect(&window, &CampaignStatusWindow::openTableRequested,
                     [&](int idLpu, const QString& name, const QString& district, const QString& formName) {
                         opened << QString::number(idLpu) << name << district << formName;
                     });
    // The view's doubleClicked signal is emitted with the index of 1003's ф.30 cell.
    emit window.table()->doubleClicked(m.index(rowOf(m, 1003), f30));
    EXPECT_EQ(opened, (QStringList{"1003", "Альфа: ошибки", "Альфа", "ф.30"}));

    // Only those missing, then one form.
    window.findChild<QCheckBox*>("missingOnly")->setChecked(true);
    // The district row plus the two institutions with a form missing.
    EXPECT_EQ(m.rowCount(), 3); // Альфа, 1001, 1003
    EXPECT_GE(rowOf(m, 1001), 0);
    EXPECT_GE(rowOf(m, 1003), 0);
    auto* form = window.findChild<QComboBox*>("formFilter");
    form->setCurrentIndex(form->findText("ф.12"));
    EXPECT_EQ(columnOf(m, "ф.30"), -1);
    // 1001 and 1003 remain, and neither has ф.12 figures: 0 of 2. Unchecking missing-only brings
    // back 1008, which has them: 1 of 3.
    EXPECT_EQ(window.findChild<QLabel*>("regionTally")->text(), "Итого по отбору: сдали 0 из 2");
    window.findChild<QCheckBox*>("missingOnly")->setChecked(false);
    EXPECT_EQ(window.findChild<QLabel*>("regionTally")->text(), "Итого по отбору: сдали 1 из 3");

    // The export writes what is shown, with ".xlsx" added to a name typed without it.
    testsupport::TempDir dir;
    // The scripted answer has no extension, yet the file is read back as status.xlsx.
    prompter.answerFile(QDir(dir.path()).filePath("status"));
    window.exportWorkbook();
    // An empty message list means the export produced no prompt. Otherwise the messages are
    // printed.
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    sheet::Workbook book;
    book.read(QDir(dir.path()).filePath("status.xlsx"));
    const sheet::Sheet& s = book.currentSheet();
    // Cells are addressed by row then column from 1: the caption, then the filtered tally, then
    // the heading row, where column 3 holds the one remaining form.
    EXPECT_EQ(s.text(1, 1), "Сдача отчетов за 2024 год");
    EXPECT_EQ(s.text(2, 1), "Итого по отбору: сдали 1 из 3");
    EXPECT_EQ(s.text(3, 3), "ф.12");
}

} // namespace
