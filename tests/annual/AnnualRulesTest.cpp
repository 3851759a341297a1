// The database-free rules of the annual sheet: title blocks, cell formats, the comparison of two
// years, the extra bed-table indicators, locks and editing rights, and placing sum formulas.
#include "annual/AnnualRules.h"
#include "annual/SheetFormulas.h"
#include "sheet/Workbook.h"

#include <gtest/gtest.h>

using namespace annual;

namespace {
const QLocale ru(QLocale::Russian, QLocale::Russia);
}

TEST(AnnualRulesTest, TitleLevelsReadBlockSizesWithDefaults)
{
    EXPECT_EQ(titleLevels("Всего//из них", "(2,1)//(1,1)//"),
              (QList<TitleLevel>{{"Всего", 2, 1}, {"из них", 1, 1}}));
    EXPECT_EQ(titleLevels("Коек", ""), (QList<TitleLevel>{{"Коек", 1, 1}}));
    EXPECT_EQ(titleLevels("Коек", "(1,2)//"), (QList<TitleLevel>{{"Коек", 1, 2}}));
    // Unreadable and missing numbers count as 1.
    EXPECT_EQ(titleLevels("А//Б", "(x,3)//"), (QList<TitleLevel>{{"А", 1, 3}, {"Б", 1, 1}}));
}

TEST(AnnualRulesTest, CellFormatCombinesRowAndColumn)
{
    const struct
    {
        const char* row;
        const char* col;
        const char* cell;
    } cases[] = {
        {"0", "", "0"},        {"0", "0.00", "0.00"}, {"0", "abc", "0"}, {"0.0", "0.00", "0.0"},
        {"0.00", "0", "0.00"}, {"", "0.0", "0.0"},    {"", "", "All"},   {"x", "text", "All"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellFormatOf(c.row, c.col), QString(c.cell)) << c.row << " / " << c.col;
}

TEST(AnnualRulesTest, ComparisonOfTwoYears)
{
    // Form "12": by ratio from 1.5 on.
    Comparison c = compareYears("12", 10, 15, ru);
    EXPECT_TRUE(c.red);
    EXPECT_EQ(c.text, "1,5");
    c = compareYears("12", 10, 14, ru);
    EXPECT_FALSE(c.red);
    EXPECT_TRUE(c.text.isEmpty());
    c = compareYears("12", 30, 10, ru);
    EXPECT_TRUE(c.red);
    EXPECT_EQ(c.text, "-3");
    EXPECT_EQ(compareYears("12", 3, 10, ru).text, "3,33"); // cut, not rounded

    // Any other form: the difference, red from double or half on.
    c = compareYears("ф.30", 10, 20, ru);
    EXPECT_TRUE(c.red);
    EXPECT_TRUE(c.teal);
    EXPECT_EQ(c.text, "10");
    c = compareYears("ф.30", 10, 12.37, ru);
    EXPECT_FALSE(c.red);
    EXPECT_EQ(c.text, "2,3");
    EXPECT_TRUE(compareYears("ф.30", 5, 2.5, ru).red);
    EXPECT_FALSE(compareYears("ф.30", 0, 0, ru).red);
    // Nothing to compare with a missing value.
    EXPECT_TRUE(compareYears("ф.30", std::nullopt, 5, ru).text.isEmpty());
    EXPECT_TRUE(compareYears("12", 5, std::nullopt, ru).text.isEmpty());
}

TEST(AnnualRulesTest, BedTableIndicators)
{
    EXPECT_EQ(extraIndicators("30", "3100").size(), 3);
    EXPECT_EQ(extraIndicators("30", "2510").size(), 1);
    EXPECT_TRUE(extraIndicators("ф.30", "3100").isEmpty());
    const QMap<int, double> v = {{4, 100}, {5, 900}, {9, 80}, {11, 20}, {12, 31000}};
    auto d = [&](int k) -> std::optional<double> {
        return v.contains(k) ? std::optional<double>(v.value(k)) : std::nullopt;
    };
    EXPECT_EQ(extraIndicatorValue("3100", 0, d, ru), "310");
    EXPECT_EQ(extraIndicatorValue("3100", 1, d, ru), "11"); // 2*(36500-31000)/1000
    EXPECT_EQ(extraIndicatorValue("3100", 2, d, ru), "62");
    auto none = [](int) -> std::optional<double> { return 0.0; };
    EXPECT_EQ(extraIndicatorValue("3100", 0, none, ru), "0");
    auto seen = [](int k) -> std::optional<double> { return k == 3 ? 3.0 : 2.0; };
    EXPECT_EQ(extraIndicatorValue("2510", 0, seen, ru), "66,6");
}

TEST(AnnualRulesTest, LocksAndEditingRights)
{
    EXPECT_TRUE(lockApplies(150100, 2, "ф.30"));
    EXPECT_TRUE(lockApplies(47, 3, "ф.47"));
    EXPECT_FALSE(lockApplies(150100, 1, "ф.30"));
    EXPECT_FALSE(lockApplies(12, 3, "ф.30"));
    EXPECT_TRUE(lockApplies(12, 4, "ф.62-экон.ГОДОВАЯ"));
    EXPECT_FALSE(lockApplies(150100, 4, "ф.30"));

    using P = EditRights::Protection;
    using S = EditRights::Switch;
    // Read-only users keep loading from disk disabled, on an institution and on a consolidation.
    EXPECT_EQ(editRights(1, 150100, 0, "ф.30", false), (EditRights{P::On, S::Disabled, S::Disabled}));
    EXPECT_EQ(editRights(1, 12, 0, "ф.30", false), (EditRights{P::On, S::Disabled, S::Disabled}));
    EXPECT_EQ(editRights(3, 12, 0, "ф.30", false), (EditRights{P::On, S::Disabled, S::Enabled}));
    EXPECT_EQ(editRights(2, 150100, 1, "ф.30", false), (EditRights{P::On, S::Disabled, S::Enabled}));
    EXPECT_EQ(editRights(4, 150100, 0, "ф.30", false), (EditRights{P::On, S::Disabled, S::Disabled}));
    EXPECT_EQ(editRights(4, 150100, 0, "ф.62-экон.ГОДОВАЯ", true),
              (EditRights{P::On, S::Disabled, S::Enabled}));
    EXPECT_EQ(editRights(4, 150100, 0, "ф.62-экон.ГОДОВАЯ", false),
              (EditRights{P::AsLeft, S::Enabled, S::Enabled}));
    EXPECT_EQ(editRights(2, 150100, 0, "ф.30", true), (EditRights{P::On, S::Disabled, S::Disabled}));
    EXPECT_EQ(editRights(2, 150100, 0, "ф.30", false), (EditRights{P::AsLeft, S::Unchanged, S::Unchanged}));
}

TEST(AnnualRulesTest, NumberLists)
{
    EXPECT_EQ(numberList("5+6+7"), (QList<int>{5, 6, 7}));
    EXPECT_EQ(numberList("1:3"), (QList<int>{1, 2, 3}));
    EXPECT_EQ(numberList("4"), (QList<int>{4}));
    EXPECT_TRUE(numberList("1:x").isEmpty());
    EXPECT_TRUE(numberList("3:1").isEmpty());
}

TEST(AnnualRulesTest, RowAndColumnSumFormulas)
{
    sheet::Workbook book;
    sheet::Sheet& s = book.currentSheet();
    SheetGrid grid;
    // Data rows 4..7 in sheet rows 5..8, data columns 1..3 in sheet columns F, I, L.
    for (int nstr = 4; nstr <= 7; ++nstr)
        grid.rowOf.insert(nstr, nstr + 1);
    for (int k = 1; k <= 3; ++k)
        grid.colOf.insert(k, 6 + 3 * (k - 1));

    EXPECT_EQ(placeFormulaRule(s, grid, "62,4101,", "62,4101,5+6+7,1:3", "62,4101,4,1:3"), 3);
    EXPECT_EQ(s.formula(5, 6), "F6+F7+F8");
    EXPECT_EQ(s.formula(5, 9), "I6+I7+I8");
    EXPECT_EQ(s.formula(5, 12), "L6+L7+L8");
    EXPECT_TRUE(s.format(5, 6).locked);
    EXPECT_EQ(s.format(5, 6).patternFg, sheet::kGrey);

    // Column sum: in rows 5..7, column 1 = column 2 + column 3.
    EXPECT_EQ(placeFormulaRule(s, grid, "62,4101,", "62,4101,5:7,1", "62,4101,5:7,2+62,4101,5:7,3"), 3);
    EXPECT_EQ(s.formula(6, 6), "I6+L6");
    EXPECT_EQ(s.formula(8, 6), "I8+L8");
    EXPECT_EQ(s.formula(7, 6), "I7+L7");
    // Row 4 lies outside the rows 5..7 of the column sum and keeps its row sum.
    EXPECT_EQ(s.formula(5, 6), "F6+F7+F8");

    // A rule that cannot be read places nothing.
    EXPECT_EQ(placeFormulaRule(s, grid, "62,4101,", "62,4101,a+b,1:3", "62,4101,4,1:3"), 0);
}
