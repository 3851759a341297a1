// The form-47 rule library: code lists, institution-list formulas and cell rules with their
// additions, evaluated over figures held in memory.
#include "form47/CellRule.h"
#include "control/MemoryFigureSource.h"
#include "form47/CodeList.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using form47::KeyList;
using form47::ListFormula;

TEST(ListFormulaTest, WizardExampleSplitsColumnsIntoBlocks)
{
    const ListFormula f = ListFormula::parse(QStringLiteral("%(3-4)9-2510100+150100%(6-10)850100%"));
    ASSERT_TRUE(f.isPerColumn());
    const KeyList first{{9, 1}, {2510100, -1}, {150100, 1}};
    EXPECT_EQ(f.keysFor(3), first);
    EXPECT_EQ(f.keysFor(4), first);
    EXPECT_FALSE(f.keysFor(5).has_value());
    EXPECT_EQ(f.keysFor(6), (KeyList{{850100, 1}}));
    EXPECT_EQ(f.keysFor(10), (KeyList{{850100, 1}}));
    EXPECT_FALSE(f.keysFor(11).has_value());
}

TEST(ListFormulaTest, PlainListFeedsEveryColumn)
{
    const ListFormula f = ListFormula::parse(QStringLiteral(" 150100 + 160100-170100 "));
    EXPECT_FALSE(f.isPerColumn());
    EXPECT_EQ(f.keysFor(7), (KeyList{{150100, 1}, {160100, 1}, {170100, -1}}));
    EXPECT_FALSE(ListFormula::parse(QString()).keysFor(1).has_value());
}

TEST(ListFormulaTest, BadFormulasAreRefused)
{
    for (const char* text : {"%(3-4)9+150100", "%(3-4)9%(6-10)85", "%3-4)9%", "%(4-3)9%", "%(1-2)%",
                             "150100+abc", "%(1-2)9+x1%"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ListFormula::parse(QString::fromUtf8(text)), form47::FormulaError);
    }
}

TEST(CodeListTest, LenientParseDropsBadPartsWithMessage)
{
    const form47::CodeListParse p = form47::parseCodeList(QStringLiteral("150100 + 16o100-170100+"));
    EXPECT_EQ(p.keys, (KeyList{{150100, 1}, {170100, -1}}));
    EXPECT_EQ(p.errors,
              QStringList({QStringLiteral("Ошибка в коде МО"), QStringLiteral("Ошибка в коде МО")}));
}

namespace {

// Three institutions with ф.30 table 3100 row 1 (columns 1 and 2) in 2024.
struct CellRuleFixture : ::testing::Test
{
    control::MemoryFigureSource source;
    ui::ScriptedPrompter prompter;
    form47::CellRule rule{source, prompter};

    void SetUp() override
    {
        source.addTable(30, 3100, {1, 2});
        source.setRow(2024, 0, 1001, 30, 3100, 1, {10, 1.5});
        source.setRow(2024, 0, 1002, 30, 3100, 1, {20, 2.25});
        source.setRow(2024, 0, 1003, 30, 3100, 1, {40, 0});
        form47::Categories c;
        c.subject = {1001, 1002};
        c.rural = {1003};
        rule.setCategories(c);
    }
    double eval(const QString& r, const KeyList& list) { return rule.evaluate(r, list, 2024).toDouble(); }
};

} // namespace

TEST_F(CellRuleFixture, RulesAndAdditions)
{
    const KeyList all{{1001, 1}, {1002, 1}, {1003, -1}};
    struct Case
    {
        const char* rule;
        double expected;
    };
    const Case cases[] = {
        {"30,3100,1,1", 10 + 20 - 40},
        {"30,3100,1,2", 1.5 + 2.25},
        {"30,3100,1,1(суб)", 30},            // only the category takes part
        {"30,3100,1,1(село)", 0},            // a subtracted key never belongs to a category
        {"кол-во", 3},                       // no category: every listed key
        {"кол-во(суб)", 2},                  // the category's listed keys
        {"кол-во(суб)(село)", 0},            // the last marker decides; 1003 is subtracted
        {"30,3100,1,1+\"5\"", -10 + 5},      // a constant added once
        {"30,3100,1,1-\"5\"", -10 - 5},      // subtracted with its minus
        {"\"7\"", 7},                        // nothing but a constant
        {"30,3100,1,1$1001+1003$", 10 + 40}, // the cell's own list
        {"$1002$30,3100,1,2", 2.25},         // wherever it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(eval(QString::fromUtf8(c.rule), all), c.expected);
    }
}

TEST_F(CellRuleFixture, UnknownKeyAndBadRuleFailTheCell)
{
    rule.setKnownKeys({1001, 1002, 1003});
    EXPECT_THROW(eval(QStringLiteral("30,3100,1,1"), {{1009, 1}}), form47::FormulaError);
    EXPECT_THROW(eval(QStringLiteral("30,3100,x,1"), {{1001, 1}}), form47::FormulaError);
    EXPECT_DOUBLE_EQ(eval(QStringLiteral("30,3100,1,1"), {{1001, 1}}), 10);
}

TEST_F(CellRuleFixture, ASumBeyondAStoredFigureFailsTheCell)
{
    // Each figure fits NUMERIC(18,4); their sum does not, or not even the 64-bit fixed point.
    source.setRow(2024, 0, 1001, 30, 3100, 1, {9e13, 9e14});
    source.setRow(2024, 0, 1002, 30, 3100, 1, {9e13, 9e14});
    const KeyList both{{1001, 1}, {1002, 1}};
    auto failure = [&](const char* r, const KeyList& list) {
        try {
            eval(QString::fromUtf8(r), list);
        } catch (const form47::FormulaError& e) {
            return e.why();
        }
        return QString();
    };
    EXPECT_EQ(failure("30,3100,1,1", both), "число 180000000000000 не помещается в базу данных");
    EXPECT_EQ(failure("30,3100,1,2", both), "Переполнение при вычислении");
    EXPECT_EQ(failure("30,3100,1,2", {{1001, 1}, {1002, -1}}), QString());
    EXPECT_EQ(failure("\"99999999999999\"", both), QString());
    EXPECT_DOUBLE_EQ(eval(QStringLiteral("30,3100,1,1"), {{1001, 1}}), 9e13);
}
