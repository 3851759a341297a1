// The evaluator of the control rule language: one side of a rule (evaluateSide) or one cell reference
// (evaluateReference) becomes a value, a value list and the row and column labels of its messages. Figures
// come only from a FigureSource; messages go to the person through the prompter.
//
// The language, in short:
//   - the first "End" of a side is removed; blanks are ignored;
//   - "+", "-", "*", "/" apply strictly from left to right (a+b*c is (a+b)*c);
//   - a bracket group is the text from the first "(" to the first ")" after it (groups do not
//     nest); groups are evaluated first, from left to right, and their value takes their place as a
//     constant; neither a side nor a group may begin with "-";
//   - a constant is a number between double quotes, in the locale's notation;
//   - a cell reference is form,table,row,column; a row part holding any of "S+-.:" is a row
//     expression expanded by zamena_posl_new ("." makes groups, each one value of a list); a column
//     part holding "." or ":" is a column list (honoured only with a row expression, else the value
//     is 0) and runs to the end of its side or group;
//   - a side without any comma or operator (a bare constant) is not evaluated: 0, no list.
// Values are FixedPoint; value lists are text, each value in the general format followed by ";".
//
// Points worth knowing when writing rules:
//   - a row expression with a single column reads field data_(column - mincol + 1) of each row, but
//     data_1 whatever the column when the row's mincol is 1 (tables whose columns are numbered from
//     1), except in tables 4101 and 4111 to 4115 of forms 62 and 621; a single row always follows
//     the general rule;
//   - a reference whose figures cannot be read (message "Ошибка в условии: " with the rule code)
//     counts as 0 and the side goes on;
//   - a list of one value is a single value equal to that value;
//   - with a column list, rows of later "." groups are left out (only "+" and "-" combine rows);
//   - single values before a list-valued term are not combined with the list: the list goes on alone;
//   - a sum, difference or product that does not fit fails the side ("Переполнение при вычислении
//     условия") instead of wrapping around.
#pragma once

#include "common/FixedPoint.h"
#include "control/FigureSource.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace ui {
class Prompter;
}

namespace control {

enum class ReportMode { Year, Kvartal };

// "year" or "kvartal"; nothing for any other text.
std::optional<ReportMode> reportModeFromText(const QString& mode);

// Whose figures a side reads: institution, report, reporting year, quarterly period (1 to 7; not
// used for the annual report).
struct EvalScope
{
    int idLpu = 0;
    ReportMode mode = ReportMode::Year;
    int year = 0;
    int period = 0;

    // The kvartal input of the server procedures: the period for the quarterly report, else 0.
    int kvartal() const { return mode == ReportMode::Kvartal ? period : 0; }
};

// How the evaluation of a side ended.
enum class SideStatus {
    Evaluated, // to the end (a failed server read is reported and counts as 0, the side goes on)
    Negative,  // the side or a group began with "-": message shown, value 0
    Failed,    // a part that is not a number, a shorter list...: value and list as far as computed
};

struct SideResult
{
    SideStatus status = SideStatus::Evaluated;
    FixedPoint value;
    QString list;             // "v1;v2;...;" or empty for a single value
    QString rows;             // row labels, each item ended by "."
    QString cols;             // a single column number, or items ended by ";"
    bool serverError = false; // a figure could not be read (message shown)
    bool overflow = false;    // a result did not fit the value type (message shown; value 0)
    QString failure;          // why the evaluation failed (for logs and the command line)

    // The list's values; empty for a single value.
    QStringList listItems() const;
};

class RuleEvaluator
{
public:
    RuleEvaluator(FigureSource& source, ui::Prompter& prompter, const QLocale& locale = QLocale());

    // The code of the rule in hand, named by the message "Ошибка в условии: ".
    void setRuleCode(const QString& kod) { m_kod = kod; }
    const QString& ruleCode() const { return m_kod; }

    // One side. Same as evaluateSide with its outputs gathered.
    SideResult evaluate(const QString& expression, const EvalScope& scope);

    // One side: mode is "year" or "kvartal"; period is ignored in mode "year". Returns false when
    // the evaluation did not run to its end (see SideStatus); the outputs then hold what had been
    // computed.
    // Formerly KontrolNew.
    bool evaluateSide(int idLpu, const QString& mode, const QString& expression, int year, int period,
                      FixedPoint& value, QString& list, QString& rows, QString& cols);

    // One cell reference form,table,row,column (see SideResult for the outputs). Throws
    // EvalFailure when a part is not a number.
    // Formerly fDataText.
    SideResult evaluateReference(const QString& reference, const EvalScope& scope);

    // Cuts the first bracket group out of expression: returns the text between the first "(" and
    // the first ")" after it and puts "vstavka" in place of "(group)". Nothing when expression
    // holds no "("; throws EvalFailure when no ")" follows it.
    static std::optional<QString> fSkobki(QString& expression);

    // The length of the term at the start of text (the operator before it already removed): a
    // constant runs to its closing quote; a cell reference to the first "+", "-", "*", "/" or "."
    // after its third comma, or to the end of text when that character is "." or there is none.
    static int fZnak(const QString& text);

    // The placeholder that stands for an evaluated bracket group.
    static constexpr const char* Placeholder = "vstavka";

    // Tables of forms 62 and 621 whose row expressions follow the general column rule even when
    // their first column is 1.
    static bool keepsColumnsWhenFirstIsOne(int forma, int tabl);

    // The message of a side whose result does not fit the value type.
    static constexpr const char* OverflowMessage = "Переполнение при вычислении условия";

    // Parts of evaluateReference's work: one cell reference taken apart, one row of its expansion.
    struct Reference;
    struct ExpandedRow;

private:
    QChar separator() const;
    void reportServerError(SideResult& result);
    // Value-list arithmetic of evaluate().
    void applyToEachItem(QChar op, QStringList& items, FixedPoint value, QChar sep);
    FixedPoint combineItems(QChar op, QStringList& items, const QStringList& other, QChar sep);
    // Steps of evaluateReference.
    static Reference parseReference(const QString& reference);
    bool readRow(const Reference& ref, const EvalScope& scope, int nstr, SideResult& r, FigureRow& row);
    SideResult readSingleRow(const Reference& ref, const EvalScope& scope);
    bool expandRows(const Reference& ref, const EvalScope& scope, SideResult& r, QList<ExpandedRow>& rows);
    void sumRowsOfColumn(const Reference& ref, const EvalScope& scope, const QList<ExpandedRow>& rows,
                         SideResult& r);
    void combineColumnList(const Reference& ref, const EvalScope& scope, const QList<ExpandedRow>& rows,
                           SideResult& r);

    FigureSource& m_source;
    ui::Prompter& m_prompter;
    QLocale m_locale;
    QChar m_separator; // the locale's decimal separator, asked once
    QString m_kod;
};

// A part of a side that cannot be evaluated; ends the evaluation of that side.
// Why a side cannot be read to its end, in words for the person who wrote the rule.
class EvalFailure : public std::runtime_error
{
public:
    explicit EvalFailure(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// A sum, difference or product that does not fit the value type; ends the side as a failure.
class EvalOverflow : public EvalFailure
{
public:
    EvalOverflow() : EvalFailure(RuleEvaluator::OverflowMessage) {}
};

} // namespace control
