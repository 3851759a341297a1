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

namespace Firebird {
class IStatement;
class IMessageMetadata;
} // namespace Firebird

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

// The raw insert: a statement prepared once whose "?" parameters are written by position straight
// into one message buffer and sent once per row (no db::Statement, no db::Value, no look-up by
// name). A parameter is a 64-bit integer at a scale (a NUMERIC(18,4) figure travels as its units
// at scale 4) or a text of up to 254 bytes sent as it is.
//
//     bench::raw::Insert insert(tr, "insert into t (a, b) values (?, ?)", {{0}, {4}});
//     insert.setNumber(0, 7);
//     insert.setNumber(1, 12345); // 1.2345
//     insert.execute();
class Insert
{
public:
    struct Parameter
    {
        int scale = 0;     // digits after the point of an integer parameter
        bool text = false; // a text of up to 254 bytes instead
    };

    Insert(db::Transaction& transaction, const QByteArray& sql, const std::vector<Parameter>& parameters);
    ~Insert();
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    void setNumber(unsigned index, qint64 units);
    void setText(unsigned index, const QByteArray& text);
    void setNull(unsigned index);
    // Runs the statement with the values set (they stay set); throws db::Error on a failed call.
    void execute();

private:
    struct Slot
    {
        unsigned offset, nullOffset;
    };
    db::Transaction& m_transaction;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_metadata = nullptr;
    std::vector<Slot> m_slots;
    std::vector<quint64> m_buffer;
};

} // namespace bench::raw
