/*
 * Tells which rows and columns a form's table has for a year and report mode. It finds the newest
 * table version whose year is not later than the requested one, then reads that version's row
 * numbers and its non-zero column numbers. Each result, including an absent table, is cached per
 * form and table for the object's lifetime.
 */
#include "control/DbTableCatalogue.h"

#include "db/Statement.h"

namespace control {

DbTableCatalogue::DbTableCatalogue(db::Transaction& transaction, int year, ReportMode mode)
    : m_transaction(transaction), m_year(year), m_mode(mode)
{
}

std::optional<CatalogueTable> DbTableCatalogue::table(int forma, int tabl)
{
    const QPair<int, int> key(forma, tabl);
    // A cached nullopt is returned as well, so an unknown table is queried only once.
    if (const auto found = m_tables.constFind(key); found != m_tables.constEnd())
        return *found;
    // The mode picks the annual tables or the _kvartal tables for all three queries.
    const bool annual = m_mode == ReportMode::Year;
    // The same version control_table_version picks for the figures.
    db::Statement version(
        m_transaction, QStringLiteral("select first 1 t.id_tabl from %1 t where t.forma = :f and t.tabl = :t "
                                      "and t.yeary <= :y order by t.yeary desc, t.id_tabl desc")
                           .arg(annual ? QStringLiteral("tables") : QStringLiteral("tables_kvartal")));
    version.set(QStringLiteral("f"), forma);
    version.set(QStringLiteral("t"), tabl);
    version.set(QStringLiteral("y"), m_year);
    // Versions are ordered by year, newest first, then by the highest id_tabl within that year:
    // with versions for years 5 and 9, year 7 picks the one for year 5.
    const db::Value id = version.scalar();
    std::optional<CatalogueTable> out;
    // When no version exists, out stays empty, and that empty result is cached too.
    if (!id.isNull()) {
        out.emplace();
        db::Statement rows(m_transaction,
                           QStringLiteral("select nstr from %1 where id_tabl = :k")
                               .arg(annual ? QStringLiteral("stroki") : QStringLiteral("stroki_kvartal")));
        rows.set(QStringLiteral("k"), id);
        rows.execute();
        // The row query has no order by, so rows arrive in whatever order the server returns them.
        while (rows.next())
            out->rows << rows.value(0).toInt();
        db::Statement columns(m_transaction,
                              QStringLiteral("select ncol from %1 where id_tabl = :k and ncol <> 0")
                                  .arg(annual ? QStringLiteral("grafs") : QStringLiteral("grafs_kvartal")));
        columns.set(QStringLiteral("k"), id);
        columns.execute();
        // Column 0 is excluded by the query, so only numbered columns are listed.
        while (columns.next())
            out->columns << columns.value(0).toInt();
    }
    m_tables.insert(key, out);
    return out;
}

} // namespace control
