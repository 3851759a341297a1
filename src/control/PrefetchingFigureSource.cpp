/*
 * Answers the figure-source calls from the database, keeping what it reads. `table` finds the
 * version in force of a table and its rows for a year and period. It asks the procedures
 * `control_table_version` and `control_table_rows`, but for annual reads in whole-institution mode
 * it loads every table of the year in one query through `readLayouts`. `figures` reads an
 * institution's stored rows, either all tables at once or one table per query. `readDataKvartal`
 * and `zamenaPoslNew` are built on these two. Database errors leave both calls as
 * `FigureSourceError`.
 */
#include "control/PrefetchingFigureSource.h"

#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"

#include <algorithm>
#include <tuple>

namespace control {

namespace {
constexpr int DataFields = 25;
}

PrefetchingFigureSource::PrefetchingFigureSource(db::Transaction& transaction) : m_transaction(transaction) {}

PrefetchingFigureSource::~PrefetchingFigureSource() = default;

void PrefetchingFigureSource::clear()
{
    m_tables.clear();
    m_figures.clear();
    m_institutions.clear();
    // `m_last` points into the cached figures, so it is reset together with them.
    m_last = {};
    m_expansions.clear();
}

PrefetchingFigureSource::Table& PrefetchingFigureSource::table(int yeary, int kvartal, int forma, int tabl)
{
    const auto key = std::make_tuple(yeary, kvartal, forma, tabl);
    const auto found = m_tables.find(key);
    if (found != m_tables.end())
        return found->second;
    // Once a year has been loaded, a key it did not cover falls through to the procedure path
    // below.
    if (m_wholeInstitution && kvartal == 0 && !m_layoutYears.contains(yeary)) {
        readLayouts(yeary);
        const auto read = m_tables.find(key);
        if (read != m_tables.end())
            return read->second;
        // No version of that table in force: as the procedure answers.
        return m_tables.emplace(key, Table{}).first->second;
    }
    Table t;
    // Each procedure is prepared on first use and then reused with new parameters.
    if (!m_version)
        m_version = std::make_unique<db::Procedure>(m_transaction, QStringLiteral("control_table_version"),
                                                    QStringList{"yeary", "kvartal", "forma", "tabl"});
    db::Procedure& version = *m_version;
    version.set(QStringLiteral("yeary"), yeary);
    version.set(QStringLiteral("kvartal"), kvartal);
    version.set(QStringLiteral("forma"), forma);
    version.set(QStringLiteral("tabl"), tabl);
    version.execute();
    ++m_statements;
    const db::Value idTabl = version.statement().value(0);
    const db::Value mincol = version.statement().value(1);
    if (!idTabl.isNull())
        t.idTabl = idTabl.toInt();
    // A version without a first column number reads from column 1.
    t.mincol = mincol.isNull() ? 1 : mincol.toInt();
    // Rows are asked for only when a version exists. Otherwise the table stays without a key or
    // rows.
    if (t.idTabl) {
        if (!m_rows)
            m_rows = std::make_unique<db::Procedure>(m_transaction, QStringLiteral("control_table_rows"),
                                                     QStringList{"kvartal", "id_tabl"});
        db::Procedure& rows = *m_rows;
        rows.set(QStringLiteral("kvartal"), kvartal);
        rows.set(QStringLiteral("id_tabl"), *t.idTabl);
        rows.open();
        ++m_statements;
        while (rows.next())
            t.rows.append({rows.statement().value(0).toInt(), rows.statement().value(1).toInt()});
        rows.close();
    }
    return m_tables.emplace(key, t).first->second;
}

void PrefetchingFigureSource::readLayouts(int yeary)
{
    m_layoutYears.insert(yeary);
    // The version in force of each table is the one control_table_version picks: the latest year
    // not after the year, then the greatest key.
    const QString inForce = QStringLiteral(
        "(select t.forma, t.tabl, t.id_tabl, row_number() over (partition by t.forma, t.tabl "
        "order by t.yeary desc, t.id_tabl desc) as rn from tables t where t.yeary <= :yeary) v");
    // For each table, the first data column is its smallest positive column number in `grafs`.
    // When there is none, it is 1.
    db::Statement versions(
        m_transaction, QStringLiteral("select v.forma, v.tabl, v.id_tabl, (select min(g.ncol) from grafs g "
                                      "where g.id_tabl = v.id_tabl and g.ncol > 0) from ") +
                           inForce + QStringLiteral(" where v.rn = 1"));
    versions.set(QStringLiteral("yeary"), yeary);
    versions.execute();
    ++m_statements;
    while (versions.next()) {
        // Result rows missing the form, table or key are skipped.
        if (versions.value(0).isNull() || versions.value(1).isNull() || versions.value(2).isNull())
            continue;
        Table t;
        t.idTabl = versions.value(2).toInt();
        t.mincol = versions.value(3).isNull() ? 1 : versions.value(3).toInt();
        t.rowsRead = false; // read when a row expression first needs them
        m_tables.insert_or_assign(
            std::make_tuple(yeary, 0, versions.value(0).toInt(), versions.value(1).toInt()), t);
    }
}

void PrefetchingFigureSource::readFigures(int yeary, int kvartal, int idLpu, std::optional<int> idTabl,
                                          std::map<int, StoredRows>& byTable)
{
    const bool annual = kvartal == 0;
    // Up to four statements are cached: annual or quarterly, each for one table or for all tables.
    std::unique_ptr<db::Statement>& cached = m_selects[annual ? 0 : 1][idTabl ? 0 : 1];
    if (!cached) {
        QString fields;
        for (int i = 1; i <= DataFields; ++i)
            fields += QStringLiteral(", d.data_%1").arg(i);
        const QString table = idTabl ? QStringLiteral(" and d.id_tabl = :id_tabl") : QString();
        cached = std::make_unique<db::Statement>(
            m_transaction,
            QStringLiteral("select d.id_tabl, d.nstr") + fields +
                (annual ? QStringLiteral(" from data_obl d where d.yeary = :yeary and d.id_lpu = :id_lpu")
                        : QStringLiteral(" from data_kvartal d where d.yeary = :yeary and d.kvartal = "
                                         ":kvartal and d.id_lpu = :id_lpu")) +
                table);
    }
    db::Statement& select = *cached;
    select.set(QStringLiteral("yeary"), yeary);
    if (!annual)
        select.set(QStringLiteral("kvartal"), kvartal);
    select.set(QStringLiteral("id_lpu"), idLpu);
    if (idTabl)
        select.set(QStringLiteral("id_tabl"), *idTabl);
    select.execute();
    ++m_statements;
    // Columns 0 and 1 hold the table key and the row number. `data_1` to `data_25` follow at
    // columns 2 to 26, and nulls are kept as nothing.
    while (select.next()) {
        QList<std::optional<double>> data;
        data.reserve(DataFields);
        for (int i = 0; i < DataFields; ++i) {
            const db::Value v = select.value(2 + i);
            data.append(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
        }
        byTable[select.value(0).toInt()].emplace(select.value(1).toInt(), std::move(data));
    }
}

const PrefetchingFigureSource::StoredRows& PrefetchingFigureSource::figures(int yeary, int kvartal, int idLpu,
                                                                            int forma, int tabl)
{
    const auto key = std::make_tuple(yeary, kvartal, idLpu, forma, tabl);
    const auto found = m_figures.find(key);
    if (found != m_figures.end())
        return found->second;
    const Table& t = table(yeary, kvartal, forma, tabl);
    StoredRows rows;
    if (t.idTabl) {
        // In whole-institution mode, one query reads every table of the institution for that year
        // and period. The result is kept per year, period and institution.
        if (m_wholeInstitution) {
            const auto institutionKey = std::make_tuple(yeary, kvartal, idLpu);
            auto institution = m_institutions.find(institutionKey);
            if (institution == m_institutions.end()) {
                std::map<int, StoredRows> byTable;
                readFigures(yeary, kvartal, idLpu, std::nullopt, byTable);
                institution = m_institutions.emplace(institutionKey, std::move(byTable)).first;
            }
            // Each table is asked for under one form and number: its rows move to that answer.
            const auto stored = institution->second.find(*t.idTabl);
            if (stored != institution->second.end()) {
                rows = std::move(stored->second);
                institution->second.erase(stored);
            }
        } else {
            // Filtering on one key leaves at most one table in `byTable`.
            std::map<int, StoredRows> byTable;
            readFigures(yeary, kvartal, idLpu, *t.idTabl, byTable);
            if (!byTable.empty())
                rows = std::move(byTable.begin()->second);
        }
    }
    // An empty result is kept too, so a table with no stored rows is not read again.
    return m_figures.emplace(key, std::move(rows)).first->second;
}

FigureRow PrefetchingFigureSource::readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl,
                                                   int nstr)
{
    try {
        // A sum reads row after row of one table: the table of the last read is kept at hand.
        const auto key = std::make_tuple(yeary, kvartal, idLpu, forma, tabl);
        // The lookup is skipped while consecutive reads stay on one table. `m_last.rows` is null
        // at first and after `clear`.
        if (!m_last.rows || m_last.key != key) {
            const int mincol = table(yeary, kvartal, forma, tabl).mincol;
            m_last = {key, mincol, &figures(yeary, kvartal, idLpu, forma, tabl)};
        }
        // An unstored row comes back as 25 nulls, with the table's `mincol` still set, matching
        // the procedure's answer.
        static const QList<std::optional<double>> notStored(DataFields);
        FigureRow row;
        row.mincol = m_last.mincol;
        const auto found = m_last.rows->find(nstr);
        row.data = found != m_last.rows->end() ? found->second : notStored;
        return row;
    } catch (const db::Error& e) {
        throw FigureSourceError(e.message().toStdString());
    }
}

const QList<RowExpression::Row>& PrefetchingFigureSource::rowsOf(Table& t)
{
    if (t.rowsRead)
        return t.rows;
    // The rows come as one text of "nstr:rank;" items (one row fetched per table rather than one
    // per catalogue row); a table too long for that text is read row by row.
    if (!m_annualRows)
        m_annualRows = std::make_unique<db::Statement>(
            m_transaction, QStringLiteral("select cast(list(nstr || ':' || coalesce(rang, nstr), ';') as "
                                          "varchar(32000)) from stroki where id_tabl = :t"));
    QList<RowExpression::Row> rows;
    try {
        m_annualRows->set(QStringLiteral("t"), *t.idTabl);
        const QString items = m_annualRows->scalar().toString();
        ++m_statements;
        // Each item is split at its colon into the row number and the rank.
        for (const QStringView item : QStringView(items).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = item.indexOf(u':');
            rows.append({item.left(colon).toInt(), item.mid(colon + 1).toInt()});
        }
    } catch (const db::Error&) {
        rows.clear();
        db::Statement each(
            m_transaction,
            QStringLiteral("select nstr, coalesce(rang, nstr) from stroki where id_tabl = :t"));
        each.set(QStringLiteral("t"), *t.idTabl);
        each.execute();
        ++m_statements;
        while (each.next())
            rows.append({each.value(0).toInt(), each.value(1).toInt()});
    }
    // Ordered as control_table_rows gives them: by rank (the row number when none), then by row
    // number.
    std::sort(rows.begin(), rows.end(), [](const RowExpression::Row& a, const RowExpression::Row& b) {
        return std::tie(a.rang, a.nstr) < std::tie(b.rang, b.nstr);
    });
    // Sorting by rank and then by row number puts (7, rank 1), (3, rank 2), (5, rank 2) in that
    // order. The rows are then kept, so later expressions reuse them.
    t.rows = rows;
    t.rowsRead = true;
    return t.rows;
}

QString PrefetchingFigureSource::zamenaPoslNew(int yeary, int kvartal, int forma, int tabl,
                                               const QString& strStart)
{
    try {
        // Many rules of a table name the same rows: each expression is expanded once (a malformed
        // one throws every time, as it is not kept).
        auto key = std::make_tuple(yeary, kvartal, forma, tabl, strStart);
        const auto found = m_expansions.find(key);
        if (found != m_expansions.end())
            return found->second;
        // The expansion uses the rows of the version of the table in force, read only when first
        // needed.
        QString expanded = RowExpression::expand(strStart, rowsOf(table(yeary, kvartal, forma, tabl)));
        m_expansions.emplace(std::move(key), expanded);
        return expanded;
    } catch (const db::Error& e) {
        throw FigureSourceError(e.message().toStdString());
    }
}

} // namespace control
