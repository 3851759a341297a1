/*
 * Reads one table's stored rows with a single prepared select, reused by every read with fresh
 * year, institution and table bindings. The select asks for at most 25 data columns, and each row
 * is padded with nulls up to the requested field count.
 */
#include "annual/StoredFigures.h"

#include "db/Transaction.h"

#include <algorithm>

namespace annual {
namespace {

constexpr int kStoredFields = 25; // data_1 .. data_25 of data_obl

QString selectSql(int fields)
{
    QString sql = QStringLiteral("select nstr");
    for (int k = 1; k <= std::min(fields, kStoredFields); ++k)
        sql += QStringLiteral(", data_%1").arg(k);
    // The primary key (yeary, id_lpu, id_tabl, nstr) gives the rows in order.
    return sql +
           QStringLiteral(" from data_obl where yeary = :y and id_lpu = :l and id_tabl = :t order by nstr");
}

} // namespace

StoredFigureReader::StoredFigureReader(db::Transaction& transaction, int fields)
    : m_fields(fields), m_select(transaction, selectSql(fields))
{
}

StoredFigures StoredFigureReader::read(int year, int idLpu, int idTabl)
{
    StoredFigures out;
    if (idTabl == 0 || m_fields <= 0)
        return out;
    m_select.set(QStringLiteral("y"), year);
    m_select.set(QStringLiteral("l"), idLpu);
    m_select.set(QStringLiteral("t"), idTabl);
    m_select.execute();
    // With 30 fields, data_1 to data_25 are read and the row is padded to 30, so the last five are
    // null; with 3 fields only data_1 to data_3 are selected.
    const int stored = std::min(m_fields, kStoredFields);
    while (m_select.next()) {
        QList<std::optional<db::Decimal>> row;
        row.reserve(m_fields);
        for (int k = 1; k <= stored; ++k) {
            const db::Value v = m_select.value(k);
            row.append(v.isNull() ? std::nullopt : std::optional<db::Decimal>(v.toDecimal()));
        }
        row.resize(m_fields); // the fields no table stores are null
        out.insert(m_select.value(0).toInt(), row);
    }
    return out;
}

} // namespace annual
