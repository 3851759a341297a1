// The recalculation operations: checks first, then sost_swod per form in its own transaction.
#include "consolidation/SwodRecalculation.h"

#include "db/ChangeContext.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace consolidation {

namespace {

// The title of every message the recalculation operations show.
const QString kCaption = QStringLiteral("Пересчёт сводов");

// A stored figure is NUMERIC(18,4): at most this much either way.
constexpr double kLargestFigure = 99999999999999.9999;
// The number of data columns in data_obl. The SQL built by eachColumn and the loop in
// sumBeyondFigure both use it, so the result columns after tabl, id_tabl and nstr are exactly the
// 25 sums.
constexpr int kDataColumns = 25;

// "<prefix>data_1<suffix><separator>...<prefix>data_25<suffix>"
QString eachColumn(const QString& prefix, const QString& suffix, const QString& separator)
{
    // Example: eachColumn("abs(d.", ") > X", " or ") gives "abs(d.data_1) > X or ... or
    // abs(d.data_25) > X". Empty prefix and suffix with ", " give "data_1, data_2, ..., data_25".
    QStringList parts;
    for (int k = 1; k <= kDataColumns; ++k)
        parts << prefix + QStringLiteral("data_%1").arg(k) + suffix;
    return parts.join(separator);
}

// The column number shown for data_k of a table: the k-th of its catalogue columns, else k.
int columnNumber(db::Transaction& tr, int idTabl, int k)
{
    // Runs the catalogue query on each call. Columns with ncol 0 are left out, and the rest are
    // ordered by rang, then ncol. Example: rows with ncol 3, 4, 5 give 4 for k = 2, while k = 5
    // falls past the rows and returns 5.
    db::Statement st(tr, QStringLiteral("select ncol from grafs where id_tabl = :k and ncol <> 0 "
                                        "order by rang, ncol"));
    st.set(QStringLiteral("k"), idTabl);
    st.execute();
    // Counts rows from 1, so the k-th catalogue row stands for data_k. Reading stops as soon as
    // that row is reached.
    for (int i = 1; st.next(); ++i)
        if (i == k)
            return st.value(0).toInt();
    // The table has fewer than k numbered catalogue columns, or none, so the data column's own
    // number is shown.
    return k;
}

// Looks through rows of (tabl, id_tabl, nstr, 25 sums) for the first sum beyond a stored figure:
// the message naming it.
std::optional<QString> sumBeyondFigure(db::Transaction& tr, db::Statement& rows, int consolidationKey,
                                       int forma)
{
    // Scans the rows in the statement's order and each row's columns from 1 to 25. The first cell
    // found beyond the limit is the one reported.
    while (rows.next())
        for (int k = 1; k <= kDataColumns; ++k) {
            // Column 2 + k because columns 0 to 2 are tabl, id_tabl and nstr, so data_1 sits at
            // index 3.
            const double v = rows.value(2 + k).toDouble();
            // Written as !(abs <= limit) rather than abs > limit, so a NaN, which fails every
            // comparison, also counts as beyond the limit.
            if (!(std::abs(v) <= kLargestFigure))
                return QStringLiteral("Свод %1, форма %2, таблица %3, строка %4, графа %5: сумма %6 "
                                      "не помещается в базу данных. Данные свода по форме не изменены.")
                    .arg(consolidationKey)
                    .arg(forma)
                    .arg(rows.value(0).toInt())
                    .arg(rows.value(2).toInt())
                    .arg(columnNumber(tr, rows.value(1).toInt(), k))
                    .arg(QString::number(v, 'f', 0));
        }
    // Either no row came back or every value fits, so there is nothing to report.
    return std::nullopt;
}

// After the sums: the consolidation's rows of the form with a figure beyond NUMERIC(18,4) (the
// server keeps up to 64 bits without complaint).
void checkStoredSums(db::Transaction& tr, int year, int forma, int consolidationKey)
{
    // Reads the consolidation's own stored rows, where id_lpu is the consolidation key itself. The
    // server already filters on the same limit, and the client recheck in sumBeyondFigure picks
    // the first row and column to name.
    db::Statement st(tr, QStringLiteral("select t.tabl, d.id_tabl, d.nstr, ") +
                             eachColumn({}, {}, QStringLiteral(", ")) +
                             QStringLiteral(" from data_obl d join tables t on t.id_tabl = d.id_tabl "
                                            "where d.yeary = :y and d.id_lpu = :s and t.forma = :f and (") +
                             eachColumn(QStringLiteral("abs(d."), QStringLiteral(") > 99999999999999.9999"),
                                        QStringLiteral(" or ")) +
                             QStringLiteral(") order by t.tabl, d.nstr"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("s"), consolidationKey);
    st.execute();
    // Any offending row becomes a db::Error carrying the message. When no row is found, the check
    // passes silently.
    if (const std::optional<QString> beyond = sumBeyondFigure(tr, st, consolidationKey, forma))
        throw db::Error(*beyond);
}

// After the server failed: the members' sums recomputed as real numbers, in case one of them went past
// 64 bits. The message naming it; nothing when there is none (or it cannot be told).
std::optional<QString> overflowingSum(db::Database& database, int year, int forma, int consolidationKey)
{
    // Uses its own read transaction because the caller's write transaction has already been rolled
    // back.
    try {
        db::Transaction tr(database, db::Transaction::readParameters());
        // Sums each table row over the members: institutions above 1000 that are open in the year
        // and whose swod contains the token. The casts to double precision keep the sum itself
        // from overflowing, and the having clause keeps only the sums beyond a stored figure.
        db::Statement st(
            tr, QStringLiteral("select t.tabl, t.id_tabl, d.nstr, ") +
                    eachColumn(QStringLiteral("sum(cast(d."), QStringLiteral(" as double precision))"),
                               QStringLiteral(", ")) +
                    QStringLiteral(" from lpu l join data_obl d on d.yeary = :y and d.id_lpu = l.id_lpu "
                                   "join tables t on t.id_tabl = d.id_tabl "
                                   "where l.id_lpu > 1000 and l.swod containing :s and t.forma = :f and ") +
                    openInYearCondition() + QStringLiteral(" group by t.tabl, t.id_tabl, d.nstr having ") +
                    eachColumn(QStringLiteral("abs(sum(cast(d."),
                               QStringLiteral(" as double precision))) > 99999999999999.9999"),
                               QStringLiteral(" or ")) +
                    QStringLiteral(" order by t.tabl, d.nstr"));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("f"), forma);
        // Binds the token, not the key: with key 5, ":5:" matches a swod ":3:5:" but not ":15:",
        // because the colons bound the key.
        st.set(QStringLiteral("s"), swodToken(consolidationKey));
        st.execute();
        // The catalogue lookups of sumBeyondFigure run inside this transaction, before it goes out
        // of scope.
        return sumBeyondFigure(tr, st, consolidationKey, forma);
    } catch (const db::Error&) {
        // The diagnosis failed too. The caller then rethrows the server's original error.
        return std::nullopt;
    }
}

} // namespace

// Runs sost_swod in a write transaction marked with the recalculation job. It commits only after
// the stored sums pass checkStoredSums.
int recalculateForm(db::Database& database, int year, int forma, int consolidationKey)
{
    db::Transaction tr(database, db::Transaction::writeParameters());
    tr.setJob(db::job::recalculation);
    db::Statement st(tr, QStringLiteral("execute procedure sost_swod(:y, :f, :s, 1)"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("s"), consolidationKey);
    int rows = 0;
    try {
        st.execute();
        // The procedure's first output value is taken as the number of rows written. If no output
        // row comes back, the result is 0.
        rows = st.next() ? st.value(0).toInt() : 0;
    } catch (const db::Error&) {
        // Discards everything the failed run wrote before the diagnosis opens a transaction of its
        // own.
        tr.rollback();
        // A member sum past the limit explains the failure, so its message replaces the server's.
        // Otherwise the server's error is rethrown unchanged.
        if (const std::optional<QString> overflow = overflowingSum(database, year, forma, consolidationKey))
            throw db::Error(*overflow);
        throw;
    }
    checkStoredSums(tr, year, forma, consolidationKey); // throws: the transaction is rolled back
    tr.commit();
    return rows;
}

// Uses the same member condition as overflowingSum: id_lpu above 1000, a swod containing the
// token, and open in the year. A count of 0 makes checkArguments refuse to run.
int countMembers(db::Database& database, int consolidationKey, int year)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select count(*) from lpu l "
                                        "where l.id_lpu>1000 and l.swod containing :s and ") +
                             openInYearCondition());
    st.set(QStringLiteral("s"), swodToken(consolidationKey));
    st.set(QStringLiteral("y"), year);
    return st.scalar().toInt();
}

// Holds references only, so the database, prompter and progress must outlive the object. The
// dialog builds one for each click.
SwodRecalculation::SwodRecalculation(db::Database& database, ui::Prompter& prompter, ui::Progress& progress)
    : m_database(database), m_prompter(prompter), m_progress(progress)
{
}

// Example: " 2023 " gives 2023, while "202", "20 3" or "2023a" give nullopt. Surrounding spaces
// are trimmed before matching.
std::optional<int> SwodRecalculation::parseYear(const QString& text)
{
    // Static, so the expression is compiled once and shared by every call.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    const QString trimmed = text.trimmed();
    if (!fourDigits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

// Example: "exception N\n-E_SWOD_X\n-Text\n-At procedure ..." gives "Text". The lines are trimmed
// and stripped of one leading dash, and the line after the first E_SWOD_ line, matched in any
// case, is returned.
QString SwodRecalculation::errorText(const db::Error& error)
{
    // A user exception arrives as "exception N", "-NAME", "-message", "-At procedure ...".
    QStringList lines = error.message().split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'-'))
            line.remove(0, 1);
    }
    // The bound i + 1 < size guarantees a following line. An E_SWOD_ name on the last line, or
    // none at all, falls through to the whole untouched message.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("E_SWOD_"), Qt::CaseInsensitive))
            return lines[i + 1];
    return error.message();
}

// Runs the checks in order: year, key, hand-kept, members. The member count is the only check that
// reads the database, so it runs last, and only with a valid year and a key in the range 1 to
// 1000.
bool SwodRecalculation::checkArguments(const std::optional<int>& year, const ListEntry& consolidation)
{
    if (!year) {
        m_prompter.message(QStringLiteral("Отчётный год должен состоять из четырёх цифр"), kCaption,
                           ui::MessageKind::Warning);
        return false;
    }
    // Key 0 is what ConsolidationDialog::chosen returns when nothing is selected.
    if (consolidation.key <= 0 || consolidation.key > 1000) {
        m_prompter.message(QStringLiteral("Не указан свод"), kCaption, ui::MessageKind::Warning);
        return false;
    }
    if (isHandKept(consolidation.key)) {
        m_prompter.message(QStringLiteral("Своды 47 и 48 заполняются вручную и не пересчитываются"), kCaption,
                           ui::MessageKind::Warning);
        return false;
    }
    // countMembers can throw db::Error. Both callers call this inside their try, so the error is
    // reported instead of escaping.
    if (countMembers(m_database, consolidation.key, *year) == 0) {
        m_prompter.message(QStringLiteral("В свод '%1' не входит ни одно действующее учреждение. "
                                          "Его данные не изменены.")
                               .arg(consolidation.name),
                           kCaption, ui::MessageKind::Warning);
        return false;
    }
    return true;
}

void SwodRecalculation::reportError(const db::Error& error)
{
    m_prompter.message(errorText(error), kCaption, ui::MessageKind::Error);
}

// Returns false on a warning or an error. The success message comes only after recalculateForm has
// committed, and its row count is not used.
bool SwodRecalculation::recalculate(const QString& yearText, const ListEntry& form,
                                    const ListEntry& consolidation)
{
    try {
        const std::optional<int> year = parseYear(yearText);
        if (!checkArguments(year, consolidation))
            return false;
        recalculateForm(m_database, *year, form.key, consolidation.key);
    } catch (const db::Error& e) {
        reportError(e);
        return false;
    }
    m_prompter.message(QStringLiteral("Свод пересчитан"), kCaption);
    return true;
}

// Asks the question before the year is parsed, so answering No returns without any check or
// message.
bool SwodRecalculation::recalculateAll(const QString& yearText, const QList<ListEntry>& forms,
                                       const ListEntry& consolidation)
{
    if (m_prompter.question(QStringLiteral("Операция может занять продолжительное время! Продолжить?"),
                            kCaption, ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes)
        return false;
    try {
        const std::optional<int> year = parseYear(yearText);
        if (!checkArguments(year, consolidation))
            return false;
        // The progress position counts committed forms: with 3 forms it goes 0, 1, 2, 3. An empty
        // list skips the loop but still ends with the success message.
        m_progress.setRange(0, int(forms.size()));
        m_progress.setPosition(0);
        for (int i = 0; i < forms.size(); ++i) {
            m_progress.setMemo(
                QStringLiteral("Пересчёт свода '%1': %2").arg(consolidation.name, forms[i].name));
            recalculateForm(m_database, *year, forms[i].key, consolidation.key);
            m_progress.setPosition(i + 1);
        }
    } catch (const db::Error& e) {
        // On failure the memo is cleared, but the position stays at the number of forms already
        // committed, which stay committed.
        m_progress.setMemo(QString());
        reportError(e);
        return false;
    }
    m_progress.setMemo(QString());
    // Only a full run resets the gauge to 0.
    m_progress.setPosition(0);
    m_prompter.message(QStringLiteral("Свод по всем формам пересчитан"), kCaption);
    return true;
}

} // namespace consolidation
