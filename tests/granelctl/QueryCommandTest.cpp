// granelctl query over a header longer than 1000 sheet rows: every institution row is computed;
// over more institutions than the sheet has columns: a warning naming how many were left out, exit 3.
#include "CommandRun.h"

#include "database/ReportDatabaseFixture.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using dbtest::ReportDatabaseFixture;
using granelctltest::CommandRun;
using granelctltest::granelctl;

TEST(QueryCommand, AHeaderOfMoreThanAThousandInstitutionsIsComputedWhole)
{
    ReportDatabaseFixture fx(ReportDatabaseFixture::Content::Demo);
    const int year = ReportDatabaseFixture::demoCurrentYear() - 1;
    // Row 1, columns 1 and 3 of table 1000 of form 30, as the stored figures say.
    const int keys[] = {210100, 220100};
    double expected[2][2];
    for (int i = 0; i < 2; ++i)
        for (int k : {0, 1}) {
            const auto v = dbtest::storedFigure(fx.database(), year, keys[i], 30, 1000, 1, k == 0 ? 1 : 3);
            ASSERT_TRUE(v.has_value()) << keys[i];
            expected[i][k] = *v;
        }
    fx.detach();

    constexpr int kInstitutions = 1100;
    QStringList lpu;
    for (int i = 0; i < kInstitutions; ++i)
        lpu << QString::number(keys[i % 2]);
    testsupport::TempDir dir;
    const QString out = QDir(dir.path()).filePath("query.xlsx");
    const CommandRun r =
        granelctl({"query", "--database", fx.path(), "--year", QString::number(year), "--form", "30",
                   "--table", "1000", "--rows", "1", "--cols", "1,3", "--lpu", lpu.join(','), "--out", out});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("вычислено ячеек: %1, показано Err: 0").arg(2 * kInstitutions)))
        << r.out.toStdString();

    sheet::Workbook book;
    book.read(out);
    const sheet::Sheet& s = book.currentSheet();
    for (int i : {0, 991, 992, 999, kInstitutions - 1}) {
        const int row = 9 + i;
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
    for (int i = 0; i < 300; ++i)
        lpu << (i % 2 ? "210100" : "220100");
    testsupport::TempDir dir;
    const CommandRun r =
        granelctl({"query", "--database", fx.path(), "--year",
                   QString::number(ReportDatabaseFixture::demoCurrentYear() - 1), "--form", "ф.30", "--table",
                   "1000", "--rows", "1", "--cols", "1", "--lpu", lpu.join(','), "--layout", "2", "--out",
                   QDir(dir.path()).filePath("q.xlsx")});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.out.startsWith("вычислено ячеек: 250, показано Err: 0")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("Длина таблицы превышает 256 ячеек!")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("учреждений не вошло в заголовок и не вычислено: 50")) << r.err.toStdString();
}

} // namespace
