// The warning for row ranges over tables whose first column is 1: they read column 1 whatever
// column the rule names.
#include "control/RowRangeWarning.h"
#include "control/MemoryFigureSource.h"

#include <gtest/gtest.h>

using namespace control;

TEST(RowRangeWarningTest, RangesOverTablesNumberedFromColumnOne)
{
    MemoryFigureSource source;
    source.addTable(30, 1000, {1, 2, 3, 4}, 1); // columns from 1
    source.addTable(30, 2100, {1, 2, 3, 4}, 3); // columns from 3
    source.addTable(62, 4101, {1, 2, 3}, 1);    // follows the general rule
    const QString warning = "Внимание: диапазон строк в таблице 1000 читает графу 1, а не графу 3";
    EXPECT_EQ(RowRangeWarning::text(1000, 3), warning);

    const struct
    {
        const char* side;
        QStringList expected;
    } cases[] = {
        {"30,1000,2S4,3", {warning}},
        {"30,1000,1+2,3", {warning}},
        {"30,1000,1:3,3", {warning}},
        {"30,1000,1,1+30,1000,2.3,3", {warning}},
        {"(30,1000,1S2,3+30,1000,3S4,3)*\"2\"", {warning}}, // once per table and column
        {"30,1000,2S4,1", {}},                              // column 1 is what it reads
        {"30,1000,2,3", {}},                                // a single row reads its column
        {"30,1000,2S4,3.4", {}},                            // a column list reads each column
        {"30,2100,1S4,4", {}},                              // first column 3
        {"62,4101,1S3,2", {}},
        {"99,1,1S2,2", {}}, // unknown table: nothing to say
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(RowRangeWarning::forSide(QString::fromUtf8(c.side), source, 2025), c.expected);
    }
    EXPECT_EQ(RowRangeWarning::forRule("30,1000,2S4,3", "30,1000,1S2,5", source, 2025),
              (QStringList{warning, RowRangeWarning::text(1000, 5)}));
}
