// The catalogue (table keys, rows, columns, formats) and the rules kept between reads while the
// program runs, one store per database file and thread. refresh() takes the catalogue's version mark (one
// small select of catalogue_mark, which every committed change of tables, stroki, grafs, uslov or
// lpu from any workstation moves) and forgets everything when it moved; select() then answers a catalogue
// statement from the store, running it only the first time.
//
// Take the mark before reading what is kept: a catalogue read after the mark is at least as new as
// the mark, so nothing older is ever kept under a newer mark. A database without the mark (not yet
// upgraded) keeps nothing: every select() runs its statement.
//
//     catalog::CatalogueCache& cache = catalog::CatalogueCache::of(transaction.database());
//     cache.refresh(transaction);
//     for (const auto& row : cache.select(transaction, "select nstr from stroki where id_tabl = :k", {{"k",
//     5}}))
//         ...
#pragma once

#include "db/Value.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace catalog {

class CatalogueCache
{
public:
    using Rows = QList<QList<db::Value>>;
    using Parameters = QList<QPair<QString, db::Value>>;

    // The store of the database's file (shared by every attachment to it in this thread).
    static CatalogueCache& of(const db::Database& database);

    // Reads the mark; forgets what is kept when it moved or cannot be read.
    void refresh(db::Transaction& transaction);
    // The rows of a statement over the catalogue, from the store when it holds them.
    const Rows& select(db::Transaction& transaction, const QString& sql, const Parameters& parameters = {});
    // The first value of the first row, null when there is none.
    db::Value scalar(db::Transaction& transaction, const QString& sql, const Parameters& parameters = {});

    // Whether the last refresh found a mark (false: nothing is kept).
    bool keeping() const { return m_mark.has_value(); }

private:
    std::optional<QPair<qint64, qint64>> m_mark; // number and key sum of the marks
    QHash<QString, Rows> m_rows;                 // statement and parameters -> rows
    Rows m_scratch;                              // the answer while nothing is kept
};

} // namespace catalog
