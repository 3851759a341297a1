// A transaction on one database, built from parameter lines (see TransactionOptions). Statements
// start it on first use when it is not active. The destructor rolls back a transaction still
// active, so an exception never leaves one open.
#pragma once

#include "db/TransactionOptions.h"

#include <QStringList>

#include <memory>
#include <set>

namespace Firebird {
class ITransaction;
}

namespace db {

class Database;
class Statement;
namespace detail {
struct Connection;
}

class Transaction
{
public:
    // The shared read-write transaction: "read write", "concurrency", "nowait", "no_rec_version".
    static const QStringList& sharedParameters();
    // Short lookups: "read isc_tpb_nowait read_committed rec_version".
    static const QString& readParameters();
    // Isolated writes: "write isc_tpb_nowait read_committed rec_version".
    static const QString& writeParameters();

    explicit Transaction(Database& database, const QStringList& parameterLines = sharedParameters());
    Transaction(Database& database, const QString& parameterLine);
    Transaction(Database& database, const TransactionOptions& options);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return *m_database; }
    const TransactionOptions& options() const { return m_options; }
    bool isActive() const { return m_handle != nullptr; }

    // The job the figure journal records for the changes of this transaction ("save", "load"...;
    // see ChangeContext.h). Kept across commits and restarts; empty: none ("other").
    void setJob(const QString& job);
    const QString& job() const { return m_job; }

    void start();
    void commit();
    // Commits and keeps the same transaction context open (the server's "commit retaining").
    void commitRetaining();
    // Starts when inactive, commits, and starts a fresh transaction.
    void commitAndRestart();
    void rollback();
    void rollbackRetaining();
    // Rolls back without raising, even when the attachment is gone; the transaction is inactive
    // afterwards and starts again on first use.
    void rollbackQuietly() noexcept { abandon(); }

    // Internal: the client handle, starting the transaction when it is not active.
    Firebird::ITransaction* handle();
    const std::shared_ptr<detail::Connection>& connection() const { return m_connection; }
    void registerCursor(Statement* statement) { m_cursors.insert(statement); }
    void unregisterCursor(Statement* statement) { m_cursors.erase(statement); }

private:
    friend class Database;
    void closeCursors();
    void abandon() noexcept; // rolls back quietly, used by the destructor and by disconnect

    Database* m_database;
    TransactionOptions m_options;
    std::shared_ptr<detail::Connection> m_connection; // the attachment the transaction runs on
    Firebird::ITransaction* m_handle = nullptr;
    std::set<Statement*> m_cursors;
    QString m_job;
};

} // namespace db
