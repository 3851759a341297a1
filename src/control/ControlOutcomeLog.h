// The outcome of a control run per institution and form, kept in control_outcome for the campaign
// status ("Сдача отчетов"). Only runs that check whole forms are kept: the in-form rules of one
// form or of every form of the list, and quarterly runs (every table of the institution); a run
// of one table, of inter-form or inter-year rules, or one stopped in the error-correction mode
// says nothing about a form as a whole. A form counts as checked when at least one of its rules
// ran. The record is written in a transaction of its own, so that a read-only run keeps it too; a
// database without the table, or a record that cannot be written, leaves the run as it was.
#pragma once

#include "control/RuleSelection.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>

namespace db {
class Transaction;
}

namespace control {

struct ControlRequest;

class ControlOutcomeLog
{
public:
    // Notes the server's time: figures changed after it make the outcome out of date.
    ControlOutcomeLog(db::Transaction& transaction, const ControlRequest& request, int idLpu,
                      const QList<SelectedRule>& rules);

    // One reported failure of the rule.
    void failed(const SelectedRule& rule);
    // Writes the outcome of every checked form (0 failures for a form whose rules all held).
    void store();

    // The form an in-form rule key "1fffFFF…" belongs to.
    static std::optional<int> formOfRule(const QString& kod);

private:
    // Annual: the form of the rule's key; quarterly: the rule's table key, mapped to its form in store().
    std::optional<int> keyOf(const SelectedRule& rule) const;

    db::Transaction& m_tr;
    bool m_kept = false;
    bool m_quarterly = false;
    int m_year = 0;
    int m_period = 0;
    int m_idLpu = 0;
    QDateTime m_startedAt;
    QHash<int, int> m_failures; // form (or quarterly table) -> failures; every checked key present
};

} // namespace control
