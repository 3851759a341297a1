// The monthly report program over a source of its own: settings, the parameters each step
// receives, template look-up, clearing and appending pages, and the window's list and buttons.
#include "EngineFixtures.h"

#include "modreport/ModreportSettings.h"
#include "modreport/MonthlyReport.h"
#include "modreport/ReportError.h"
#include "modreport/ReportSource.h"
#include "modreport/TemplateXml.h"
#include "modreport/widgets/MonthlyReportWindow.h"
#include "modreport/widgets/PreviewWindow.h"

#include "common/IniFile.h"
#include "common/TextCodec.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace modreport;

namespace {

// Records what the report program sends: each step's parameters and query text in call order, and
// how many times the institution list was loaded.
class FakeSource : public ReportSource
{
public:
    QList<Institution> list;
    QList<ReportStep> stepRows;
    QList<StepParameters> received;
    QStringList queries;
    int institutionLoads = 0;

    QList<Institution> institutions() override
    {
        ++institutionLoads;
        return list;
    }
    QList<ReportStep> steps() override { return stepRows; }
    DataSet runStep(const QString& queryText, const StepParameters& parameters) override
    {
        // The query "bad" throws before anything is recorded, so a failing step leaves received
        // and queries untouched.
        if (queryText == QLatin1String("bad"))
            throw ReportError(QStringLiteral("Parameter \"m\" does not exist in pFIBDataSet1"));
        received << parameters;
        queries << queryText;
        // Each step returns one row whose NAME is the query text, so the page's memo texts show
        // which step printed them.
        DataSet data({QStringLiteral("NAME")});
        data.appendRow({queryText});
        return data;
    }
    // fixedSums returns a SUM1 column with no rows.
    DataSet fixedSums() override { return DataSet({QStringLiteral("SUM1")}); }
};

// A program folder with a "report" folder holding step templates: "<name>.xml" prints the
// header `name` and the NAME field of its query.
class ProgramFolder
{
public:
    // Writes report/<name>.xml under the temporary folder with a header that prints name;
    // printOnPreviousPage decides whether the step continues the previous page instead of starting
    // its own.
    void addTemplate(const QString& name, bool printOnPreviousPage)
    {
        TemplateXml::writeFile(
            test::simpleTemplate(QStringLiteral("frxDBDataset1"), printOnPreviousPage, name),
            testsupport::writeFile(m_dir.filePath(QStringLiteral("report/%1.xml").arg(name)), {}));
    }
    QString path() const { return m_dir.path(); }

private:
    testsupport::TempDir m_dir;
};

// The texts of every memo on the given prepared page, in the order they are stored.
QStringList pageTexts(const PreparedReport& report, int page)
{
    QStringList texts;
    for (const PreparedMemo& memo : report.pages().at(page).memos)
        texts << memo.text;
    return texts;
}

} // namespace

// otchet.ini is written in cp1251 with keys in mixed case ("USER", "repPath") that must still be
// found; no password gives an empty one, and the library defaults to fbclient.dll while
// clientLibrary() stays empty.
TEST(ModreportSettings, KeysWithoutRegardToCaseAndDefaults)
{
    testsupport::TempDir dir;
    testsupport::writeFile(
        dir.filePath(QStringLiteral("otchet.ini")),
        codec::toCp1251(QStringLiteral("[Settings]\r\nTemplatePath=\\T\r\n"
                                       "[база]\r\nBasePath=..\\data\\data.fdb\r\n"
                                       "USER=sysdba\r\n[report]\r\nrepPath=C:\\Отчёты\\\r\n")));
    const auto s = ModreportSettings::readFromFolder(dir.path());
    EXPECT_EQ(s.basePath, QStringLiteral("..\\data\\data.fdb"));
    EXPECT_EQ(s.user, QStringLiteral("sysdba"));
    EXPECT_EQ(s.password, QString());
    EXPECT_EQ(s.library, QStringLiteral("fbclient.dll"));
    EXPECT_EQ(s.clientLibrary(), QString());
    EXPECT_EQ(s.repPath, QStringLiteral("C:\\Отчёты\\"));
    // The relative base path is resolved against the given folder with "\" turned into "/":
    // "..\data\data.fdb" from /opt/granel/bin gives /opt/granel/data/data.fdb.
    EXPECT_EQ(s.databaseName(QStringLiteral("/opt/granel/bin")), QStringLiteral("/opt/granel/data/data.fdb"));

    // A folder without the file gives the default "..\data.fdb"; a base path starting with a
    // server name, as in "srv:/db/data.fdb", is returned unchanged.
    const auto none = ModreportSettings::readFromFolder(dir.filePath(QStringLiteral("nowhere")));
    EXPECT_EQ(none.basePath, QStringLiteral("..\\data.fdb"));
    EXPECT_EQ(none.databaseName(QStringLiteral("/opt/granel/bin")), QStringLiteral("/opt/granel/data.fdb"));
    EXPECT_EQ(none.user, QString());
    EXPECT_EQ(none.repPath, QString());
    ModreportSettings server;
    server.basePath = QStringLiteral("srv:/db/data.fdb");
    EXPECT_EQ(server.databaseName(QStringLiteral("/x")), QStringLiteral("srv:/db/data.fdb"));
}

TEST(MonthlyReport, IdListAndTemplatePaths)
{
    // Only ticked ids are kept, each followed by a comma; with nothing ticked the list is empty.
    // monthNumber turns an index counted from zero into a month, so 11 gives 12.
    EXPECT_EQ(MonthlyReport::idList({{12, true}, {13, false}, {40, true}, {57, true}}),
              QStringLiteral("12,40,57,"));
    EXPECT_EQ(MonthlyReport::idList({{12, false}}), QString());
    EXPECT_EQ(MonthlyReport::monthNumber(11), 12);
    // Folder and stored name are joined with nothing between; "\" separators become "/".
    EXPECT_EQ(MonthlyReport::templatePath(QStringLiteral("/opt/bin/report"), QStringLiteral("\\a.xml"), {}),
              QStringLiteral("/opt/bin/report/a.xml"));
    EXPECT_EQ(MonthlyReport::templatePath(QStringLiteral("/opt/bin/report"), QStringLiteral("a.xml"), {}),
              QStringLiteral("/opt/bin/reporta.xml"));
    // A relative folder is placed under the program folder: "шаблоны\" and "a.xml" under /opt/bin
    // give /opt/bin/шаблоны/a.xml.
    EXPECT_EQ(MonthlyReport::templatePath(QStringLiteral("шаблоны\\"), QStringLiteral("a.xml"),
                                          QStringLiteral("/opt/bin")),
              QStringLiteral("/opt/bin/шаблоны/a.xml"));
}

class MonthlyReportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source.list = {{12, QStringLiteral("Больница 12")},
                       {40, QStringLiteral("Больница 40")},
                       {41, QStringLiteral("Больница 41")},
                       {57, QStringLiteral("Больница 57")}};
    }
    // The window is created and shown on first use, so a test can fill the source and the folder
    // beforehand; showing it is what loads the institution list.
    MonthlyReportWindow& window()
    {
        if (!m_window) {
            m_window = std::make_unique<MonthlyReportWindow>(source, prompter, folder.path(), QString());
            m_window->show();
        }
        return *m_window;
    }
    QListWidget* list() { return window().findChild<QListWidget*>(QStringLiteral("institutionList")); }
    // Ticks an institution by setting the item's check state directly.
    void tick(int row) { list()->item(row)->setCheckState(Qt::Checked); }
    void click(const char* name) { window().findChild<QPushButton*>(QLatin1String(name))->click(); }

    FakeSource source;
    ui::ScriptedPrompter prompter;
    ProgramFolder folder;
    std::unique_ptr<MonthlyReportWindow> m_window;
};

// Rows 0, 1 and 3 are ticked, giving ids 12, 40 and 57.
TEST_F(MonthlyReportWindowTest, ParametersOfEveryStep)
{
    folder.addTemplate(QStringLiteral("a"), false);
    source.stepRows = {{1, QStringLiteral("q1"), QStringLiteral("\\a.xml")},
                       {2, QStringLiteral("q2"), QStringLiteral("\\a.xml")}};
    tick(0);
    tick(1);
    tick(3);
    window().findChild<QComboBox*>(QStringLiteral("monthBox"))->setCurrentText(QStringLiteral("декабрь"));
    window().findChild<QSpinBox*>(QStringLiteral("yearBox"))->setValue(2012);
    window().findChild<QComboBox*>(QStringLiteral("formBox"))->setEditable(true);
    // The form box's edited text "485" does not change the form number, which is still expected to
    // be 482; "декабрь" gives month 12.
    window().findChild<QComboBox*>(QStringLiteral("formBox"))->setEditText(QStringLiteral("485"));
    click("buildButton");
    ASSERT_EQ(source.received.size(), 2);
    for (const StepParameters& p : source.received) {
        EXPECT_EQ(p.idList, QStringLiteral("12,40,57,"));
        EXPECT_EQ(p.m, 12);
        EXPECT_EQ(p.y, 2012);
        EXPECT_EQ(p.f, 482);
    }
    EXPECT_EQ(source.queries, (QStringList{QStringLiteral("q1"), QStringLiteral("q2")}));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// After select all, row 2 (id 41) is unticked, and inverting then leaves only "41,". Hiding and
// showing the window reloads the list: the load count becomes 2, the new institution appears last
// with its id in UserRole, and the earlier ticks are gone.
TEST_F(MonthlyReportWindowTest, SelectionButtonsAndReloadOnEveryShow)
{
    ASSERT_EQ(list()->count(), 4);
    EXPECT_EQ(window().idList(), QString());
    click("selectAllButton");
    EXPECT_EQ(window().idList(), QStringLiteral("12,40,41,57,"));
    list()->item(2)->setCheckState(Qt::Unchecked);
    click("invertSelectionButton");
    EXPECT_EQ(window().idList(), QStringLiteral("41,"));
    click("clearSelectionButton");
    EXPECT_EQ(window().idList(), QString());

    tick(1);
    source.list.append({60, QStringLiteral("Больница 60")});
    window().hide();
    window().show();
    EXPECT_EQ(source.institutionLoads, 2);
    EXPECT_EQ(list()->count(), 5);
    EXPECT_EQ(window().idList(), QString()); // ticks cleared
    EXPECT_EQ(list()->item(4)->data(Qt::UserRole).toInt(), 60);
}

// With no report path configured, templates are looked up in the program folder's "report" folder;
// the single page holds the header "a" and the NAME "q1", and building also opens a preview.
TEST_F(MonthlyReportWindowTest, EmptyRepPathLooksInTheProgramsReportFolder)
{
    folder.addTemplate(QStringLiteral("a"), false);
    source.stepRows = {{1, QStringLiteral("q1"), QStringLiteral("\\a.xml")}};
    ASSERT_TRUE(window().buildReport());
    EXPECT_EQ(window().monthlyReport().reportFolder(), folder.path() + QStringLiteral("/report"));
    ASSERT_EQ(window().report().prepared().pageCount(), 1);
    EXPECT_EQ(pageTexts(window().report().prepared(), 0),
              (QStringList{QStringLiteral("a"), QStringLiteral("q1")}));
    ASSERT_TRUE(window().preview());
    EXPECT_EQ(window().preview()->report().pageCount(), 1);
}

// The missing template is skipped without a message; "own" starts page two and "cont", printed on
// the previous page, joins it.
TEST_F(MonthlyReportWindowTest, StepsAppendAndAnotherRunClears)
{
    folder.addTemplate(QStringLiteral("first"), false);
    folder.addTemplate(QStringLiteral("own"), false);
    folder.addTemplate(QStringLiteral("cont"), true);
    source.stepRows = {{1, QStringLiteral("q1"), QStringLiteral("\\first.xml")},
                       {2, QStringLiteral("q2"), QStringLiteral("\\own.xml")},
                       {3, QStringLiteral("q3"), QStringLiteral("\\missing.xml")},
                       {4, QStringLiteral("q4"), QStringLiteral("\\cont.xml")}};
    ASSERT_TRUE(window().buildReport());
    const PreparedReport& prepared = window().report().prepared();
    ASSERT_EQ(prepared.pageCount(), 2); // the missing template adds nothing, "cont" continues
    EXPECT_EQ(pageTexts(prepared, 0), (QStringList{QStringLiteral("first"), QStringLiteral("q1")}));
    EXPECT_EQ(pageTexts(prepared, 1), (QStringList{QStringLiteral("own"), QStringLiteral("q2"),
                                                   QStringLiteral("cont"), QStringLiteral("q4")}));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A second run starts by clearing the first run's pages.
    source.stepRows = {{1, QStringLiteral("again"), QStringLiteral("\\cont.xml")}};
    // prepared is a reference to the same report, so after the second run it shows the cleared and
    // rebuilt pages: one page from "cont" with the text "again".
    ASSERT_TRUE(window().buildReport());
    ASSERT_EQ(prepared.pageCount(), 1);
    EXPECT_EQ(pageTexts(prepared, 0), (QStringList{QStringLiteral("cont"), QStringLiteral("again")}));
    EXPECT_EQ(window().preview()->report().pageCount(), 1);
}

// With no steps, the build still succeeds and opens a preview with no pages; a later run with no
// steps keeps the one page of the run before it.
TEST_F(MonthlyReportWindowTest, NoStepsShowNothingNewAndKeepEarlierPages)
{
    ASSERT_TRUE(window().buildReport());
    EXPECT_EQ(window().preview()->report().pageCount(), 0);

    folder.addTemplate(QStringLiteral("a"), false);
    source.stepRows = {{1, QStringLiteral("q1"), QStringLiteral("\\a.xml")}};
    ASSERT_TRUE(window().buildReport());
    source.stepRows.clear();
    ASSERT_TRUE(window().buildReport());
    EXPECT_EQ(window().preview()->report().pageCount(), 1);
}

// The first step throws, so the build returns false, no preview is opened, the second step is
// never run, and exactly one message names the parameter that was not found.
TEST_F(MonthlyReportWindowTest, FailingStepStopsTheRunAndShowsNothing)
{
    folder.addTemplate(QStringLiteral("a"), false);
    source.stepRows = {{1, QStringLiteral("bad"), QStringLiteral("\\a.xml")},
                       {2, QStringLiteral("q2"), QStringLiteral("\\a.xml")}};
    EXPECT_FALSE(window().buildReport());
    EXPECT_EQ(window().preview(), nullptr);
    EXPECT_TRUE(source.received.isEmpty());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().contains(QStringLiteral("Parameter \"m\" does not exist in")));
}

// Defaults: years 2011 to 2012 starting at 2011, twelve months starting with January, and the
// monthly form preselected.
TEST_F(MonthlyReportWindowTest, WindowAndControls)
{
    EXPECT_EQ(window().windowTitle(),
              QStringLiteral("Формирование отчётных форм реализации программы модернизации"));
    const auto* year = window().findChild<QSpinBox*>(QStringLiteral("yearBox"));
    EXPECT_EQ(year->minimum(), 2011);
    EXPECT_EQ(year->maximum(), 2012);
    EXPECT_EQ(year->value(), 2011);
    const auto* month = window().findChild<QComboBox*>(QStringLiteral("monthBox"));
    EXPECT_EQ(month->count(), 12);
    EXPECT_EQ(month->currentText(), QStringLiteral("январь"));
    EXPECT_EQ(window().findChild<QComboBox*>(QStringLiteral("formBox"))->currentText(),
              QStringLiteral("ф.485 (МЗСР) мес."));
    // The selection buttons are 150 pixels wide, or wider where the substituted font needs it to
    // show the whole caption, and the window opens wide enough for them.
    for (const char* name : {"selectAllButton", "clearSelectionButton", "invertSelectionButton"}) {
        auto* button = window().findChild<QPushButton*>(QLatin1String(name));
        EXPECT_GE(button->width(), 150) << name;
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
        // The bottom-right corner of each selection button, mapped into window coordinates, must
        // lie inside the window, so a button widened for its caption is not cut off.
        EXPECT_TRUE(window().rect().contains(button->mapTo(&window(), button->rect().bottomRight()))) << name;
    }
    // Before any run the report holds the built-in template.
    EXPECT_EQ(window().report().reportTemplate().pages.size(), 1);
}
