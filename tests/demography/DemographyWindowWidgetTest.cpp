// The window "Демография" on the demo region: a year shown, a figure typed that is not a number
// refused at the cell, an edited row stored and committed by "Сохранить изменения".
#include "demography/widgets/DemographyWindow.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Transaction.h"
#include "ui/ScriptedPrompter.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

using namespace demography;

TEST(DemographyWindow, ShowEditAndStoreARow)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    ui::ScriptedPrompter prompter;
    DemographyContext c{&fx.database(), &prompter, nullptr, fx.folder(), last + 1};
    DemographyWindow w(c);
    EXPECT_EQ(w.yearBox()->value(), last + 1)
        << prompter.messages().join("|").toStdString(); // the current year stays shown
    EXPECT_EQ(w.yearBox()->minimum(), last - 1);
    w.yearBox()->setValue(last);
    w.showYear();
    ASSERT_EQ(w.model().rowCount(), 8) << prompter.messages().join("|").toStdString();
    EXPECT_TRUE(w.grid()->isColumnHidden(IdLpu));
    EXPECT_TRUE(w.grid()->isColumnHidden(Yeary));
    EXPECT_EQ(w.model().headerData(Rabjen, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Работа-\nющие (Ж)"));

    const QModelIndex cell = w.model().index(2, Naselenie);
    EXPECT_FALSE(w.model().setData(cell, QStringLiteral("сто"), Qt::EditRole));
    EXPECT_FALSE(w.saveButton()->isEnabled());
    EXPECT_TRUE(w.model().setData(cell, QStringLiteral("333000"), Qt::EditRole));
    EXPECT_TRUE(w.saveButton()->isEnabled());
    EXPECT_TRUE(w.saveEdited());
    EXPECT_FALSE(w.saveButton()->isEnabled());

    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    const auto rows = DemographyStore::readYear(tr, last);
    EXPECT_EQ(rows[2].values[Naselenie].toInt(), 333000);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST(DemographyWindow, AFailingUpdateKeepsTheRowInEdit)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    ui::ScriptedPrompter prompter;
    DemographyWindow w({&fx.database(), &prompter, nullptr, fx.folder(), last});
    w.showYear();
    ASSERT_TRUE(
        w.model().setData(w.model().index(0, NameRaion), QString(300, QLatin1Char('x')), Qt::EditRole));
    EXPECT_FALSE(w.saveEdited());
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(w.saveButton()->isEnabled());
    EXPECT_EQ(w.model().editedRows().size(), 1u);
}
