/*
 * Reads the figure-change journal table data_history and removes old entries from it. selectSql
 * builds one statement whose optional predicates follow the filter's optional fields, and
 * readChanges binds exactly those placeholders under the same conditions, so the two must be
 * changed together. Each journal row carries a bitmask of changed columns plus 25 old/new pairs,
 * and readChanges expands one row into one FigureChange per set bit. countEntriesBefore and
 * purgeBefore share the same midnight cutoff, while jobLabel and figureText turn stored codes and
 * decimals into display text.
 */
#include "history/FigureHistory.h"

#include "db/ChangeContext.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace history {

namespace {

// Number of old_k/new_k pairs per journal row; both the select list and the bit scan in
// readChanges depend on it, so it fixes the layout of the result columns.
constexpr int kColumns = 25;

QString selectSql(const HistoryFilter& f)
{
    // Appends ", h.old_1, h.new_1, …, h.old_25, h.new_25" after the 14 fixed columns, so old_k
    // lands at result index 14 + 2(k-1) and new_k right after it.
    QString columns;
    for (int k = 1; k <= kColumns; ++k)
        columns += QStringLiteral(", h.old_%1, h.new_%1").arg(k);
    QString sql =
        QStringLiteral("select h.id, h.changed_at, h.kind, h.yeary, h.kvartal, h.id_lpu, h.id_tabl, "
                       "h.nstr, h.job, h.login, h.engine_user, h.workstation, h.client_program, "
                       "h.changed") +
        columns +
        QStringLiteral(" from data_history h where h.id_tabl = :t and h.yeary = :y and "
                       "h.id_lpu = :l and h.kind = :kind");
    // Each placeholder added here (:q, :nstr, :bit, :since) is bound in readChanges under the very
    // same condition; adding a clause means adding its binding there.
    if (f.quarter)
        sql += QStringLiteral(" and h.kvartal = :q");
    if (f.nstr)
        sql += QStringLiteral(" and h.nstr = :nstr");
    // bin_and keeps only rows whose changed mask has the column's bit set.
    if (f.column)
        sql += QStringLiteral(" and bin_and(h.changed, :bit) <> 0");
    if (f.since)
        sql += QStringLiteral(" and h.changed_at >= :since");
    // Newest first; entries with the same changed_at fall back to id descending so their order is
    // fixed.
    return sql + QStringLiteral(" order by h.changed_at desc, h.id desc");
}

// A null journal value becomes nullopt: the figure was not stored before, or is no longer stored
// after.
std::optional<db::Decimal> decimalOf(const db::Value& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDecimal();
}

} // namespace

QList<FigureChange> readChanges(db::Transaction& tr, const HistoryFilter& f)
{
    db::Statement st(tr, selectSql(f));
    st.set(QStringLiteral("t"), f.idTabl);
    st.set(QStringLiteral("y"), f.year);
    st.set(QStringLiteral("l"), f.idLpu);
    // The enum's values 1 and 2 are what the kind column holds.
    st.set(QStringLiteral("kind"), int(f.figures));
    if (f.quarter)
        st.set(QStringLiteral("q"), *f.quarter);
    if (f.nstr)
        st.set(QStringLiteral("nstr"), *f.nstr);
    // Column k maps to bit k-1: column 2 binds 2, column 25 binds 1 << 24. A column outside 1..25
    // binds 0, so bin_and gives 0 and no row matches.
    if (f.column)
        st.set(QStringLiteral("bit"), *f.column >= 1 && *f.column <= kColumns ? 1 << (*f.column - 1) : 0);
    if (f.since)
        st.set(QStringLiteral("since"), *f.since);
    st.execute();
    QList<FigureChange> changes;
    // Result index of old_1: the 14 fixed columns occupy indexes 0 to 13.
    constexpr int firstFigure = 14;
    while (st.next()) {
        FigureChange base;
        base.entry = st.value(0).toInt64();
        base.changedAt = st.value(1).toDateTime();
        // Any kind other than 2 is read as Annual.
        base.figures = st.value(2).toInt() == 2 ? Figures::Quarterly : Figures::Annual;
        base.year = st.value(3).toInt();
        // A null kvartal leaves quarter empty, as for annual figures.
        if (!st.value(4).isNull())
            base.quarter = st.value(4).toInt();
        base.idLpu = st.value(5).toInt();
        base.idTabl = st.value(6).toInt();
        base.nstr = st.value(7).toInt();
        base.job = st.value(8).toString().trimmed();
        base.login = st.value(9).toString().trimmed();
        base.engineUser = st.value(10).toString().trimmed();
        base.workstation = st.value(11).toString().trimmed();
        base.program = st.value(12).toString().trimmed();
        const qint64 changed = st.value(13).toInt64();
        for (int k = 1; k <= kColumns; ++k) {
            // Skips columns whose bit is clear and, under a column filter, every other column.
            // Example: changed = 5 (bits 0 and 2) yields columns 1 and 3, two changes sharing the
            // entry and who/when fields.
            if (!(changed & (qint64(1) << (k - 1))) || (f.column && *f.column != k))
                continue;
            FigureChange c = base;
            c.column = k;
            // For column 3 the old value is at 14 + 4 = 18 and the new one at 19.
            c.oldValue = decimalOf(st.value(firstFigure + 2 * (k - 1)));
            c.newValue = decimalOf(st.value(firstFigure + 2 * (k - 1) + 1));
            changes.append(c);
        }
    }
    return changes;
}

qint64 countEntriesBefore(db::Transaction& tr, const QDate& before)
{
    db::Statement st(tr, QStringLiteral("select count(*) from data_history where changed_at < :d"));
    // The cutoff is the start of that day, so entries written on `before` itself are neither
    // counted nor removed.
    st.set(QStringLiteral("d"), QDateTime(before, QTime(0, 0)));
    return st.scalar().toInt64();
}

qint64 purgeBefore(db::Transaction& tr, const QDate& before)
{
    // Uses the same predicate and cutoff as countEntriesBefore.
    db::Statement st(tr, QStringLiteral("delete from data_history where changed_at < :d"));
    st.set(QStringLiteral("d"), QDateTime(before, QTime(0, 0)));
    st.execute();
    return st.rowsAffected();
}

// Compares with the db::job constants; any other code is returned unchanged.
QString jobLabel(const QString& job)
{
    if (job == db::job::save)
        return QStringLiteral("Сохранение");
    if (job == db::job::load)
        return QStringLiteral("Загрузка");
    if (job == db::job::recalculation)
        return QStringLiteral("Пересчёт свода");
    if (job == db::job::form47)
        return QStringLiteral("Форма 47");
    if (job == db::job::deletion)
        return QStringLiteral("Удаление");
    if (job == db::job::other)
        return QStringLiteral("Прочее");
    return job;
}

QString figureText(const std::optional<db::Decimal>& value, QChar decimalSeparator)
{
    if (!value)
        return QStringLiteral("—");
    QString text = value->toString();
    // Zeros are trimmed only after a decimal point, so "100" keeps its zeros. Example: "12.500"
    // becomes "12.5", then "12,5" with ','; "3.000" becomes "3." and then "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

} // namespace history
