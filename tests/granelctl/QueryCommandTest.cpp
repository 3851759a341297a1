// granelctl query over a header longer than 1000 sheet rows: every institution row is computed;
// over more institutions than the sheet has columns: a warning naming how many were left out, exit 3.
#include "CommandRun.h"

#include "database/ReportDatabaseFixture.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dbtest::ReportDatabaseFixture;
using granelctltest::CommandRun;
using granelctltest::granelctl;

TEST(QueryCommand, AHeaderOfMoreThanAThousandInstitutionsIsComputedWhole)
{
    ReportDatabaseFixture fx(ReportDatabaseFixture::Content::Demo);
    const int year = ReportDatabaseFixture::demoCurrentYear() - 1;
    // Row 1, columns 3 and 5 of table 1000 of form 30 (its figures 1 and 3), as the stored figures say.
    const int keys[] = {210100, 220100};
    // expected[i][k] holds the stored figure for institution keys[i]. k = 0 is figure 1 (sheet
    // column 3) and k = 1 is figure 3 (column 5).
    double expected[2][2];
    for (int i = 0; i < 2; ++i)
        for (int k : {0, 1}) {
            const auto v = dbtest::storedFigure(fx.database(), year, keys[i], 30, 1000, 1, k == 0 ? 1 : 3);
            ASSERT_TRUE(v.has_value()) << keys[i];
            expected[i][k] = *v;
        }
    // The expected figures are read while the fixture still holds the database. Detaching comes
    // only after that, before granelctl opens fx.path().
    fx.detach();

    constexpr int kInstitutions = 1100;
    QStringList lpu;
    // Entry i of the list is keys[i % 2]. The two keys alternate and repeat until there are 1100
    // entries, more than 1000 sheet rows.
    for (int i = 0; i < kInstitutions; ++i)
        lpu << QString::number(keys[i % 2]);
    testsupport::TempDir dir;
    const QString out = QDir(dir.path()).filePath("query.xlsx");
    const CommandRun r =
        granelctl({"query", "--database", fx.path(), "--year", QString::number(year), "--form", "30",
                   "--table", "1000", "--rows", "1", "--cols", "3,5", "--lpu", lpu.join(','), "--out", out});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    // Each institution yields one cell per requested column, so the count is 2 × 1100 = 2200.
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("вычислено ячеек: %1, показано Err: 0").arg(2 * kInstitutions)))
        << r.out.toStdString();

    sheet::Workbook book;
    book.read(out);
    const sheet::Sheet& s = book.currentSheet();
    // The sampled indices straddle sheet row 1000. Data starts at row 9, so i = 991 lands on row
    // 1000, i = 992 on row 1001, and the last institution, i = 1099, on row 1108.
    for (int i : {0, 991, 992, 999, kInstitutions - 1}) {
        const int row = 9 + i;
        // Column 2 holds the institution key, and columns 3 and 4 hold the two figures in --cols
        // order. The expected values again alternate by i % 2.
        ASSERT_EQ(s.value(row, 2).number, keys[i % 2]) << row;
        EXPECT_EQ(s.value(row, 3).number, expected[i % 2][0]) << row;
        EXPECT_EQ(s.value(row, 4).number, expected[i % 2][1]) << row;
    }
}

TEST(QueryCommand, MoreInstitutionsThanTheSheetHasColumnsWarnsAndExitsThree)
{
    ReportDatabaseFixture fx(ReportDatabaseFixture::Content::Demo);
    fx.detach();
    QStringList lpu;
    // Even i gives 220100 and odd i gives 210100. That makes 300 institutions, which with layout 2
    // exceed what the sheet can hold.
    for (int i = 0; i < 300; ++i)
        lpu << (i % 2 ? "210100" : "220100");
    testsupport::TempDir dir;
    const CommandRun r =
        granelctl({"query", "--database", fx.path(), "--year",
                   QString::number(ReportDatabaseFixture::demoCurrentYear() - 1), "--form", "ф.30", "--table",
                   "1000", "--rows", "1", "--cols", "3", "--lpu", lpu.join(','), "--layout", "2", "--out",
                   QDir(dir.path()).filePath("q.xlsx")});
    EXPECT_EQ(r.code, 3);
    // 250 institutions are computed at one cell each, and the stderr count below is the rest: 300
    // − 250 = 50.
    EXPECT_TRUE(r.out.startsWith("вычислено ячеек: 250, показано Err: 0")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("Длина таблицы превышает 256 ячеек!")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("учреждений не вошло в заголовок и не вычислено: 50")) << r.err.toStdString();
}

// The query sheet's PDF writes the decimal comma of Russian documents whatever the shell's locale.
TEST(QueryCommand, PdfUnderTheCLocaleHasDecimalCommas)
{
    ReportDatabaseFixture fx(ReportDatabaseFixture::Content::Demo);
    const int year = ReportDatabaseFixture::demoCurrentYear() - 1;
    // Row 1, column 4 (occupied posts, its figure 2) of table 1000 of form 30: a fraction.
    const auto v = dbtest::storedFigure(fx.database(), year, 220100, 30, 1000, 1, 2);
    // The figure must have a fractional part. Otherwise no decimal separator would appear in the
    // PDF and the comma check would prove nothing.
    ASSERT_TRUE(v && *v != std::trunc(*v)) << "the demo's occupied posts have a fraction";
    fx.detach();
    testsupport::TempDir dir;
    const QString pdf = QDir(dir.path()).filePath("q.pdf");
    const CommandRun r = granelctl({"query", "--database", fx.path(), "--year", QString::number(year),
                                    "--form", "30", "--table", "1000", "--rows", "1", "--cols", "4", "--lpu",
                                    "220100", "--out", QDir(dir.path()).filePath("q.xlsx"), "--pdf", pdf},
                                   {"LANG=C", "LC_ALL=C"});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The command's exit code has already been checked at this point, so a missing pdftotext skips
    // only the text comparison.
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    p.start(tool, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // QString::number always writes a point regardless of locale, so replacing it gives the
    // expected form. For example, 12.5 becomes "12,5".
    const QString comma = QString::number(*v).replace(u'.', u',');
    EXPECT_TRUE(text.contains(comma)) << comma.toStdString() << " in " << text.toStdString();
    // The point form must be absent, so the PDF cannot contain both spellings of the figure.
    EXPECT_FALSE(text.contains(QString::number(*v))) << text.toStdString();
}

} // namespace
