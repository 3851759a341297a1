// PDF export of prepared pages, read back with pdftotext.
#include "EngineFixtures.h"

#include "modreport/BuiltInTemplate.h"
#include "modreport/PdfExporter.h"
#include "modreport/Report.h"
#include "modreport/ReportError.h"

#include "support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace modreport;

namespace {

// pdfText runs pdftotext in layout mode with "-" as the output, so the page text arrives on
// standard output. It returns whatever was read within 30 s. If the tool fails or hangs, the
// result is empty or partial, and the checks on it fail instead of throwing.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(PdfExport, OnePdfPagePerPreparedPageWithItsText)
{
    // The page and text checks depend on the external tool, so the test is skipped rather than
    // failed where it is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Report report;
    report.setTemplate(BuiltInTemplate::create());
    report.setDataSet(QStringLiteral("frxDBDataset1"), test::monthlyRows(50));
    report.prepare(PrepareMode::Clear);
    DataSet second({QStringLiteral("NAME")});
    second.appendRow({QStringLiteral("строка второй части")});
    // The second part runs on its own one-column dataset "d". It is appended after the first part,
    // which came from the built-in template and filled two pages.
    report.setDataSet(QStringLiteral("d"), second);
    report.setTemplate(test::simpleTemplate(QStringLiteral("d"), false, QStringLiteral("Вторая часть")));
    report.prepare(PrepareMode::Append);
    const int pages = report.prepared().pageCount();
    ASSERT_EQ(pages, 3); // 50 five-millimetre rows overflow one landscape page

    testsupport::TempDir dir;
    // A Cyrillic file name checks that the exporter writes to paths that are not plain ASCII.
    const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
    PdfExporter::exportPdf(report.prepared(), path);
    const QString text = pdfText(path);
    // pdftotext ends every page with a form feed, so counting them gives the number of PDF pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Мероприятие 1.2 Проведение капитального ремонта")));
    EXPECT_TRUE(text.contains(QStringLiteral("Учреждение 50")));
    // Section 2 is the third page. The appended part was prepared with its "continue on previous
    // page" flag off, so its title must open that page.
    EXPECT_TRUE(text.section(QLatin1Char('\f'), 2, 2).contains(QStringLiteral("Вторая часть")));
}

// Two failure cases both throw ReportError: a report with no prepared pages, and a prepared report
// whose target lies under a directory that does not exist.
TEST(PdfExport, EmptyReportOrUnwritableFileIsAnError)
{
    testsupport::TempDir dir;
    EXPECT_THROW(PdfExporter::exportPdf(PreparedReport(), dir.filePath(QStringLiteral("a.pdf"))),
                 ReportError);
    Report report;
    report.setTemplate(test::simpleTemplate(QStringLiteral("d")));
    report.setDataSet(QStringLiteral("d"), DataSet({QStringLiteral("NAME")}));
    report.prepare(PrepareMode::Clear);
    EXPECT_THROW(PdfExporter::exportPdf(report.prepared(), dir.filePath(QStringLiteral("no/such/dir/a.pdf"))),
                 ReportError);
}
