// Baselines through the Firebird client's object interface itself, so that a benchmark can show how
// far a job is from what the engine does on this machine: no db::Statement, no db::Value or
// QVariant, no look-up of a field by name, the message buffer read by position.
//
//     db::Transaction tr(database);
//     const bench::raw::Fetched f = bench::raw::fetch(tr, "select nstr, data_1 from data_obl where yeary =
//     ?",
//                                                     {2024});
//     // f.rows rows were fetched; f.sum adds up their numeric values
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace db {
class Transaction;
}

namespace bench::raw {

// What a raw fetch read: the rows, and the sum of every numeric value (the values are read, so the
// work cannot be skipped).
struct Fetched
{
    qint64 rows = 0;
    double sum = 0;
};

// Prepares sql (ASCII; its "?" parameters are whole numbers, given in order) on the transaction,
// opens the cursor and fetches every row into one message buffer, reading the numbers of each row
// by their position straight out of it (scaled integers and doubles; texts and other types are
// skipped). The statement is freed before returning; throws db::Error on a failed call.
Fetched fetch(db::Transaction& transaction, const QByteArray& sql,
              const std::vector<qint64>& parameters = {});

} // namespace bench::raw
