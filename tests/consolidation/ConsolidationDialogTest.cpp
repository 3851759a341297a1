// The dialog "Пересчёт сводов", its members window and the help tab on the fixture database.
#include "ConsolidationFixture.h"

#include "consolidation/widgets/ConsolidationDialog.h"
#include "consolidation/widgets/HelpTab.h"
#include "consolidation/widgets/MembersWindow.h"

#include "common/Platform.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using consolidationtest::ConsolidationFixture;

// Each test gets its own fixture data, a scripted prompter that records messages and supplies
// queued answers, a progress object and a fixed platform.
class DialogTest : public ::testing::Test, public ConsolidationFixture
{
protected:
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    common::FixedPlatform platform;
};

TEST_F(DialogTest, ListsYearMembersAndRecalculation)
{
    consolidation::ConsolidationDialog dialog(fx.database(), progress, platform);
    dialog.setPrompter(&prompter);
    // Fills the boxes from the database; the fixture has only form 30, so the form box has one
    // entry. The year defaults to last year.
    dialog.fillLists();
    EXPECT_EQ(dialog.objectName(), "TCalculateSwod");
    ASSERT_EQ(dialog.formBox()->count(), 1);
    EXPECT_EQ(dialog.formBox()->currentText(), "ф.30");
    EXPECT_EQ(dialog.formBox()->currentData().toInt(), 30);
    EXPECT_EQ(dialog.consolidationBox()->itemData(0).toInt(), 2);
    EXPECT_EQ(dialog.yearEdit()->text(), QString::number(QDate::currentDate().year() - 1));
    EXPECT_EQ(dialog.membersButton()->toolTip(), "Показать состав свода");

    // Consolidation 21 is selected by its key, not by its position in the list.
    dialog.consolidationBox()->setCurrentIndex(dialog.consolidationBox()->findData(21));
    dialog.membersButton()->click();
    auto* members = qobject_cast<consolidation::MembersWindow*>(dialog.lastMembersWindow());
    ASSERT_TRUE(members);
    // Two institutions are members for the default year: 1001 and 1002 name 21 in swod, while
    // 1004, closed since 2001, no longer counts.
    EXPECT_EQ(members->windowTitle(), "Состав свода 'Свод по г. Тальску' (2 ЛПУ)");
    EXPECT_EQ(members->size(), QSize(500, 500));
    // The first column is hidden, so the names under ЛПУ are what the user sees first.
    EXPECT_TRUE(members->view()->isColumnHidden(0));
    EXPECT_EQ(members->view()->model()->headerData(1, Qt::Horizontal).toString(), "ЛПУ");
    EXPECT_EQ(members->view()->model()->rowCount(), 2);

    testsupport::TempDir dir;
    members->setOutputFolder(dir.path());
    const QString path = members->exportToExcel();
    sheet::Workbook book;
    book.read(path);
    EXPECT_EQ(book.sheet(1).text(1, 1), "Состав свода 'Свод по г. Тальску' (2 ЛПУ)");
    EXPECT_EQ(book.sheet(1).text(2, 3), "Наименование ЛПУ");

    dialog.yearEdit()->setText("2024");
    // With No queued, recalculating all stores nothing for 21. The single recalculation that
    // follows reports success.
    prompter.answer(ui::Answer::No);
    dialog.recalculateAllButton()->click();
    EXPECT_EQ(rowCount(21), 0);
    dialog.recalculateButton()->click();
    EXPECT_EQ(prompter.messages(), QStringList{"Свод пересчитан"});
    // Row 1, field 1 of 21 is 10 from 1001 plus 5 from 1002. Closed 1004's 1000 is left out, and
    // 1003 belongs to 121.
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 15.0);

    // ">>" lists the members of the year typed, those a recalculation of that year sums.
    dialog.yearEdit()->setText("2000");
    dialog.membersButton()->click();
    // In 2000, 1004 was still open, so the members window for the typed year counts three.
    EXPECT_EQ(dialog.lastMembersWindow()->windowTitle(), "Состав свода 'Свод по г. Тальску' (3 ЛПУ)")
        << "1004 was open in 2000";
    prompter.clear();
    // A year with other than four digits is refused with a message.
    dialog.yearEdit()->setText("20");
    dialog.membersButton()->click();
    EXPECT_EQ(prompter.messages(), QStringList{"Отчётный год должен состоять из четырёх цифр"});
}

TEST_F(DialogTest, HelpTabFillsItsBoxes)
{
    consolidation::HelpTab tab(fx.database());
    tab.setPrompter(&prompter);
    tab.fillLists();
    const auto& annual = tab.box(consolidation::HelpBox::Annual);
    annual.consolidations->setCurrentIndex(annual.consolidations->findData(21));
    tab.showChoice(consolidation::HelpBox::Annual);
    // The annual box lists every institution whose swod names 21, in name order and including
    // closed 1004.
    EXPECT_EQ(annual.label->text(), "В \"Свод по г. Тальску\" входят следующие учреждения:");
    EXPECT_EQ(annual.memo->toPlainText(), "Больница два\nБольница один\nЗакрытая больница");

    annual.choices->button(int(consolidation::HelpChoice::Population))->setChecked(true);
    // The population choice needs a year, so clearing it makes showChoice report the missing year.
    annual.year->clear();
    tab.showChoice(consolidation::HelpBox::Annual);
    EXPECT_EQ(prompter.messages(), QStringList{"Не указан отчётный год"});

    const auto& quarterly = tab.box(consolidation::HelpBox::Quarterly);
    // The quarterly box offers only two choices.
    EXPECT_EQ(quarterly.choices->buttons().size(), 2);
    quarterly.choices->button(int(consolidation::HelpChoice::Consolidations))->setChecked(true);
    tab.showChoice(consolidation::HelpBox::Quarterly);
    // Asking for consolidations with no institution chosen reports that none is selected.
    EXPECT_EQ(prompter.messages().last(), "Не выбрано учреждение");
}

} // namespace
