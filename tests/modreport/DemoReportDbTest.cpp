// The monthly report on the demo data: the report database's schema and the demo's monthly
// report script, the demo's template files, the stored selects with their parameters, and the
// PDF of the finished report read back with pdftotext.
#include "modreport/DbReportSource.h"
#include "modreport/MonthlyReport.h"
#include "modreport/PdfExporter.h"
#include "modreport/Report.h"
#include "modreport/ReportError.h"
#include "modreport/widgets/MonthlyReportWindow.h"

#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/testing/TestDatabase.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace modreport;

namespace {

// Folder of the demo's templates with a trailing slash; the tests pass it chopped, because
// templatePath joins folder and stored name with nothing between and the stored names begin with
// "\".
const QString templates = QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/report/");

class DemoReportDbTest : public ::testing::Test
{
protected:
    // Builds one database for the whole suite: every report script in file-name order, then the
    // demo's monthly report script on top of that schema.
    static void SetUpTestSuite()
    {
        database = new dbtest::TestDatabase();
        const QDir scripts(GRANEL_SOURCE_DIR "/database/report");
        for (const QString& name : scripts.entryList({"*.sql"}, QDir::Files, QDir::Name))
            database->runScriptFile(scripts.filePath(name));
        database->runScriptFile(GRANEL_SOURCE_DIR "/database/demo/80_modreport.sql");
    }
    // Deletes the shared database after the suite's last test and clears the pointer.
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    static dbtest::TestDatabase* database;
};

dbtest::TestDatabase* DemoReportDbTest::database = nullptr;

// Runs pdftotext with -layout and "-" as the output, so the text arrives on standard output; it
// waits up to 30 seconds, and if the tool fails or times out the result is whatever was read,
// possibly empty.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(DemoReportDbTest, InstitutionsOfType14AndStepsInOrder)
{
    DbReportSource source(database->database());
    const QList<Institution> institutions = source.institutions();
    ASSERT_EQ(institutions.size(), 6);
    EXPECT_EQ(institutions.first().id, 4801);
    EXPECT_EQ(institutions.last().id, 4806);
    EXPECT_EQ(institutions.first().name, QStringLiteral("ГБУЗ «Тальская областная клиническая больница»"));
    const QList<ReportStep> steps = source.steps();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].templateFileName, QStringLiteral("\\mon_title.xml"));
    EXPECT_EQ(steps[2].templateFileName, QStringLiteral("\\mon_1_2_lpu.xml"));
    // Each step's stored name, joined to the demo folder, must point to an existing template file,
    // so a step naming a template that is not there fails here.
    for (const ReportStep& step : steps)
        EXPECT_TRUE(
            QFileInfo::exists(MonthlyReport::templatePath(templates.chopped(1), step.templateFileName, {})))
            << step.templateFileName.toStdString();
}

TEST_F(DemoReportDbTest, StoredSelectsReadTheChosenMonthsTableAndInstitutions)
{
    DbReportSource source(database->database());
    const QList<ReportStep> steps = source.steps();
    // December: only the figures of table 1212 of the ticked institutions are summed.
    const DataSet total = source.runStep(steps[1].queryText, {QStringLiteral("4801,4803,"), 2012, 482, 12});
    ASSERT_EQ(total.rowCount(), 1);
    db::Transaction tr(database->database(), db::Transaction::readParameters());
    // The expected sums are computed straight from data_obl for the same table, year and
    // institutions, so the stored select is checked against the data itself rather than against
    // fixed numbers.
    db::Statement expected(
        tr, QStringLiteral("select sum(d.data_4), sum(d.data_7) from data_obl d join tables t on "
                           "t.id_tabl = d.id_tabl where t.tabl = 1212 and d.yeary = 2012 and "
                           "d.id_lpu in (4801, 4803)"));
    expected.execute();
    ASSERT_TRUE(expected.next());
    const QVariant data4 = total.value(0, total.fieldIndex(QStringLiteral("DATA_4")));
    EXPECT_EQ(data4.metaType().id(), QMetaType::Double); // decimals reach templates as floating point
    EXPECT_DOUBLE_EQ(data4.toDouble(), expected.value(0).toDouble());
    EXPECT_DOUBLE_EQ(total.value(0, total.fieldIndex(QStringLiteral("DATA_7"))).toDouble(),
                     expected.value(1).toDouble());

    // The rows step for the same two institutions gives four rows, and the first column of its
    // first row begins with the first institution's name.
    const DataSet rows = source.runStep(steps[2].queryText, {QStringLiteral("4801,4803,"), 2012, 482, 12});
    EXPECT_EQ(rows.rowCount(), 4); // two objects each
    EXPECT_GE(rows.fieldIndex(QStringLiteral("CONCATENATION")), 0);
    EXPECT_TRUE(
        rows.value(0, 0).toString().startsWith(QStringLiteral("ГБУЗ «Тальская областная клиническая")));

    // For 2011 with an empty id list, the title step still returns a row holding the month name
    // for month 12 and an institution count of zero, while the rows step returns no rows.
    const DataSet title = source.runStep(steps[0].queryText, {QString(), 2011, 482, 12});
    EXPECT_EQ(title.value(0, title.fieldIndex(QStringLiteral("MONTH_NAME"))).toString(),
              QStringLiteral("декабрь"));
    EXPECT_EQ(title.value(0, title.fieldIndex(QStringLiteral("LPU_COUNT"))).toInt(), 0);
    EXPECT_EQ(source.runStep(steps[2].queryText, {QString(), 2011, 482, 12}).rowCount(), 0);

    // fixedSums is expected to return one row.
    EXPECT_EQ(source.fixedSums().rowCount(), 1);
}

TEST_F(DemoReportDbTest, StoredSelectLackingAParameterIsNamed)
{
    DbReportSource source(database->database());
    try {
        // The query names :y, :f and :id_list but not :m, so giving the month parameter fails, and
        // the error message names the parameter it could not find.
        source.runStep(QStringLiteral("select * from lpu where id_lpu = :y and :f = :f and '' <> :id_list"),
                       {QStringLiteral("1,"), 2011, 482, 1});
        FAIL() << "expected an error";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Parameter \"m\" does not exist in pFIBDataSet1"));
    }
    // A query that cannot be run reaches the caller as a ReportError, even when no parameters are
    // given.
    EXPECT_THROW(source.runStep(QStringLiteral("select nonsense from :y :f :m :id_list"), {}), ReportError);
}

TEST_F(DemoReportDbTest, DemoReportExportsToPdf)
{
    // The PDF can only be checked by reading it back as text, so the test is skipped when
    // pdftotext is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    DbReportSource source(database->database());
    Report report;
    // "/nowhere" is the program folder; the report folder is set explicitly on the next line, so
    // templates are read from the demo folder instead.
    MonthlyReport monthly(source, report, QStringLiteral("/nowhere"));
    monthly.setReportFolder(templates.chopped(1));
    // All six institutions are ticked for December 2012; run is expected to return 3, the same as
    // the demo's three steps.
    EXPECT_EQ(monthly.run(QStringLiteral("4801,4802,4803,4804,4805,4806,"), 2012, 12), 3);
    // The title starts the page; the totals and the institutions' rows continue on it.

    testsupport::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    PdfExporter::exportPdf(report.prepared(), path);
    const QString text = pdfText(path);
    // pdftotext ends each page with a form feed, so two form feeds mean the report printed on two
    // pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    // With the environment variable set, a second copy goes to a fixed path in /tmp for looking at
    // by hand, since the temporary directory is removed with dir.
    if (qEnvironmentVariableIsSet("GRANEL_KEEP_TEMP"))
        PdfExporter::exportPdf(report.prepared(), QStringLiteral("/tmp/modreport-demo.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Мероприятие 1.2 Проведение капитального ремонта")));
    EXPECT_TRUE(text.contains(QStringLiteral("декабрь 2012 г.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Итого по мероприятию 1.2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Озёрская")));
}

// A database that cannot be opened: the window says why its list is empty, and every run fails with
// the same connection error instead of doing nothing.
TEST(ModreportConnectionTest, WindowAndEveryRunReportTheConnectionError)
{
    testsupport::TempDir folder;
    // The Database is never attached; attaching to a file that does not exist must throw, and its
    // message is the text the window is expected to repeat.
    db::Database missing;
    QString error;
    try {
        missing.attach(folder.filePath("нет такой базы.fdb"), db::ConnectOptions{});
    } catch (const db::Error& e) {
        error = e.message();
    }
    ASSERT_FALSE(error.isEmpty());
    DbReportSource source(missing);
    // The source is given the error so that the window and every run can report it.
    source.setConnectionError(error);
    ui::ScriptedPrompter prompter;
    MonthlyReportWindow window(source, prompter, folder.path(), QString());
    window.show();
    // Showing the window tries to load the list and reports the error once; clicking build reports
    // the same error a second time rather than doing nothing.
    EXPECT_EQ(prompter.messages(), QStringList{error});
    EXPECT_EQ(window.findChild<QListWidget*>(QStringLiteral("institutionList"))->count(), 0);
    window.findChild<QPushButton*>(QStringLiteral("buildButton"))->click();
    EXPECT_EQ(prompter.messages(), (QStringList{error, error}));
}
