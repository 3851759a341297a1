// The annual bar and the approval panel on the demo region: the first showing fills the lists,
// a jump from the search window lands on the institution, an approved form is named.
#include "catalog/FormApproval.h"
#include "catalog/KvartalSelection.h"
#include "catalog/LpuDirectory.h"
#include "catalog/SelectionStart.h"
#include "catalog/YearSelection.h"
#include "catalog/widgets/ApprovalPanel.h"
#include "catalog/widgets/YearSelectionBar.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace catalog;

TEST(SelectionBarDbTest, FirstShowingJumpAndApproval)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int current = dbtest::ReportDatabaseFixture::demoCurrentYear();
    ui::ScriptedPrompter prompter;
    DbSelectionProcedures procedures(fx.database());
    FormApproval approval(fx.database(), prompter);
    LpuDirectory directory(fx.database());
    YearSelection selection(procedures, prompter, "42");
    KvartalSelection kvartal(procedures, "42");
    selection.setApprovalTest(
        [&](int y, const QString& l, const QString& f) { return approval.isApproved(y, l, f); });
    YearSelectionBar bar(selection);
    ApprovalPanel panel(selection, approval);
    bar.setRaionLookup([&](int id) { return directory.raionOf(id); });

    SelectionStart::fillDefaults(SelectionStart::defaultYears(QDate(current, 3, 1)), selection, &kvartal);
    // An unregistered workstation is told so, and the lists are filled all the same.
    EXPECT_EQ(prompter.messages(), QStringList{"Выбранное вами учреждение не зарегистрировано!"});
    auto* lpu = bar.findChild<QComboBox*>("CB1LPU");
    auto* form = bar.findChild<QComboBox*>("CB1Form");
    auto* tabl = bar.findChild<QComboBox*>("CB1Tabl");
    ASSERT_TRUE(lpu && form && tabl);
    EXPECT_EQ(bar.findChild<QComboBox*>("CB1Raion")->currentText(), "Областные");
    EXPECT_EQ(lpu->currentText(), SelectionStart::defaultLpu());
    EXPECT_GT(lpu->count(), 5);
    EXPECT_EQ(form->currentText(), "ф.30");
    EXPECT_EQ(tabl->count(), 3); // ф.30: tables 1000, 2100 and 3100
    EXPECT_EQ(kvartal.bar().raion, "Областные");
    EXPECT_EQ(panel.findChild<QComboBox*>("LPU_SvodComboBox")->currentText(), SelectionStart::defaultLpu());

    // The search window's choice: the district first, then the institution.
    const QString crb = "ГБУЗ \"Березовская центральная районная больница\"";
    bar.jumpTo(directory.raionOf(220100), crb);
    EXPECT_EQ(bar.findChild<QComboBox*>("CB1Raion")->currentText(), "Березовский");
    EXPECT_EQ(lpu->currentText(), crb);
    EXPECT_EQ(selection.lastIdLpu(), 220100);
    // A name longer than its box shows its beginning.
    lpu->setFixedWidth(120);
    bar.jumpTo(directory.raionOf(220100), crb);
    EXPECT_EQ(lpu->lineEdit()->cursorPosition(), 0);

    // ф.62 of the regional hospital is approved for the year before last in the demo.
    selection.onYearTyped(QString::number(current - 2));
    bar.jumpTo("Областные", SelectionStart::defaultLpu());
    selection.onFormChosen("ф.62-экон.ГОДОВАЯ");
    EXPECT_TRUE(bar.findChild<QLabel*>("LNameForm")->text().endsWith("  Форма утверждена"));
    // The long name wraps and the form box shows the whole short name: the bar asks for no more
    // width than with a short name, and the boxes tell their whole text on hover.
    bar.findChild<QLabel*>("LNameForm")->setText(QString(400, u'Ш'));
    EXPECT_LT(bar.minimumSizeHint().width(), 1200);
    EXPECT_EQ(form->toolTip(), "ф.62-экон.ГОДОВАЯ");
    EXPECT_GE(form->minimumSizeHint().width(), form->fontMetrics().horizontalAdvance("ф.62-экон.ГОДОВАЯ"));
    selection.onFormChosen("ф.30");
    EXPECT_FALSE(bar.findChild<QLabel*>("LNameForm")->text().contains("утверждена"));

    // The approval panel: approve ф.30 and see the check box follow.
    prompter.answer(ui::Answer::Ok);
    auto* check = panel.findChild<QCheckBox*>("CheckBoxUtver");
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isChecked());
    check->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(approval.isApproved(current - 1, SelectionStart::defaultLpu(), "ф.30"));
    prompter.answer(ui::Answer::Cancel);
    check->click();
    EXPECT_TRUE(check->isChecked()); // cancelled: stays approved
}

// A workstation registered for an institution starts on it and its district, without a warning.
TEST(SelectionBarDbTest, ARegisteredWorkstationStartsOnItsInstitution)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    {
        db::Transaction tr(fx.database());
        db::Statement reg(tr, "execute procedure Update_registr_lpu(:r, :n)");
        reg.set("r", 220100);
        reg.set("n", "42");
        reg.execute();
        tr.commit();
    }
    ui::ScriptedPrompter prompter;
    DbSelectionProcedures procedures(fx.database());
    LpuDirectory directory(fx.database());
    YearSelection selection(procedures, prompter, "42");
    KvartalSelection kvartal(procedures, "42");
    YearSelectionBar bar(selection);
    ASSERT_TRUE(directory.registeredLpu("42").has_value());
    SelectionStart::fillDefaults(
        SelectionStart::defaultYears(QDate(dbtest::ReportDatabaseFixture::demoCurrentYear(), 3, 1)),
        selection, &kvartal, true);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(u'\n').toStdString();
    EXPECT_EQ(bar.findChild<QComboBox*>("CB1Raion")->currentText(), "Березовский");
    EXPECT_EQ(bar.findChild<QComboBox*>("CB1LPU")->currentText(),
              "ГБУЗ \"Березовская центральная районная больница\"");
    EXPECT_EQ(selection.lastIdLpu(), 220100);
    EXPECT_EQ(bar.findChild<QComboBox*>("CB1Form")->currentText(), "ф.30");
}
