// Reading the rule set of a control run: the rules of table uslov that each annual kind checks, or
// the quarterly rules of every quarterly table holding figures of the institution and year. Values
// travel as parameters; the sets are read in code order. Sheet formulas (tip 911) are never control
// rules, so no in-form kind reads them.
//
//   kind 0  in-form rules of the form (code 1FFFFFF...) of catalogue year Y;
//   kind 1  in-form rules of year Y whose left or right side mentions ",T," (the selected table);
//   kind 2  inter-form rules (code 3...) of the reporting year;
//   kind 3  inter-year rules (code 4...) of the reporting year;
//   kind 5  in-form rules of every listed form, each of its own catalogue year;
//   kind 7  inter-form rules of the reporting year whose left or right form is the selected one;
//   kind 8  staff-to-visits rules (code 2...) of year Y whose left or right form is form 30.
#pragma once

#include "control/ControlKind.h"
#include "control/RuleChecker.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}
namespace ui {
class Progress;
}

namespace control {

struct SelectedRule
{
    ControlRule rule;
    int idTabl = 0; // the quarterly table of a quarterly rule
};

struct AnnualSelection
{
    ControlKind kind = ControlKind::InForm;
    int year = 0;       // reporting year
    int layoutYear = 0; // catalogue year in force for the form (0: looked up)
    QString form;       // form short name
    QString table;      // the table selector's text
    QList<int> forms;   // form numbers of the form list (kind 5)
};

class RuleSelection
{
public:
    explicit RuleSelection(db::Transaction& transaction);

    // Throws db::Error.
    QList<SelectedRule> annual(const AnnualSelection& selection, ui::Progress* progress = nullptr);
    QList<SelectedRule> quarterly(int idLpu, int year);

    // The form number of a form short name ("select forma from tables where name_short=..."); nothing
    // when the catalogue does not know it.
    std::optional<int> formNumber(const QString& nameShort);
    // The catalogue year of form forma in force for the reporting year (the year of its latest table
    // key not after that year); nothing when there is none.
    std::optional<int> formYear(int forma, int year);
    // Every form number of the catalogue up to the year, in order.
    QList<int> formsUpTo(int year);
    // The forms the annual form selector lists for an institution or consolidation in the year:
    // those its form text names (every form in force when it has none), in order.
    QList<int> formsOfInstitution(int idLpu, int year);

    // "030" for 30.
    static QString paddedForm(int forma);
    // The table selector's text with every "+" removed, trimmed.
    static QString tableText(const QString& selectorText);

private:
    QList<SelectedRule> readAnnual(const QString& sql, const QList<QPair<QString, QVariant>>& params);
    // Kind 5: the rules of every listed form (each under the catalogue year in force for it).
    QList<SelectedRule> allForms(const AnnualSelection& s, ui::Progress* progress);
    // formYear of every form at once: form number -> catalogue year.
    QHash<int, int> formYears(int year);

    db::Transaction& m_tr;
};

} // namespace control
