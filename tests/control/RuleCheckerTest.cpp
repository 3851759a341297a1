// The check of one rule: constants, pairing of lists and single values, the six signs, labels,
// inter-year rules and the failure description.
#include "ControlFixture.h"

#include "control/RuleChecker.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace control;

namespace {

// Values print in Russian format with a decimal comma, so 0.5 is written "0,5" in every expected
// string.
const QLocale russian(QLocale::Russian, QLocale::Russia);

class RuleCheckerTest : public ::testing::Test
{
protected:
    RuleCheckerTest() { testfixture::fillControlFigures(source); }

    // The helper uses one scope and a default code starting with 1; the inter-year test passes a
    // code starting with 4 instead.
    RuleCheckResult check(const QString& left, const QString& sign, const QString& right,
                          const QString& kod = "1030030001")
    {
        return checker.check(ControlRule{kod, left, sign, right, "Строка <> итогу", {}},
                             EvalScope{testfixture::Lpu, ReportMode::Year, testfixture::Year, 0});
    }

    // Members initialize in declaration order, so source and prompter exist before evaluator and
    // checker take references to them; both share one prompter, so messages from the sides and
    // from the checker land in one list.
    MemoryFigureSource source;
    ui::ScriptedPrompter prompter;
    RuleEvaluator evaluator{source, prompter, russian};
    RuleChecker checker{evaluator, prompter, russian};
};

TEST_F(RuleCheckerTest, SignsAndDifferences)
{
    struct Case
    {
        const char* left; // row 5 col 3 holds 5, row 1 col 3 holds 10
        const char* sign;
        const char* right;
        const char* difference;
        bool failed;
        bool reported;
    };
    // The difference is left minus right, except for < and <= where it is right minus left, so
    // every failing inequality shows a negative amount: 10 < 5 gives 5 − 10 = −5, while 5 > 7
    // gives 5 − 7 = −2.
    const Case cases[] = {
        {"30,1000,5,3", "=", "'7'", "-2", true, true},
        {"30,1000,5,3", "=", "'5'", "0", false, false},
        {"30,1000,5,3", "<>", "'5'", "0", true, true}, // equal sides: reported with difference 0
        {"30,1000,5,3", "<>", "'7'", "-2", false, false},
        {"30,1000,1,3", "<", "'5'", "-5", true, true},
        {"30,1000,5,3", "<", "'5'", "0", true, true},
        {"30,1000,5,3", "<=", "'5'", "0", false, false},
        {"30,1000,1,3", "<=", "'5'", "-5", true, true},
        {"30,1000,5,3", ">", "'7'", "-2", true, true},
        {"30,1000,5,3", ">", "'5'", "0", true, true},
        {"30,1000,5,3", ">=", "'5'", "0", false, false},
        {"30,1000,5,3", ">=", "'5,5'", "-0,5", true, true},
        // both sides 0 never fail, whatever the sign
        {"30,1000,9,3", ">", "'0'", "0", false, false},
        {"30,1000,9,3", "<", "'0'", "0", false, false},
        {"30,1000,9,3", "<>", "30,1000,8,3", "0", false, false},
        // quoted constants: single quotes, double quotes, either decimal separator
        {"30,1000,5,4", "=", R"("0.5")", "0", false, false},
        {"30,1000,5,4", "=", "'0,5'", "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.sign + " " + c.right);
        const RuleCheckResult r = check(c.left, c.sign, QString::fromUtf8(c.right));
        ASSERT_EQ(r.pairs.size(), 1);
        EXPECT_EQ(r.pairs[0].comparison.difference.toString(russian), QString::fromUtf8(c.difference));
        EXPECT_EQ(r.pairs[0].comparison.failed, c.failed);
        EXPECT_EQ(r.pairs[0].comparison.reported, c.reported);
        // The rule as a whole fails exactly when its single pair is reported.
        EXPECT_EQ(r.failed(), c.reported);
    }
    // Comparisons alone put nothing in front of the user; failures live only in the result.
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(RuleCheckerTest, ALeftSideThatIsOnlyAConstantIsZero)
{
    // A side with no comma or operator is not evaluated, so the left side is 0 and 0 = 5 fails,
    // while the quoted right side is read as a constant.
    const RuleCheckResult r = check(R"("5")", "=", "'5'");
    EXPECT_TRUE(r.rightIsConstant);
    EXPECT_EQ(r.pairs[0].left.toString(russian), "0");
    EXPECT_TRUE(r.failed());
}

TEST_F(RuleCheckerTest, ListsPairWithListsAndSingleValues)
{
    // three left values against one right value: each compared with it
    RuleCheckResult r = check("30,1000,1.2.3,3", ">", "30,1000,5,3");
    ASSERT_EQ(r.pairs.size(), 3);
    EXPECT_EQ(r.pairs[0].comparison.reported, false); // 10 > 5
    EXPECT_EQ(r.pairs[1].comparison.reported, true);  // 2 > 5
    EXPECT_EQ(r.pairs[2].comparison.reported, true);  // 3 > 5
    EXPECT_EQ(r.pairs[2].right.toString(russian), "5");
    EXPECT_EQ(r.pairs[1].leftRow, "2");
    EXPECT_EQ(r.pairs[2].leftRow, "3");
    EXPECT_EQ(r.pairs[2].rightRow, "5"); // fewer labels: the last goes on
    EXPECT_EQ(r.pairs[2].rightCol, "3");

    // one left value against a list of three: only the first is compared
    r = check("30,1000,5,3", "=", "30,1000,1.2.3,3");
    ASSERT_EQ(r.pairs.size(), 1);
    // The right value is row 1's 10, the first of the three.
    EXPECT_EQ(r.pairs[0].right.toString(russian), "10");

    // a list against a list: pair by pair, as far as both go; column labels per pair
    r = check("30,1000,1+2,3.4", "=", "30,1000,3S5,3.4");
    ASSERT_EQ(r.pairs.size(), 2);
    // Row group 1+2 in column 3 sums 10 + 2 = 12, against 8 for rows 3S5; the second pair repeats
    // this in column 4.
    EXPECT_EQ(r.pairs[0].left.toString(russian), "12");
    EXPECT_EQ(r.pairs[0].right.toString(russian), "8");
    EXPECT_EQ(r.pairs[1].right.toString(russian), "30,5");
    EXPECT_EQ(r.pairs[1].leftCol, "4");
    // Row labels keep the group as written, without expanding 3S5 into its rows.
    EXPECT_EQ(r.pairs[1].rightRow, "3S5");
}

TEST_F(RuleCheckerTest, LabelsOfRowExpressionsAndSingleRows)
{
    const RuleCheckResult r = check("30,1000,1S5,3", "=", "30,1000,12,3");
    ASSERT_EQ(r.pairs.size(), 1);
    EXPECT_EQ(r.pairs[0].leftRow, "1S5");
    EXPECT_EQ(r.pairs[0].rightRow, "12");
    EXPECT_EQ(r.pairs[0].leftCol, "3");
}

TEST_F(RuleCheckerTest, InterYearRulesReadTheRightSideOfTheYearBefore)
{
    // A code starting with 4 reads the right side from the year before, where row 1 column 3 holds
    // 7, so the difference is 10 − 7 = 3.
    RuleCheckResult r = check("30,1000,1,3", "=", "30,1000,1,3", "4030030001");
    EXPECT_EQ(r.pairs[0].right.toString(russian), "7");
    EXPECT_EQ(r.pairs[0].comparison.difference.toString(russian), "3");
    // The last field set to true does the same for a code starting with 1.
    r = checker.check(ControlRule{"1030030001", "30,1000,1,3", "=", "30,1000,1,3", "", true},
                      EvalScope{testfixture::Lpu, ReportMode::Year, testfixture::Year, 0});
    EXPECT_EQ(r.pairs[0].right.toString(russian), "7");
}

TEST_F(RuleCheckerTest, SideFailuresAreReportedWithTheRuleCode)
{
    // Left fails on table x and right on a reference with no row or column; each failing side
    // sends one message with the rule code and keeps the 10 computed before it, so 10 = 10 is
    // compared and passes.
    const RuleCheckResult r = check("30,1000,1,3+30,x,1,3", "=", "30,1000,1,3+30,1000", "1030030042");
    EXPECT_EQ(prompter.messages(), (QStringList{"Не пройдено условие (лев.): 1030030042",
                                                "Не пройдено условие (прав.): 1030030042"}));
    ASSERT_EQ(r.pairs.size(), 1); // compared with what had been computed
    EXPECT_EQ(r.pairs[0].left.toString(russian), "10");
    EXPECT_FALSE(r.failed());

    prompter.clear();
    // An unknown sign stops the check before any pair is built.
    const RuleCheckResult unknownSign = check("30,1000,1,3", "=>", "'1'");
    EXPECT_FALSE(unknownSign.signKnown);
    EXPECT_TRUE(unknownSign.pairs.isEmpty());
}

TEST(RuleCheckerDescription, StatesWhatWasFound)
{
    const struct
    {
        const char* sign;
        const char* found;
    } cases[] = {{"=", "<>"}, {"<>", "="}, {">=", "<"}, {"<=", ">"}, {">", "<="}, {"<", ">="}};
    for (const auto& c : cases) {
        const auto sign = comparisonSignFromText(c.sign);
        ASSERT_TRUE(sign);
        // Only the first sign in the description is replaced, whichever sign it is, and the
        // bracketed one later stays; with no sign in the text the opposite is put in front.
        EXPECT_EQ(RuleChecker::failureDescription("Стр. 1 <> сумме стр. 2-9 (<>)", *sign),
                  QString("Стр. 1 ") + c.found + " сумме стр. 2-9 (<>)");
        EXPECT_EQ(RuleChecker::failureDescription("сумма", *sign), QString(c.found) + "сумма");
    }
}

TEST(RuleCheckerConstants, QuotedRightSides)
{
    // Constants are fixed-point with four decimal places, so raw() is the value times 10000: 5
    // gives 50000 and 0.5 gives 5000; either quote may open or close.
    EXPECT_EQ(RuleChecker::quotedConstant("'5'")->value->raw(), 50000);
    EXPECT_EQ(RuleChecker::quotedConstant(R"("0.5")")->value->raw(), 5000);
    EXPECT_EQ(RuleChecker::quotedConstant(R"('0,5")")->value->raw(), 5000);
    // A quoted text that is not a number still yields a constant, but with no value; an expression
    // of two constants or a cell reference is no constant at all.
    EXPECT_FALSE(RuleChecker::quotedConstant("'abc'")->value.has_value());
    EXPECT_FALSE(RuleChecker::quotedConstant(R"("1"+"2")").has_value());
    EXPECT_FALSE(RuleChecker::quotedConstant("30,1000,1,3").has_value());
}

} // namespace

TEST_F(RuleCheckerTest, AnOverflowFailsTheSideInsteadOfWrapping)
{
    // 10^10 squared is 10^20, beyond the value type; the sum must not wrap into a negative number.
    source.setRow(testfixture::Year, 0, testfixture::Lpu, 30, 2000, 3, {1e10});
    const struct
    {
        const char* left;
        const char* right;
    } cases[] = {
        {"30,2000,3,1*30,2000,3,1+30,2000,3,1", "'0'"},
        {"30,2000,3,1*30,2000,3,1-30,2000,3,1", "'0'"},
        {"(30,2000,3,1*30,2000,3,1)+30,2000,1,1", "'0'"},
        {"30,2000,1,1", "30,2000,3,1*30,2000,3,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        prompter.clear();
        const RuleCheckResult r = check(c.left, ">", c.right);
        // Whichever side overflowed is the one marked Failed.
        EXPECT_TRUE(r.left.overflow || r.right.overflow);
        EXPECT_EQ((r.left.overflow ? r.left : r.right).status, SideStatus::Failed);
        EXPECT_TRUE(r.pairs.isEmpty()); // nothing compared, so nothing reported as "ok"
        EXPECT_TRUE(prompter.messages().contains("Переполнение при вычислении условия: 1030030001"))
            << prompter.messages().join("\n").toStdString();
    }
    // A list whose values do not fit is not compared as 0 either.
    prompter.clear();
    // Row 3 holds 10^10, so its element times 10^10 overflows, and the list is then not compared
    // at all.
    const RuleCheckResult list = check("30,2000,1.3,1*30,2000,3,1", ">", "'0'");
    EXPECT_TRUE(list.pairs.isEmpty());
    EXPECT_TRUE(list.left.overflow);
}

TEST_F(RuleCheckerTest, AConstantThatIsNotANumberFailsTheRightSideSayingWhatToWrite)
{
    // The failure names the constant in «» and says a number with a decimal comma is expected.
    const RuleCheckResult r = check("30,1000,5,3", "=", "'abc'");
    EXPECT_EQ(r.right.status, SideStatus::Failed);
    EXPECT_EQ(
        r.right.failure,
        QStringLiteral("константа «'abc'» не число: в кавычках пишется число, дробная часть отделяется «,»"));
}
