// The query sheet's computation: population phrases, area keys and their fall-backs, periods, the
// extent of the sheet and "Err" cells, against figures and population held in memory.
#include "queries/QueryComputation.h"

#include "control/MemoryFigureSource.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"

#include <gtest/gtest.h>

using namespace queries;

namespace {

// Builds a population row with children as a fifth and adolescents as a twentieth of the total.
// For 49000 that gives 9800 and 2450, whose sum of 12250 is the 0-18 figure expected below.
PopulationRow people(qint64 total, qint64 underOne = 0, qint64 working = 0)
{
    PopulationRow r;
    r.naselenie = total;
    r.doGoda = underOne;
    r.deti = total / 5;
    r.podrost = total / 20;
    r.rabvsego = working;
    return r;
}

// A small region held in memory: population rows by year and area, institution membership strings,
// and table 30, row 1000 figures.
struct Region
{
    PopulationTable population;
    QHash<int, QString> swod;
    control::MemoryFigureSource figures;

    Region()
    {
        // The 2015 row of district 22 is what quarterly 2016 items use, since they take the
        // population of the year before.
        population.add(2015, 22, people(48000, 500, 20000));
        population.add(2016, 22, people(49000, 510, 21000));
        population.add(2016, 9, people(1000000, 9000, 450000));
        population.add(2016, 5, people(330000, 3000, 150000));
        population.add(2016, 10, people(70000, 700, 30000));
        // Membership strings list areas between colons; institution keys without an entry fail as
        // unknown.
        swod.insert(220100, QStringLiteral(":5:9:22:")); // rural member of district 22
        swod.insert(210100, QStringLiteral(":4:9:21:")); // district 21 has no population row
        swod.insert(230100, QStringLiteral(":23:"));     // district 23 has none either
        figures.addTable(30, 1000, {1, 2, 3});
        // Institution 220100 has annual values 10, 20, 30 and quarter-2 values 1, 2, 3. District
        // 22 has annual values 100, 200, 300, and the last number of "30,1000,1,N" picks the Nth
        // value.
        figures.setRow(2016, 0, 220100, 30, 1000, 1, {10, 20, 30});
        figures.setRow(2016, 2, 220100, 30, 1000, 1, {1, 2, 3});
        figures.setRow(2016, 0, 22, 30, 1000, 1, {100, 200, 300});
    }
};

// Progress that counts down on each setPosition and reports cancelled once its count reaches zero.
// CancelAfter(2) stops the computation after two positions.
class CancelAfter : public ui::Progress
{
public:
    explicit CancelAfter(int rows) : m_rows(rows) {}
    void setRange(int, int) override {}
    void setPosition(int) override { --m_rows; }
    void setMemo(const QString&) override {}
    bool cancelled() const override { return m_rows <= 0; }

private:
    int m_rows;
};

} // namespace

// Phrases are replaced by quoted population numbers and "period" by quoted day counts. A null
// expected text means preparation must fail and give a reason.
TEST(QueryComputation, ExpressionsArePreparedFromTheAreaPopulation)
{
    Region region;
    QueryComputation c(region.population, region.swod, region.figures, QLocale(QLocale::Russian));
    struct Case
    {
        const char* name;
        QueryCell cell;
        QueryLayout layout;
        const char* expected; // nullptr: cannot be computed
    };
    const Case cases[] = {
        {"under-one phrase before the plain phrase, longest phrase at each place",
         {"Численность населения до года + Численность населения", "22", "", "2016"},
         QueryLayout::InstitutionsDown,
         "\"510\"+\"49000\""},
        {"children and adolescents together",
         {"Численность населения от 0-18 лет", "22", "", "2016"},
         QueryLayout::InstitutionsDown,
         "\"12250\""},
        {"working population",
         {"Численность работающих / Численность населения", "22", "", "2016"},
         QueryLayout::ItemsDown,
         "\"21000\"/\"49000\""},
        {"a member of :5: takes area 5 whatever else it lists",
         {"Численность населения", "220100", "", "2016"},
         QueryLayout::InstitutionsDown,
         "\"330000\""},
        {"an institution whose district has no row falls back to row 9",
         {"Численность населения", "230100", "", "2016"},
         QueryLayout::InstitutionsDown,
         "\"1000000\""},
        {"key 2 falls back to area 10",
         {"Численность населения", "2", "", "2016"},
         QueryLayout::InstitutionsDown,
         "\"70000\""},
        {"a quarterly item uses the population of the year before",
         {"Численность населения*period", "22", "6", "2016"},
         QueryLayout::InstitutionsDown,
         "\"48000\"*\"365\"/\"4\"*\"3\""},
        {"period of an annual item is a whole year",
         {"30,1000,1,1/period", "22", "", "2016"},
         QueryLayout::ItemsDown,
         "30,1000,1,1/\"365\""},
        {"no population in that year at all",
         {"Численность населения", "22", "", "2030"},
         QueryLayout::InstitutionsDown,
         nullptr},
        {"an institution missing from the directory",
         {"30,1000,1,1", "999999", "", "2016"},
         QueryLayout::InstitutionsDown,
         nullptr},
        {"a year that is not a number",
         {"30,1000,1,1", "22", "", "два"},
         QueryLayout::InstitutionsDown,
         nullptr},
        {"a period without a day count",
         {"period", "22", "9", "2016"},
         QueryLayout::InstitutionsDown,
         nullptr},
    };
    for (const Case& k : cases) {
        QString why;
        // why receives the reason only when preparation fails.
        const auto text = c.preparedExpression(k.cell, k.layout, &why);
        if (k.expected) {
            ASSERT_TRUE(text.has_value()) << k.name << ": " << why.toStdString();
            EXPECT_EQ(*text, QString::fromUtf8(k.expected)) << k.name;
        } else {
            EXPECT_FALSE(text.has_value()) << k.name;
            // Every failure must come with a non-empty reason.
            EXPECT_FALSE(why.isEmpty()) << k.name;
        }
    }
}

// Key 77 takes the total population of area 5 (330000) in the institutions-down layout and of area
// 9 (1000000) in the items-down layout. The working population comes from area 9 (450000) in both
// layouts.
TEST(QueryComputation, KeySeventySevenFallsBackToAreaFiveOnlyInLayoutOne)
{
    Region region;
    QueryComputation c(region.population, region.swod, region.figures);
    const QueryCell cell{QStringLiteral("Численность населения+Численность работающих"),
                         QStringLiteral("77"),
                         {},
                         QStringLiteral("2016")};
    EXPECT_EQ(*c.preparedExpression(cell, QueryLayout::InstitutionsDown, nullptr),
              QStringLiteral("\"330000\"+\"450000\""));
    EXPECT_EQ(*c.preparedExpression(cell, QueryLayout::ItemsDown, nullptr),
              QStringLiteral("\"1000000\"+\"450000\""));
}

TEST(QueryComputation, QuarterlyItemReadsFiguresOfItsOwnYear)
{
    Region region;
    QueryComputation c(region.population, region.swod, region.figures, QLocale(QLocale::Russian));
    // Quarter 2 of 2016 reads the quarter-2 row of institution 220100, giving 2 rather than the
    // annual 20.
    const auto value = c.compute({QStringLiteral("30,1000,1,2"), QStringLiteral("220100"),
                                  QStringLiteral("2"), QStringLiteral("2016")},
                                 QueryLayout::InstitutionsDown);
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->toDouble(), 2.0);
}

// Layout 1 sheet: two institutions down, items across; one item per failure kind.
TEST(QueryComputation, SheetIsComputedWithinItsExtentAndFailingCellsShowErr)
{
    Region region;
    QueryComputation c(region.population, region.swod, region.figures, QLocale(QLocale::Russian));
    sheet::Workbook book;
    sheet::Sheet& s = book.currentSheet();
    // Writes one item column: its mark, its year and its expression.
    auto item = [&](int col, const QString& expression, const QString& year) {
        s.setNumber(1, col, 1);
        s.setText(3, col, year);
        s.setText(7, col, expression);
    };
    item(3, QStringLiteral("30,1000,1,2"), QStringLiteral("2016"));
    item(4, QStringLiteral("30,1000,1,3*\"1000\"/Численность населения"), QStringLiteral("2016"));
    item(5, QStringLiteral("30,1000,1,q"), QStringLiteral("2016")); // does not parse
    item(6, QStringLiteral("30,1000,1,1"), QStringLiteral("2016"));
    item(7, QStringLiteral("abc"), QStringLiteral("2016"));   // not an expression at all
    item(8, QStringLiteral("\"7\""), QStringLiteral("2016")); // a lone constant is its value
    // Institution 220100 goes in row 9 and district 22 in row 10.
    s.setText(9, 1, QStringLiteral("Березовская ЦРБ"));
    s.setNumber(9, 2, 220100);
    s.setNumber(10, 2, 22);
    // Text in row 6, which is not an item row, must survive the computation.
    s.setText(6, 6, QStringLiteral("keeps"));
    // A formula in A2 nested 20000 parentheses deep must be reported as a fault naming its cell,
    // without stopping the sheet.
    s.setFormula(2, 1, QString(20000, u'(') + QStringLiteral("1") + QString(20000, u')')); // named, not fatal

    ui::NullProgress progress;
    const ComputationSummary summary = c.computeSheet(s, QueryLayout::InstitutionsDown, progress);

    EXPECT_EQ(s.value(9, 3).number, 20.0);
    // Institution 220100 is a member of area 5, so the result is 30 * 1000 / 330000 = 0.0909 to
    // four decimals.
    EXPECT_NEAR(s.value(9, 4).number, 0.0909, 1e-9); // 30*1000/330000, four decimals
    EXPECT_EQ(s.text(9, 5), QStringLiteral("Err"));
    EXPECT_EQ(s.value(10, 3).number, 200.0);
    // District 22 uses its own population: 300 * 1000 / 49000, about 6.1224.
    EXPECT_NEAR(s.value(10, 4).number, 300.0 * 1000 / 49000, 1e-4);
    EXPECT_EQ(s.text(6, 6), QStringLiteral("keeps"));
    EXPECT_EQ(s.text(9, 7), QStringLiteral("Err"));
    EXPECT_EQ(s.text(10, 7), QStringLiteral("Err"));
    EXPECT_EQ(summary.failed, 4); // columns 5 and 7 for both rows
    EXPECT_EQ(s.value(9, 8).number, 7.0);
    // Eight cells are computed: columns 3, 4, 6 and 8 for both rows.
    EXPECT_EQ(summary.computed, 8);
    ASSERT_EQ(summary.faults.size(), 1);
    EXPECT_TRUE(summary.faults[0].contains(QStringLiteral("ячейка A2"))) << summary.faults[0].toStdString();
}

// A header of 1,600 institutions (layout 1, items up to the last column the header writer allows)
// or 1,600 items (layout 2): every row and column of it is computed, far past sheet row 1000.
TEST(QueryComputation, EveryRowAndColumnOfALargeHeaderIsComputed)
{
    // 1600 rows starting at row 9 end at row 1608.
    constexpr int kLastRow = 9 + 1600 - 1;
    const int keys[] = {220100, 22};
    const double value[] = {10.0, 100.0}; // 30,1000,1,1 of each key
    for (const QueryLayout layout : {QueryLayout::InstitutionsDown, QueryLayout::ItemsDown}) {
        SCOPED_TRACE(int(layout));
        Region region;
        QueryComputation c(region.population, region.swod, region.figures);
        sheet::Workbook book;
        sheet::Sheet& s = book.currentSheet();
        const QList<int> across =
            layout == QueryLayout::InstitutionsDown ? QList<int>{3, 255, 256} : QList<int>{7, 8, 9};
        for (int i = 0; i < across.size(); ++i) {
            if (layout == QueryLayout::InstitutionsDown) {
                s.setNumber(1, across[i], 1);
                s.setText(3, across[i], QStringLiteral("2016"));
                s.setText(7, across[i], QStringLiteral("30,1000,1,1"));
            } else {
                s.setNumber(1, across[i], keys[i % 2]);
            }
        }
        for (int row = 9; row <= kLastRow; ++row) {
            if (layout == QueryLayout::InstitutionsDown) {
                // Even rows get key 220100 and odd rows key 22, so row 9 expects 100 and row 1000
                // expects 10.
                s.setNumber(row, 2, keys[row % 2]);
            } else {
                s.setText(row, 2, QStringLiteral("30,1000,1,1"));
                s.setText(row, 6, QStringLiteral("2016"));
            }
        }
        ui::NullProgress progress;
        const ComputationSummary summary = c.computeSheet(s, layout, progress);
        // 1600 rows times three columns gives 4800 computed cells.
        EXPECT_EQ(summary.computed, 1600 * int(across.size()));
        EXPECT_EQ(summary.failed, 0);
        // Spot-checks the first row, both sides of row 1000, and the last row.
        for (int row : {9, 1000, 1001, kLastRow})
            for (int i = 0; i < across.size(); ++i) {
                const int key = layout == QueryLayout::InstitutionsDown ? row % 2 : i % 2;
                EXPECT_EQ(s.value(row, across[i]).number, value[key]) << row << "/" << across[i];
            }
    }
}

TEST(QueryComputation, LayoutTwoReadsKeysAcrossAndStopsWhenCancelled)
{
    Region region;
    QueryComputation c(region.population, region.swod, region.figures);
    sheet::Workbook book;
    sheet::Sheet& s = book.currentSheet();
    // Items-down layout: institution keys go across in row 1, and each item row holds its
    // expression in column 2 and its year in column 6.
    s.setNumber(1, 7, 220100);
    s.setNumber(1, 8, 22);
    for (int row = 9; row <= 11; ++row) {
        s.setText(row, 2, QStringLiteral("30,1000,1,%1").arg(row - 8));
        s.setText(row, 6, QStringLiteral("2016"));
    }
    // Cancels after two rows, so rows 9 and 10 are computed and row 11 is not.
    CancelAfter progress(2);
    const ComputationSummary summary = c.computeSheet(s, QueryLayout::ItemsDown, progress);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(s.value(9, 7).number, 10.0);
    // Key 22 takes its second annual value, 200, for item row 10.
    EXPECT_EQ(s.value(10, 8).number, 200.0);
    EXPECT_TRUE(s.isEmpty(11, 7)); // not reached
}
