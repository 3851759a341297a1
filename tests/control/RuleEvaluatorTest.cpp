// The rule language over a small set of figures: values, lists, labels and messages of one side.
#include "ControlFixture.h"

#include "control/RuleEvaluator.h"
#include "ui/ScriptedPrompter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace control;

namespace {

const QLocale russian(QLocale::Russian, QLocale::Russia);

class RuleEvaluatorTest : public ::testing::Test
{
protected:
    RuleEvaluatorTest() { testfixture::fillControlFigures(source); }

    SideResult eval(const QString& expression, ReportMode mode = ReportMode::Year, int period = 0)
    {
        return evaluator.evaluate(expression, EvalScope{testfixture::Lpu, mode, testfixture::Year, period});
    }

    MemoryFigureSource source;
    ui::ScriptedPrompter prompter;
    RuleEvaluator evaluator{source, prompter, russian};
};

struct SideCase
{
    const char* expression;
    const char* value;
    const char* list;
    const char* rows;
    const char* cols;
};

TEST_F(RuleEvaluatorTest, TableOfExpressions)
{
    const SideCase cases[] = {
        // single cells, first column 3: column 3 is data_1
        {"30,1000,1,3", "10", "", "1.", "3"},
        {"30,1000,5,4", "0,5", "", "5.", "4"},
        {"30,1000,9,3", "0", "", "9.", "3"},   // row not stored
        {"30,1000,1,40", "0", "", "1.", "40"}, // no such column in the row
        // strictly left to right: (row 2 + row 3) * 2
        {R"(30,1000,2,3+30,1000,3,3*"2")", "10", "", "3.", "3"},
        {"30,1000,2,3+30,1000,3,3*30,1000,2,3", "10", "", "2.", "3"},
        {"30,1000,1,4/30,1000,3,3", "33,3333", "", "3.", "3"},
        {R"(30,1000,1,3/"4")", "2,5", "", "1.", "3"},
        {R"(30,1000,1,3-"0,00005")", "10", "", "1.", "3"}, // the constant rounds to 0
        // divisor 0 or below gives 0
        {"30,1000,1,3/30,1000,5,5", "0", "", "5.", "5"},
        {"30,1000,1,3/30,1000,3,5", "0", "", "3.", "5"},
        // brackets first, left to right
        {R"(30,1000,2,3+(30,1000,3,3*"2"))", "8", "", "2.", "3"},
        {"(30,1000,2,3+30,1000,3,3)*(30,1000,4,3-30,1000,3,3)", "5", "", "3.", "3"},
        {"(30,1000,1,3-30,1000,1,4)+30,1000,2,3", "-88", "", "2.", "3"},
        // end marker and blanks
        {"30,1000,1,3 + 30,1000,2,3End", "12", "", "2.", "3"},
        // a side without comma or operator is not evaluated; a decimal comma makes it one
        {R"("5")", "0", "", "", ""},
        {R"("0,5")", "0,5", "", "", ""},
        // row expressions: aSb in display order (1, 2, 4, 3), labelled as written
        {"30,1000,1S3,3", "19", "", "1S3.", "3"},
        {"30,1000,2S4,3", "6", "", "2S4.", "3"},
        {"30,1000,4S2,3", "0", "", "4S2.", "3"}, // backwards: no rows
        {"30,1000,1+2-3,3", "9", "", "1+2-3.", "3"},
        {"30,1000,1:3,3", "15", "", "1+2+3.", "3"}, // by number, not display order
        // "." groups make a list; the value is the last group's sum
        {"30,1000,1.2.3,3", "3", "10;2;3;", "1.2.3.", "3"},
        {"30,1000,1S2.3S5,3", "8", "12;8;", "1S2.3S5.", "3"},
        // column lists: only with a row expression; value is the last cell read
        {"30,1000,1+2,3.4", "20", "12;120;", "1+2.", "3;4;"},
        {"30,1000,1-2,3.4", "20", "8;80;", "1-2.", "3;4;"},
        {"30,1000,5,3.4", "0", "", "5.", ""},
        // list with single value: each element rounded to four decimals first, not rounded after
        {R"(30,1000,1.2,3*"2")", "2", "20;4;", "1.2.", "3"},
        {R"(30,1000,1.2,3/"3")", "2", "3,33333333333333;0,666666666666667;", "1.2.", "3"},
        {"30,1000,1.2,3/30,1000,5,5", "2", "0;0;", "5.", "5"},
        {"30,1000,1.2,3/30,1000,3,5", "2", "0;0;", "3.", "5"},
        // list with list: element by element, rounded like single values, value is the last result
        {"30,1000,1.2,3+30,1000,3.4,3", "6", "13;6;", "3.4.", "3"},
        {"30,1000,1.2,3/30,1000,3.4,3", "0,5", "3,3333;0,5;", "3.4.", "3"},
        {"30,1000,1.2,3/30,1000,1.5,5", "0", "0;0;", "1.5.", "5"},
        // single values before a list are not combined with it: the list alone goes on
        {"30,1000,1,3+30,1000,1.2,3", "2", "10;2;", "1.2.", "3"},
        // a group that yields a list gives its value to the outer side; the list stays the side's
        {R"((30,1000,1.2,3)*"2")", "4", "10;2;", "1.2.", "3"},
        // first column 1: row expressions always read data_1, single rows the column asked for
        {"30,2000,1S2,2", "3", "", "1S2.", "2"},
        {"30,2000,1,2", "11", "", "1.", "2"},
        {"30,2000,1+2,1.2", "22", "3;33;", "1+2.", "1;2;"},
        // ... except tables 4101 and 4111 to 4115 of forms 62 and 621
        {"62,4101,1S2,2", "33", "", "1S2.", "2"},
        {"621,4101,1S2,2", "33", "", "1S2.", "2"},
        {"62,4112,1S2,2", "33", "", "1S2.", "2"},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const SideResult r = eval(QString::fromUtf8(c.expression));
        EXPECT_EQ(r.status, SideStatus::Evaluated) << r.failure.toStdString();
        EXPECT_EQ(r.value.toString(russian), QString::fromUtf8(c.value));
        EXPECT_EQ(r.list, QString::fromUtf8(c.list));
        EXPECT_EQ(r.rows, QString::fromUtf8(c.rows));
        EXPECT_EQ(r.cols, QString::fromUtf8(c.cols));
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('|').toStdString();
}

TEST_F(RuleEvaluatorTest, FailuresEndTheSideWithWhatHadBeenComputed)
{
    struct Case
    {
        const char* expression;
        const char* value;
        const char* list;
    };
    const Case cases[] = {
        // groups do not nest: (a+(b+c)) cuts the group "a+(b+c", whose "(30" is no form number
        {"(30,1000,1,3+(30,1000,2,3+30,1000,3,3))", "10", ""},
        {"30,1000,x,3", "0", ""},
        {"30,1000,1,3+30,1000", "10", ""},
        {"30,1000,1,3+(30,1000,2,3", "0", ""},
        {"30,1000,1+2,3.x", "0", ""},
        {R"(30,1000,1,3+"2)", "10", ""},
        {R"(30,1000,1,3+"a")", "10", ""},
        // the second list is shorter than the one accumulated
        {"30,1000,1.2.3,3+30,1000,1.2,3", "3", ""},
        {"30,1000,1.2,3+30,1000,1.2,3+30,1000,4+1,3.x", "4", "20;4;"},
        {R"("5"x+30,1000,1,3)", "5", ""}, // no operator after the constant
        {"30,1000,1,", "0", ""},          // no column
    };
    // The reason is said in Russian: apart from the quoted parts of the expression, no Latin word.
    static const QRegularExpression quoted(QStringLiteral("«[^»]*»"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const SideResult r = eval(QString::fromUtf8(c.expression));
        EXPECT_EQ(r.status, SideStatus::Failed);
        EXPECT_FALSE(r.failure.isEmpty());
        EXPECT_FALSE(QString(r.failure).remove(quoted).contains(latin)) << r.failure.toStdString();
        EXPECT_EQ(r.value.toString(russian), QString::fromUtf8(c.value));
        EXPECT_EQ(r.list, QString::fromUtf8(c.list));
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(RuleEvaluatorTest, SideOrGroupBeginningWithMinusIsRefused)
{
    for (const char* expression :
         {"-30,1000,1,3", "30,1000,1,3+(-30,1000,2,3)", "(-30,1000,2,3)*30,1000,1,3"}) {
        SCOPED_TRACE(expression);
        prompter.clear();
        const SideResult r = eval(QString::fromUtf8(expression));
        EXPECT_EQ(r.status, SideStatus::Negative);
        EXPECT_TRUE(r.value.isZero());
        EXPECT_EQ(prompter.messages(), QStringList{"Отрицательное значение в выражении!"});
    }
}

TEST_F(RuleEvaluatorTest, FailedServerReadNamesTheRuleAndCountsAsZero)
{
    source.failReadsOf(30, 1000, 2);
    evaluator.setRuleCode("1030030007");
    const SideResult single = eval("30,1000,1,3+30,1000,2,3+30,1000,4,3");
    EXPECT_EQ(single.status, SideStatus::Evaluated);
    EXPECT_TRUE(single.serverError);
    EXPECT_EQ(single.value.toString(russian), "14");
    const SideResult expression = eval("30,1000,1S3,3");
    EXPECT_TRUE(expression.value.isZero());
    EXPECT_EQ(prompter.messages(),
              (QStringList{"Ошибка в условии: 1030030007", "Ошибка в условии: 1030030007"}));
}

TEST_F(RuleEvaluatorTest, ReadsTheQuarterlyPeriodOnlyInQuarterlyMode)
{
    EXPECT_EQ(eval("30,1000,1,3", ReportMode::Kvartal, 5).value.toString(russian), "99");
    EXPECT_EQ(eval("30,1000,1,3", ReportMode::Year, 5).value.toString(russian), "10");

    FixedPoint value;
    QString list, rows, cols;
    EXPECT_TRUE(evaluator.evaluateSide(testfixture::Lpu, "kvartal", "30,1000,1S2,3", testfixture::Year, 5,
                                       value, list, rows, cols));
    EXPECT_EQ(value.toString(russian), "99");
    EXPECT_EQ(rows, "1S2.");
    EXPECT_FALSE(evaluator.evaluateSide(testfixture::Lpu, "month", "30,1000,1,3", testfixture::Year, 5, value,
                                        list, rows, cols));
}

TEST(RuleEvaluatorHelpers, BracketGroupsAndTermEnds)
{
    QString expression = "(a+(b+c))*(d)";
    EXPECT_EQ(RuleEvaluator::fSkobki(expression), "a+(b+c");
    EXPECT_EQ(expression, "vstavka)*(d)");
    EXPECT_EQ(RuleEvaluator::fSkobki(expression), "d");
    EXPECT_EQ(expression, "vstavka)*vstavka");
    EXPECT_EQ(RuleEvaluator::fSkobki(expression), std::nullopt);
    QString open = "a+(b";
    EXPECT_THROW(RuleEvaluator::fSkobki(open), EvalFailure);

    EXPECT_EQ(RuleEvaluator::fZnak(R"("2,5"*x)"), 5);
    EXPECT_EQ(RuleEvaluator::fZnak("30,1000,1S5-2,3+x"), 15);
    EXPECT_EQ(RuleEvaluator::fZnak("30,1000,1,3.4+30,1000,1,3"), 25);
    EXPECT_EQ(RuleEvaluator::fZnak("30,1000,1,3"), 11);
}

} // namespace
