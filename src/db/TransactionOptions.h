// Transaction parameters read from parameter lines such as "read write", "concurrency", "nowait"
// or "read isc_tpb_nowait read_committed rec_version", normalised into a set the server accepts:
// write wins over read, one isolation level and one of wait/nowait (the last given wins), and
// rec_version/no_rec_version only with read_committed.
#pragma once

#include <QStringList>

namespace db {

struct TransactionOptions
{
    enum class Isolation { Concurrency, ReadCommitted, Consistency };

    Isolation isolation = Isolation::Concurrency;
    bool readOnly = false;
    bool wait = true;
    bool recordVersion = false; // read_committed only
    bool noAutoUndo = false;

    // Words may be separated by blanks or commas, with or without the "isc_tpb_" prefix, in any
    // case. Throws db::Error for a word it does not know.
    static TransactionOptions parse(const QStringList& lines);
    static TransactionOptions parse(const QString& line) { return parse(QStringList{line}); }

    // The normalised words, for messages and tests: e.g. "write concurrency nowait".
    QString toString() const;

    friend bool operator==(const TransactionOptions&, const TransactionOptions&) = default;
};

} // namespace db
