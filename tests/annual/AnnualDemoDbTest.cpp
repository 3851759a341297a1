// The demo region shows the annual sheet's own cases: the ratio comparison of the form "12" and
// the indicators of tables 3100 and 2510 of the form "30", with red rows where the figures jumped.
#include "annual/AnnualTable.h"
#include "database/ReportDatabaseFixture.h"

#include "common/Platform.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using annual::AnnualTable;

const QLocale ru(QLocale::Russian, QLocale::Russia);
constexpr int Crb = 220100; // Березовская ЦРБ keeps the forms "12" and "30"

class AnnualDemoTest : public ::testing::Test
{
protected:
    AnnualDemoTest()
    {
        session.fio = "Соколова Ирина Павловна";
        session.accessGroup = 3;
        table.setLocale(ru);
    }
    bool open(const QString& form, const QString& tabl)
    {
        return table.OpenTablYear({year, form, tabl, Crb, year - 3, false});
    }
    sheet::Sheet& sheet() { return book.currentSheet(); }
    int rowOf(int nstr)
    {
        for (int row = table.firstDataRow(); row <= table.lastDataRow(); ++row)
            if (sheet().text(row, 3).trimmed() == QString::number(nstr))
                return row;
        return 0;
    }
    // Whether the comparison of data column k in row nstr paints the three cells red.
    bool red(int nstr, int k)
    {
        return sheet().format(rowOf(nstr), AnnualTable::currColumn(k)).font.color == sheet::kRed;
    }
    QString comparison(int nstr, int k) { return sheet().text(rowOf(nstr), AnnualTable::compColumn(k)); }

    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    db::Transaction shared{fx.database()};
    shell::Session session;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    AnnualTable table{fx.database(), shared, session, prompter, progress, platform, book};
};

TEST_F(AnnualDemoTest, FormTwelveComparesByRatio)
{
    ASSERT_TRUE(open("12", "1000"));
    EXPECT_EQ(table.view().notes.value(1), "*Красным обозначены строки, где частное текущ.и пред.год > 1,5;");
    EXPECT_TRUE(red(3, 1));
    EXPECT_TRUE(comparison(3, 1).startsWith("1,6")) << comparison(3, 1).toStdString();
    EXPECT_TRUE(red(5, 2));
    EXPECT_TRUE(comparison(5, 2).startsWith("-1,")) << comparison(5, 2).toStdString();
    EXPECT_FALSE(red(2, 1));
    EXPECT_TRUE(comparison(2, 1).isEmpty());
}

TEST_F(AnnualDemoTest, FormThirtyBedAndExaminationIndicators)
{
    ASSERT_TRUE(open("30", "3100"));
    EXPECT_EQ(table.dataColumns(), 12);
    const int first = AnnualTable::compColumn(12) + 1;
    EXPECT_EQ(sheet().text(1, first), "Показатели");
    EXPECT_EQ(sheet().maxCol(), first + 5);
    EXPECT_TRUE(red(4, 5));
    EXPECT_FALSE(red(2, 5));
    // Bed days per bed of the reporting year: D12 / D4, not the "0" of an unreadable value.
    EXPECT_NE(sheet().text(rowOf(1), first + 1), "0");

    ASSERT_TRUE(open("30", "2510"));
    const int percent = AnnualTable::compColumn(4) + 1;
    EXPECT_EQ(sheet().text(2, percent), "Процент осмотренных");
    EXPECT_EQ(sheet().text(rowOf(3), percent), "81,9");     // 100 * 10710 / 13070, cut
    EXPECT_EQ(sheet().text(rowOf(3), percent + 1), "35,9"); // 100 * 4830 / 13450
    EXPECT_TRUE(red(3, 4));
    EXPECT_FALSE(red(1, 4));
}

} // namespace
