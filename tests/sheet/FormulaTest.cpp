// Formulas: parsing, evaluation, error values and recalculation through the sheet.
#include "sheet/Formula.h"
#include "sheet/CellAddress.h"
#include "sheet/Workbook.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace sheet;

// Columns are numbered from 1 in base 26 with no zero digit: 27 is "AA", 53 is "BA", and 84 =
// 3×26+6 gives "CF". After 702, which is "ZZ", comes 703, "AAA". Each case is checked in both
// directions.
TEST(ColumnNames, LettersBothWays)
{
    const struct
    {
        int col;
        const char* name;
    } cases[] = {{1, "A"},   {26, "Z"},  {27, "AA"},  {52, "AZ"},  {53, "BA"},
                 {84, "CF"}, {85, "CG"}, {256, "IV"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(columnName(c.col), QString::fromLatin1(c.name)) << c.col;
        EXPECT_EQ(columnNumber(QString::fromLatin1(c.name)), c.col) << c.name;
    }
    // A name that carries a row digit is no column name and gives 0, and column 0 has no name.
    EXPECT_EQ(columnNumber("A1"), 0);
    EXPECT_EQ(columnName(0), QString());
    int r = 0, c = 0;
    // The "$" markers are accepted and dropped. The row comes back first, then the column, so
    // "$CF$12" gives row 12 and column 84.
    EXPECT_TRUE(parseCellName("$CF$12", r, c));
    EXPECT_EQ(r, 12);
    EXPECT_EQ(c, 84);
    // Rows start at 1, so "F0" names no cell.
    EXPECT_FALSE(parseCellName("F0", r, c));
    // CellRange takes its corners in the order first row, first column, last row, last column. A
    // range of whole rows such as "1:3" parses to a null range.
    EXPECT_EQ(parseRangeName("$A$1:$C$5"), CellRange(1, 1, 5, 3));
    EXPECT_TRUE(parseRangeName("1:3").isNull());
}

class FormulaOnSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The numbers sit in column 6 (F). F8 holds text that reads as a number, and F9 holds text
        // that does not.
        s.setNumber(5, 6, 10);  // F5
        s.setNumber(6, 6, 20);  // F6
        s.setNumber(7, 6, 5);   // F7
        s.setText(8, 6, "2,5"); // F8: a number typed as text
        s.setText(9, 6, "abc"); // F9
    }
    // Every call writes to A1 and so replaces the formula left by the previous case.
    QString eval(const QString& f)
    {
        s.setFormula(1, 1, f);
        return s.text(1, 1);
    }
    Workbook book;
    Sheet& s = book.currentSheet();
};

TEST_F(FormulaOnSheet, ComputesArithmeticAndFunctions)
{
    // The C locale makes the results show a decimal point, as in "37.5".
    QLocale::setDefault(QLocale::c());
    const struct
    {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"F5+F6+F7", "35"},
        {"=F5-F6", "-10"},
        {"f5 * (f6 - f7)", "150"},
        {"SUM(F5:F7)", "35"},
        {"SUM(F5:F7,F5)+1", "46"},
        {"F6/F5", "2"},
        {"-F5+3", "-7"},
        {"F8*2", "5"},
        {"SUM(F5:F9)", "37.5"},
        {"F100+1", "1"},
        {"$F$5+CF1", "10"},
        {"MAX(F5:F7)-MIN(F5:F7)", "15"},
        {"AVERAGE(F5:F7)", "11.6666666666667"},
        {"1.5e2", "150"},
    };
    // Cases that show how values are read: SUM(F5:F9) is 10+20+5+2,5 = 37.5, because the text in
    // F9 is skipped inside a range. Empty F100 and CF1 count as 0. AVERAGE gives 35/3 shown to 15
    // significant digits. Lower case and a leading "=" are both accepted.
    for (const auto& c : cases)
        EXPECT_EQ(eval(QString::fromLatin1(c.formula)), QString::fromLatin1(c.shown)) << c.formula;
}

TEST_F(FormulaOnSheet, BadFormulasShowErrorValues)
{
    const struct
    {
        const char* formula;
        const QString& error;
    } cases[] = {
        {"F5+", kErrorName},   {"SUMM(F5)", kErrorName}, {"(F5", kErrorName},
        {"F5 F6", kErrorName}, {"", kErrorName},         {"F5/(F6-20)", kErrorDiv0},
        {"F9+1", kErrorValue}, {"F5:F6", kErrorName},    {"AVERAGE(F20:F21)", kErrorDiv0},
    };
    // Syntax faults, unknown functions, a bare range and an empty formula all give kErrorName.
    // F6-20 is 0, so the division gives kErrorDiv0, and an average over empty cells gives it too.
    // Text used in arithmetic gives kErrorValue.
    for (const auto& c : cases) {
        EXPECT_EQ(eval(QString::fromLatin1(c.formula)), c.error) << c.formula;
        EXPECT_TRUE(s.value(1, 1).isError()) << c.formula;
    }
}

TEST_F(FormulaOnSheet, RecalculatesWhenAReferencedCellChanges)
{
    // F10 = 10+20 = 30 and F11 = 60. Once F5 is 1 they are 21 and 42. Once F6's value is cleared
    // they are 1 and 2, because an emptied cell counts as 0.
    s.setFormula(10, 6, "F5+F6");
    s.setFormula(11, 6, "F10*2"); // depends on another formula
    EXPECT_EQ(s.value(11, 6).number, 60);
    s.setNumber(5, 6, 1);
    EXPECT_EQ(s.value(10, 6).number, 21);
    EXPECT_EQ(s.value(11, 6).number, 42);
    s.clearRange(CellRange::cell(6, 6), ClearKind::Values);
    EXPECT_EQ(s.value(11, 6).number, 2);
}

TEST_F(FormulaOnSheet, CircularReferencesGiveAnErrorNotACrash)
{
    // A1 and B1 refer to each other. A cell that refers to itself shows kErrorRef.
    s.setFormula(1, 1, "B1+1");
    s.setFormula(1, 2, "A1+1");
    EXPECT_TRUE(s.value(1, 1).isError());
    s.setFormula(3, 3, "C3");
    EXPECT_EQ(s.text(3, 3), kErrorRef);
    s.setNumber(1, 2, 4); // breaking the cycle heals the cell
    EXPECT_EQ(s.value(1, 1).number, 5);
}

TEST_F(FormulaOnSheet, LongChainsComputeOrShowAnErrorButNeverCrash)
{
    // T1 is empty and counts 0, so T1500 ends up as 1499 after 1499 steps of +1.
    for (int row = 2; row <= 1500; ++row)
        s.setFormula(row, 20, cellName(row - 1, 20) + "+1");
    EXPECT_EQ(s.value(1500, 20).number, 1499);
    // Past twice kMaxFormulaDepth, the chain ends in an error value.
    for (int row = 1501; row <= 2 * Sheet::kMaxFormulaDepth + 10; ++row)
        s.setFormula(row, 20, cellName(row - 1, 20) + "+1");
    EXPECT_TRUE(s.value(2 * Sheet::kMaxFormulaDepth + 10, 20).isError());
}

TEST(Formula, ReportsReferencesAndNormalisedText)
{
    // The normalised text is in upper case, with no "=" and no spaces. References come back in the
    // order they appear, so F5:F7 is (5, 6, 7, 6).
    Formula f("= sum(f5:f7) + $a$1");
    ASSERT_TRUE(f.isValid());
    EXPECT_EQ(f.normalizedText(), "SUM(F5:F7)+$A$1");
    ASSERT_EQ(f.references().size(), 2u);
    EXPECT_EQ(f.references()[0], CellRange(5, 6, 7, 6));
}

// A workbook is outside input: however deep a formula nests, reading and computing it must not
// exhaust the stack. Too deep a formula is an error value of its cell, and the sheet names the cell.
TEST(Formula, DeepNestingIsAnErrorNotACrash)
{
    // There are three kinds of excessive depth: 20000 brackets, 50000 unary minuses and 20000
    // nested SUM calls.
    const QString brackets = QString(20000, u'(') + "1" + QString(20000, u')');
    const QString minuses = QString(50000, u'-') + "1";
    QString functions;
    for (int i = 0; i < 20000; ++i)
        functions += "SUM(";
    functions += "1" + QString(20000, u')');
    Workbook book;
    Sheet& s = book.sheet(1);
    // Each text fails as tooDeep and is written to the same cell, B3. For that reason
    // formulaFaults ends up with exactly one entry, and that entry names the sheet and "B3".
    for (const QString& text : {brackets, minuses, functions}) {
        Formula f(text);
        EXPECT_FALSE(f.isValid()) << text.left(10).toStdString();
        EXPECT_TRUE(f.tooDeep()) << text.left(10).toStdString();
        s.setFormula(3, 2, text);
        EXPECT_EQ(s.text(3, 2), kErrorName);
    }
    const QStringList faults = book.formulaFaults();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(s.name())) << faults[0].toStdString();
    EXPECT_TRUE(faults[0].contains("B3")) << faults[0].toStdString();

    // Nesting within the limit still computes, and long sums are not nesting.
    const int allowed = Formula::kMaxNesting;
    // Nesting of exactly kMaxNesting brackets is still valid.
    EXPECT_TRUE(Formula(QString(allowed, u'(') + "2" + QString(allowed, u')')).isValid());
    // A flat chain of 100000 terms joined by "+" adds up to 100000, so a long chain is not counted
    // as nesting.
    QStringList terms(100000, QStringLiteral("1"));
    s.setFormula(4, 2, terms.join(u'+'));
    EXPECT_EQ(s.value(4, 2).number, 100000);
    // The remaining fault belongs to B3, so changing B4 leaves one fault. Only a valid formula in
    // B3 clears it.
    s.setFormula(4, 2, "1");
    EXPECT_TRUE(book.formulaFaults().size() == 1);
    s.setFormula(3, 2, "1");
    EXPECT_TRUE(book.formulaFaults().isEmpty());
}
