// The run of the form-47 computation over the tables of the tab.
#include "form47/Form47Swod.h"

#include "db/Error.h"
#include "form47/Form47Computation.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace form47 {

namespace {

const QString kCaption = QStringLiteral("Сообщение");

// Shows the cells of a table that could not be computed.
void reportFailures(ui::Prompter& prompter, const TableComputation& r)
{
    QStringList lines;
    for (const CellFailure& f : r.failures)
        lines << f.text();
    prompter.message(QStringLiteral("Таблица %1 не рассчитана, её данные не сохранены:\n").arg(r.tabl) +
                         lines.join(QLatin1Char('\n')),
                     kCaption, ui::MessageKind::Warning);
}

// Joins the table numbers with ", ", so {300, 1700} gives "300, 1700" and an empty list gives an
// empty string.
QString numbers(const QList<int>& tables)
{
    QStringList names;
    for (int t : tables)
        names << QString::number(t);
    return names.join(QStringLiteral(", "));
}

// What a run stored and what it did not.
struct RunOutcome
{
    QList<int> stored;
    QList<int> failed;      // cells that cannot be computed: not stored
    // Zero marks a run that was not stopped, because computeListedTables tests this value as a
    // truth value.
    int broken = 0;         // the table whose storing the database refused; the run stopped there
    QString error;          // the database's reason
    // Filled from the tables that follow the broken one in the list passed to computeListedTables.
    QList<int> notComputed; // after the broken table

    QString storedText() const
    {
        return stored.isEmpty() ? QStringLiteral("Ни одна таблица не сохранена.")
                                : QStringLiteral("Сохранены таблицы: ") + numbers(stored);
    }
    // The first line depends on whether anything was stored. The database's reason follows, then
    // the stored, failed and not-computed lists, each only when it is non-empty.
    QString brokenText() const
    {
        QStringList lines;
        if (stored.isEmpty())
            lines << QStringLiteral("Сбой при проведении рассчета. Изменения не сохранены.");
        else
            lines << QStringLiteral("Сбой при проведении рассчета. Изменения таблицы %1 не сохранены.")
                         .arg(broken);
        lines << QStringLiteral("Таблица %1: %2").arg(broken).arg(error);
        if (!stored.isEmpty())
            lines << storedText();
        if (!failed.isEmpty())
            lines << QStringLiteral("Не сохранены из-за ошибок в условиях: ") + numbers(failed);
        if (!notComputed.isEmpty())
            lines << QStringLiteral("Не рассчитаны: ") + numbers(notComputed);
        return lines.join(QLatin1Char('\n'));
    }
    QString failedText() const
    {
        return QStringLiteral("Операция завершена с ошибками. Не сохранены таблицы: ") + numbers(failed) +
               QStringLiteral(". ") + storedText();
    }
};

} // namespace

Form47Swod::Form47Swod(db::Database& database, ui::Prompter& prompter, ui::Progress& progress)
    : m_database(database), m_prompter(prompter), m_progress(progress)
{
}

// Returns false when the person cancels, when the database refuses a store, or when any table had
// failures. A table declined at the 300/1700 question is in no list, so declining it can still end
// in success.
bool Form47Swod::computeListedTables(int year, int variant, const QList<int>& tables)
{
    m_prompter.message(QStringLiteral(
        "Внимание! Необходимо минимум два \"прохода\" для пересчета свода! Во втором \"проходе\" "
        "пересчитываются "
        "условия, ссылающиеся на 47 форму, которая расчитывается только при первом \"проходе\""));
    // A refusal returns before the progress bar is touched or anything is computed.
    if (m_prompter.question(QStringLiteral("Пересчитать свод Обл.-подчинение/Обл.-территория?"), kCaption,
                            ui::Buttons::OkCancel, ui::Answer::Ok) != ui::Answer::Ok)
        return false;
    // One computation serves all tables of the run, with the categories given through
    // setCategories before the call.
    Form47Computation computation(m_database, m_prompter);
    computation.setCategories(m_categories);
    RunOutcome outcome;
    // The range is the table count and the position is i + 1, so the bar is full while the last
    // table is computed.
    m_progress.setRange(0, int(tables.size()));
    // The index is declared outside the loop so the catch knows which table was in hand when the
    // error came.
    int i = 0;
    try {
        for (; i < tables.size(); ++i) {
            const int tabl = tables[i];
            m_progress.setMemo(QStringLiteral("   Рассчет таблицы: ") + QString::number(tabl));
            m_progress.setPosition(i + 1);
            // Only these two tables ask first; a refusal skips the table through continue.
            if (tabl == 300 || tabl == 1700) {
                const QString question = QStringLiteral("Пересчитать табл.%1 (из-за большого кол-ва запросов "
                                                        "таблица рассчитывается ~9 мин)?")
                                             .arg(tabl);
                if (m_prompter.question(question, kCaption, ui::Buttons::OkCancel, ui::Answer::Ok) !=
                    ui::Answer::Ok)
                    continue;
            }
            // Whether the table was stored and whether it has failures are checked separately. A
            // table with failures is reported at once and again in the final message.
            const TableComputation r = computation.computeTable(year, variant, tabl);
            if (r.stored)
                outcome.stored << tabl;
            if (!r.failures.isEmpty()) {
                reportFailures(m_prompter, r);
                outcome.failed << tabl;
            }
        }
    } catch (const db::Error& e) {
        // Each table is stored in its own transaction: the one in hand was rolled back, those
        // before it stay stored, those after it were not computed.
        outcome.broken = tables[i];
        outcome.error = e.message();
        // For tables {100, 200, 300} failing at index 1, notComputed is {300}; when the last table
        // fails it is empty.
        outcome.notComputed = tables.mid(i + 1);
    }
    // The progress bar is reset on every path that got this far, before any final message.
    m_progress.setPosition(0);
    m_progress.setMemo(QString());
    // A broken run takes priority: its message already includes the tables with failures, so
    // failedText is not shown as well.
    if (outcome.broken) {
        m_prompter.message(outcome.brokenText(), kCaption, ui::MessageKind::Error);
        return false;
    }
    if (!outcome.failed.isEmpty()) {
        m_prompter.message(outcome.failedText(), kCaption, ui::MessageKind::Warning);
        return false;
    }
    m_prompter.message(QStringLiteral("Операция успешно завершена"));
    return true;
}

} // namespace form47
