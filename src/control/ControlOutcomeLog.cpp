/*
 * Counts reported failures per form during a control run and writes them to control_outcome at the
 * end. The constructor decides once whether the run is kept and seeds a zero count for each rule's
 * key, and failed() raises that count. store() maps quarterly table keys to forms and upserts one
 * row per form in its own write transaction. Each row is stamped with the server time noted at the
 * start.
 */
#include "control/ControlOutcomeLog.h"

#include "control/ControlRunner.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace control {

namespace {

// Every quarterly run is kept, but annual runs only for the in-form rules of the selected form or
// of every form.
bool keptKind(const ControlRequest& request)
{
    if (request.mode == ReportMode::Kvartal)
        return true;
    return request.kind == ControlKind::InForm || request.kind == ControlKind::InFormAllForms;
}

// Checks the system catalogue for the table, so that a database without it is left untouched.
bool hasOutcomeTable(db::Transaction& tr)
{
    db::Statement st(tr, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = :n"));
    st.set(QStringLiteral("n"), QStringLiteral("CONTROL_OUTCOME"));
    return st.scalar().toInt() > 0;
}

} // namespace

ControlOutcomeLog::ControlOutcomeLog(db::Transaction& transaction, const ControlRequest& request, int idLpu,
                                     const QList<SelectedRule>& rules)
    : m_tr(transaction), m_quarterly(request.mode == ReportMode::Kvartal), m_year(request.year),
      m_period(request.mode == ReportMode::Kvartal ? request.period : 0), m_idLpu(idLpu)
{
    // If any of these checks fails, m_kept stays false and both failed() and store() do nothing.
    if (!keptKind(request) || rules.isEmpty() || !hasOutcomeTable(m_tr))
        return;
    m_kept = true;
    m_startedAt = db::Statement(m_tr, QStringLiteral("select current_timestamp from rdb$database"))
                      .scalar()
                      .toDateTime();
    // Seeding every key with 0 makes store() write a row for each checked form even when all its
    // rules held. A rule without a key (quarterly idTabl 0, or an unusable kod) is never counted.
    for (const SelectedRule& rule : rules)
        if (const auto key = keyOf(rule))
            m_failures.insert(*key, 0);
}

std::optional<int> ControlOutcomeLog::formOfRule(const QString& kod)
{
    // The kod needs at least seven characters and a leading "1"; characters 1 to 3 give the form.
    // So "1030001" gives 30, while "2030001" gives nothing.
    if (kod.size() < 7 || !kod.startsWith(QLatin1Char('1')))
        return std::nullopt;
    bool ok = false;
    const int forma = kod.mid(1, 3).toInt(&ok);
    return ok ? std::optional<int>(forma) : std::nullopt;
}

std::optional<int> ControlOutcomeLog::keyOf(const SelectedRule& rule) const
{
    if (m_quarterly)
        return rule.idTabl > 0 ? std::optional<int>(rule.idTabl) : std::nullopt;
    return formOfRule(rule.rule.kod);
}

void ControlOutcomeLog::failed(const SelectedRule& rule)
{
    if (!m_kept)
        return;
    if (const auto key = keyOf(rule))
        ++m_failures[*key];
}

void ControlOutcomeLog::store()
{
    if (!m_kept || m_failures.isEmpty())
        return;
    try {
        db::Transaction writer(m_tr.database(), db::Transaction::writeParameters());
        QHash<int, int> byForm = m_failures;
        // Tables of one form add up: tables with 2 and 1 failures in form 30 give a single row
        // with 3. A table key with no forma row is dropped.
        if (m_quarterly) {
            byForm.clear();
            db::Statement form(writer, QStringLiteral("select forma from tables_kvartal where id_tabl = :t"));
            for (auto it = m_failures.cbegin(); it != m_failures.cend(); ++it) {
                form.set(QStringLiteral("t"), it.key());
                const db::Value forma = form.scalar();
                if (!forma.isNull())
                    byForm[forma.toInt()] += it.value();
            }
        }
        // The matching clause overwrites any earlier row with the same kind, year, quarter,
        // institution and form, so only the latest run per form remains.
        db::Statement st(
            writer,
            QStringLiteral("update or insert into control_outcome (kind, yeary, kvartal, id_lpu, forma, "
                           "failures, checked_at) values (:kind, :y, :q, :l, :f, :n, :t) "
                           "matching (kind, yeary, kvartal, id_lpu, forma)"));
        for (auto it = byForm.cbegin(); it != byForm.cend(); ++it) {
            st.set(QStringLiteral("kind"), m_quarterly ? 1 : 0);
            st.set(QStringLiteral("y"), m_year);
            st.set(QStringLiteral("q"), m_period);
            st.set(QStringLiteral("l"), m_idLpu);
            st.set(QStringLiteral("f"), it.key());
            st.set(QStringLiteral("n"), it.value());
            st.set(QStringLiteral("t"), m_startedAt);
            st.execute();
        }
        writer.commit();
    } catch (const db::Error&) {
        // Another workstation recording the same form at this moment: its outcome stands.
    }
}

} // namespace control
