#include "catalog/CatalogueCache.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <map>
#include <memory>

namespace catalog {
namespace {

QString keyOf(const QString& sql, const CatalogueCache::Parameters& parameters)
{
    QString key = sql;
    for (const auto& [name, value] : parameters)
        key +=
            QChar(0x1F) + name + QChar(0x1E) + (value.isNull() ? QStringLiteral("\x1D") : value.toString());
    return key;
}

CatalogueCache::Rows run(db::Transaction& transaction, const QString& sql,
                         const CatalogueCache::Parameters& parameters)
{
    db::Statement st(transaction, sql);
    for (const auto& [name, value] : parameters)
        st.set(name, value);
    st.execute();
    CatalogueCache::Rows rows;
    while (st.next()) {
        QList<db::Value> row;
        row.reserve(st.fieldCount());
        for (int i = 0; i < st.fieldCount(); ++i)
            row.append(st.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

CatalogueCache& CatalogueCache::of(const db::Database& database)
{
    // One store per thread: a store hands out references to what it keeps, and the threads of one
    // process (the workstations of the server test, say) each refresh and read on their own.
    thread_local std::map<QString, std::unique_ptr<CatalogueCache>> stores;
    std::unique_ptr<CatalogueCache>& store = stores[database.path()];
    if (!store)
        store = std::make_unique<CatalogueCache>();
    return *store;
}

void CatalogueCache::refresh(db::Transaction& transaction)
{
    // Marks are only added: their number and the sum of their keys grow with every change committed,
    // in whatever order the changing transactions began (the greatest key alone would miss an older
    // transaction committing after a younger one).
    std::optional<QPair<qint64, qint64>> mark;
    try {
        db::Statement st(transaction,
                         QStringLiteral("select count(*), coalesce(sum(id_tr), 0) from catalogue_mark"));
        st.execute();
        if (st.next())
            mark = qMakePair(st.value(0).toInt64(), st.value(1).toInt64());
    } catch (const db::Error&) {
        mark.reset(); // no mark in this database: keep nothing
    }
    if (!mark || mark != m_mark)
        m_rows.clear();
    m_mark = mark;
}

const CatalogueCache::Rows& CatalogueCache::select(db::Transaction& transaction, const QString& sql,
                                                   const Parameters& parameters)
{
    if (!m_mark) {
        m_scratch = run(transaction, sql, parameters);
        return m_scratch;
    }
    const QString key = keyOf(sql, parameters);
    const auto found = m_rows.constFind(key);
    if (found != m_rows.cend())
        return *found;
    return *m_rows.insert(key, run(transaction, sql, parameters));
}

db::Value CatalogueCache::scalar(db::Transaction& transaction, const QString& sql,
                                 const Parameters& parameters)
{
    const Rows& rows = select(transaction, sql, parameters);
    return rows.isEmpty() || rows.first().isEmpty() ? db::Value() : rows.first().first();
}

} // namespace catalog
