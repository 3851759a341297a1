// The query tab on the demo region: the lists of a table filled, a header of form 30 written for
// two institutions in both layouts and "Выполнить запрос" filling it; the indicator lists.
#include "queries/widgets/QueryTab.h"

#include "database/ReportDatabaseFixture.h"
#include "sheet/Workbook.h"
#include "ui/ScriptedPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace queries;

namespace {

void tick(QListWidget* list, const QList<int>& rows)
{
    for (int r : rows)
        list->item(r)->setCheckState(Qt::Checked);
}

void addInstitution(QListWidget* list, int key, const QString& name)
{
    auto* item = new QListWidgetItem(listitem::institutionItem(key, name), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
}

} // namespace

TEST(QueryTab, HeaderOfForm30IsWrittenAndComputedInBothLayouts)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    ui::ScriptedPrompter prompter;
    QueryTabContext c;
    c.database = &fx.database();
    c.prompter = &prompter;
    QueryTab tab(c);
    tab.setMode(QueryMode::AnnualFigures);
    tab.findChild<QLineEdit*>(QStringLiteral("E2Year"))->setText(QString::number(year));
    tab.findChild<QComboBox*>(QStringLiteral("CB2Form"))->setEditText(QStringLiteral("ф.30"));
    tab.findChild<QLineEdit*>(QStringLiteral("E2Tabl"))->setText(QStringLiteral("1000"));
    tab.fillAnnualLists();
    ASSERT_GE(tab.list(1)->count(), 3);
    EXPECT_TRUE(tab.list(1)->item(0)->text().startsWith(QStringLiteral("1          Врачи")));
    EXPECT_EQ(tab.layout(), QueryLayout::InstitutionsDown);
    tick(tab.list(1), {0, 1});
    tick(tab.list(2), {2});
    addInstitution(tab.list(3), 220100, QStringLiteral("Березовская ЦРБ"));
    addInstitution(tab.list(3), 22, QStringLiteral("Свод по Березовскому району"));

    tab.writeHeader(false);
    tab.runQuery();
    const sheet::Sheet& s = tab.book().currentSheet();
    EXPECT_EQ(s.text(7, 3), QStringLiteral("30,1000,1,3"));
    EXPECT_EQ(s.text(9, 1), QStringLiteral("Березовская ЦРБ"));
    EXPECT_EQ(s.value(9, 3).kind, sheet::CellValue::Kind::Number);
    EXPECT_GT(s.value(10, 3).number, s.value(9, 3).number); // the district sums its institutions

    tab.setLayout(QueryLayout::ItemsDown);
    tab.writeHeader(false);
    tab.runQuery();
    const sheet::Sheet& s2 = tab.book().currentSheet();
    EXPECT_EQ(s2.value(1, 8).number, 22);
    EXPECT_EQ(s2.value(9, 8).kind, sheet::CellValue::Kind::Number);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A table that does not exist.
    tab.findChild<QLineEdit*>(QStringLiteral("E2Tabl"))->setText(QStringLiteral("4444"));
    tab.fillAnnualLists();
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Такой формы или таблицы не существует!")});
}

TEST(QueryTab, IndicatorListsOfBothModes)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int current = dbtest::ReportDatabaseFixture::demoCurrentYear();
    ui::ScriptedPrompter prompter;
    QueryTabContext c;
    c.database = &fx.database();
    c.prompter = &prompter;
    QueryTab tab(c);
    tab.setMode(QueryMode::AnnualIndicators);
    tab.findChild<QLineEdit*>(QStringLiteral("E2Year"))->setText(QString::number(current - 1));
    tab.fillAnnualLists();
    ASSERT_EQ(tab.list(1)->count(), 3);
    tab.list(1)->item(1)->setCheckState(Qt::Checked); // "Коечный фонд"
    ASSERT_EQ(tab.list(2)->count(), 3);
    EXPECT_TRUE(tab.list(2)->item(1)->text().startsWith(QStringLiteral("2   Средняя занятость койки")));
    // A profile indicator opens the bed profiles.
    tab.list(2)->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(tab.list(4)->count(), 4);
    EXPECT_EQ(prompter.messages().size(), 1);

    // Quarterly: the year steps back to the catalogue of current - 3.
    tab.setMode(QueryMode::QuarterlyIndicators);
    tab.findChild<QLineEdit*>(QStringLiteral("E2YearKv"))->setText(QString::number(current - 1));
    tab.fillQuarterlyLists();
    ASSERT_EQ(tab.list(1)->count(), 1);
    tab.list(1)->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(tab.list(2)->count(), 3);
}
