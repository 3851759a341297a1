// The form-47 tab and the wizard window on the demo region.
#include "catalog/SelectionProcedures.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Transaction.h"
#include "form47/Form47Access.h"
#include "form47/widgets/Form47Tab.h"
#include "form47/widgets/Master47Dialog.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>

#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using Content = dbtest::ReportDatabaseFixture::Content;

// Fixture for the tab widget: demo database, shared transaction, a group 3 session, a recording
// prompter and selection procedures on the same database.
struct Form47TabTest : ::testing::Test
{
    dbtest::ReportDatabaseFixture fx{Content::Demo};
    db::Transaction shared{fx.database()};
    shell::Session session;
    ui::ScriptedPrompter prompter;
    catalog::DbSelectionProcedures selection{fx.database()};
    int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    // Empty unless a test fills it before building the tab; context() copies it at each call.
    QStringList permitted;

    Form47TabTest()
    {
        session.fio = QStringLiteral("Соколова Ирина Павловна");
        session.accessGroup = 3;
    }
    // Builds a fresh context from the fixture's current fields; the tab is given the lambda, not a
    // context.
    form47::Form47TabContext context()
    {
        form47::Form47TabContext c;
        c.database = &fx.database();
        c.shared = &shared;
        c.session = &session;
        c.prompter = &prompter;
        c.selection = &selection;
        c.identity = QStringLiteral("stat-pc;ivanova");
        c.permitted = permitted;
        c.defaultYear = year + 1;
        return c;
    }
};

} // namespace

TEST(Form47AccessTest, PermittedIdentitiesOrAdministrators)
{
    const QStringList permitted = {QStringLiteral("stat-pc;ivanova"), QStringLiteral("miac-01;petrov")};
    // Matching ignores case: STAT-PC;Ivanova matches stat-pc;ivanova, and then group 1 is enough.
    EXPECT_TRUE(form47::mayUseForm47Tab(QStringLiteral("STAT-PC;Ivanova"), permitted, 1));
    // An identity missing from a non-empty list is refused even in group 3.
    EXPECT_FALSE(form47::mayUseForm47Tab(QStringLiteral("stat-pc;petrov"), permitted, 3));
    // With an empty list the access group decides: 3 passes, 2 does not.
    EXPECT_TRUE(form47::mayUseForm47Tab(QStringLiteral("any;one"), {}, 3));
    EXPECT_FALSE(form47::mayUseForm47Tab(QStringLiteral("any;one"), {}, 2));
}

TEST_F(Form47TabTest, OpenEditSaveReopenAfterTheSelectorsChanged)
{
    form47::Form47Tab tab([this] { return context(); });
    tab.show();
    ASSERT_TRUE(tab.contentAvailable());
    EXPECT_EQ(tab.yearEdit()->text(), QString::number(year));
    EXPECT_EQ(tab.tables(), (QList<int>{1, 2}));
    // Nothing is shown until Open is pressed.
    EXPECT_FALSE(tab.sheetShown());

    tab.setVariant(48);
    tab.chooseTable(2);
    // Actions are found by object name.
    tab.action(QStringLiteral("ToolButtonOpen47"))->trigger();
    ASSERT_TRUE(tab.sheetShown());
    sheet::Sheet& s = tab.workbook().sheet(1);
    const int row1 = tab.conditionsSheet()->headingRows() + 3;
    EXPECT_EQ(s.text(row1, form47::Form47Sheet::currColumn(3)), QStringLiteral("62,1000,1,3+\"120\""));
    s.setText(row1, form47::Form47Sheet::currColumn(3), QStringLiteral("62,1000,1,3+\"150\""));

    // The selectors move on; the sheet still saves the table it shows.
    tab.setVariant(47);
    tab.chooseTable(1);
    tab.action(QStringLiteral("ToolButtonSave47"))->trigger();
    tab.action(QStringLiteral("ToolButtonClose47"))->trigger();
    EXPECT_FALSE(tab.sheetShown());

    tab.setVariant(48);
    tab.chooseTable(2);
    tab.action(QStringLiteral("ToolButtonOpen47"))->trigger();
    EXPECT_EQ(tab.workbook().sheet(1).text(row1, form47::Form47Sheet::currColumn(3)),
              QStringLiteral("62,1000,1,3+\"150\""));
    tab.setVariant(47);
    tab.chooseTable(2);
    // Variant 47's table 2 keeps its own rule, so the save reached no other variant.
    tab.action(QStringLiteral("ToolButtonOpen47"))->trigger();
    EXPECT_EQ(tab.workbook().sheet(1).text(row1, form47::Form47Sheet::currColumn(3)),
              QStringLiteral("62,1000,1,3"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(Form47TabTest, OtherWorkstationsSeeTheTabClosed)
{
    // Only another workstation is permitted, so this identity in group 3 sees the tab closed and
    // one message.
    permitted = {QStringLiteral("miac-01;petrov")};
    form47::Form47Tab tab([this] { return context(); });
    tab.show();
    EXPECT_FALSE(tab.contentAvailable());
    EXPECT_EQ(prompter.messages(), QStringList({QStringLiteral("Эта вкладка недоступна")}));
}

TEST_F(Form47TabTest, EveryToolButtonFitsAt1200Px)
{
    form47::Form47Tab tab([this] { return context(); });
    const auto bars = tab.findChildren<QToolBar*>();
    ASSERT_GE(bars.size(), 2);
    // Each toolbar's preferred width must leave 40 px spare in a 1200 px window.
    for (QToolBar* bar : bars)
        EXPECT_LE(bar->sizeHint().width(), 1200 - 40) << bar->objectName().toStdString();
}

TEST_F(Form47TabTest, WizardListsTheInstitutionsWithKeysAndShortNames)
{
    ui::NullProgress progress;
    // Each item is the institution key, twenty spaces and its short name.
    const QStringList items = form47::wizardInstitutions(selection, QString(), year, QString(), progress);
    EXPECT_TRUE(
        items.contains(QStringLiteral("150100") + QString(20, QLatin1Char(' ')) + QStringLiteral("ТОКБ")))
        << items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("240100") + QString(20, QLatin1Char(' ')) +
                               QStringLiteral("Каменская ЦРБ")));

    form47::Master47Dialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TMaster47"));
    EXPECT_EQ(dialog.windowTitle(),
              QStringLiteral("Мастер составления списка ЛПУ для заполнения условий формирования ф.47"));
    dialog.setInstitutions(items);
    EXPECT_EQ(dialog.institutionList()->count(), items.size());
    EXPECT_TRUE(dialog.listStepEnabled());
    EXPECT_FALSE(dialog.columnStepEnabled());
    // Algorithm 1 switches the wizard from the list step to the column step.
    dialog.chooseAlgorithm(1);
    EXPECT_FALSE(dialog.listStepEnabled());
    EXPECT_TRUE(dialog.columnStepEnabled());
}

// A year box left with a year that does not read empties the table list; the year typed back and a
// toolbar button pressed at once (the box is not left) opens the table of that year.
TEST_F(Form47TabTest, AYearTypedBackIsUsedWithoutLeavingTheBox)
{
    form47::Form47Tab tab([this] { return context(); });
    tab.show();
    ASSERT_TRUE(tab.contentAvailable());
    tab.yearEdit()->setText(QStringLiteral("abc"));
    // editingFinished is what leaving the box emits; the unreadable year empties the table list.
    emit tab.yearEdit()->editingFinished();
    EXPECT_TRUE(tab.tables().isEmpty());
    tab.action(QStringLiteral("ToolButtonOpen47"))->trigger();
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("'abc' не является целым числом")});
    EXPECT_FALSE(tab.sheetShown());

    prompter.clear();
    // Only the text changes; Open itself reads the box, refreshes the table list and opens the
    // table.
    tab.yearEdit()->setText(QString::number(year));
    tab.action(QStringLiteral("ToolButtonOpen47"))->trigger();
    EXPECT_EQ(tab.tables(), (QList<int>{1, 2}));
    EXPECT_TRUE(tab.sheetShown());
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(QLatin1Char('|')).toStdString();

    tab.action(QStringLiteral("ToolButtonClose47"))->trigger();
    // A readable year without tables is refused with a message naming it.
    tab.yearEdit()->setText(QStringLiteral("1999"));
    tab.action(QStringLiteral("ToolButtonOpen47"))->trigger();
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Нет таблиц ф.47 за 1999 год")});
    EXPECT_FALSE(tab.sheetShown());
}
