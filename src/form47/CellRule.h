// The value of one form-47 cell: a column rule (an expression of the control-rule language) taken
// for every institution of a list and summed with the list's signs, with these additions:
//   "(суб)", "(фед)", "(мун)", "(село)"  only institutions of that category take part (a subtracted
//                                        key never belongs to a category);
//   "кол-во"                             the result counts institutions instead of summing: those of
//                                        the named category (the last of суб, фед, мун, село in
//                                        that order decides), or every listed key when the rule
//                                        holds no "(";
//   "12" in double quotes                a constant added once, subtracted when "-" stands right
//                                        before the opening quote (the character before the quote
//                                        goes with it);
//   $150100+160100$                      this list replaces the row's or column's list for the cell.
// Values are fixed point with four decimals. The same evaluation serves the conditions kept in the
// database and the conditions workbook.
#pragma once

#include "common/FixedPoint.h"
#include "form47/CodeList.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace control {
class FigureSource;
class RuleEvaluator;
class SideChecker;
} // namespace control
namespace ui {
class Prompter;
}

namespace form47 {

// a + b (b subtracted when sign < 0); FormulaError "Переполнение при вычислении" when the result
// does not fit the 64-bit fixed point.
FixedPoint checkedSum(FixedPoint a, FixedPoint b, int sign = 1);
// v itself; FormulaError naming the number when it does not fit a stored figure (NUMERIC(18,4):
// at most 99999999999999.9999 either way).
FixedPoint storable(FixedPoint v);

// The four institution categories of the conditions workbook's last sheet.
struct Categories
{
    QSet<int> subject;   // "субъект"
    QSet<int> federal;   // "федеральные"
    QSet<int> municipal; // "муниципальные"
    QSet<int> rural;     // "сельские"
};

class CellRule
{
public:
    CellRule(control::FigureSource& source, ui::Prompter& prompter);
    ~CellRule();

    void setCategories(const Categories& categories) { m_categories = categories; }
    // Keys that exist; when set, a listed key outside it fails the cell.
    void setKnownKeys(const QSet<int>& keys) { m_known = keys; }
    // Named in the evaluator's messages about unreadable figures.
    void setRuleCode(const QString& code);
    // Checks rules against a catalogue too (not only their syntax) before they are evaluated.
    void setSideChecker(const control::SideChecker* checker) { m_checker = checker; }

    // The part of a rule that the control-rule language reads: the rule without its "$...$" list,
    // its first quoted constant (with the character before it) and its category markers; empty
    // when the rule is a constant alone or counts institutions ("кол-во").
    static QString expressionOf(const QString& rule);
    // Why a rule cannot be computed: its expression is not a rule side, or names a form, table,
    // row or column the checker's catalogue lacks (in Russian). Nothing for a sound or empty rule.
    static std::optional<QString> problem(const QString& rule, const control::SideChecker& checker);

    // The value of rule for the list in year; throws FormulaError when the rule cannot be
    // evaluated or is refused by problem() (with the side checker set, else by its syntax). Messages about
    // unreadable keys of a "$...$" list are added to listErrors.
    FixedPoint evaluate(const QString& rule, const KeyList& list, int year,
                        QStringList* listErrors = nullptr);

private:
    FixedPoint valueFor(const QString& expression, int key, int year);
    bool inCategories(const QString& rule, const SignedKey& key) const;
    int countInCategory(const QString& rule, const KeyList& list) const;

    std::unique_ptr<control::RuleEvaluator> m_evaluator;
    Categories m_categories;
    QSet<int> m_known;
    const control::SideChecker* m_checker = nullptr;
    QHash<QString, std::optional<QString>> m_problems; // rule -> problem(), asked once per rule
};

} // namespace form47
