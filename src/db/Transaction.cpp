/*
 * Runs one Firebird transaction for a Database. start() turns the stored options into a
 * transaction parameter buffer and starts it on the database's current connection; only then does
 * it record that connection and register this object in its transaction set. handle() starts the
 * transaction lazily and discards a handle whose connection the database has since replaced.
 * commit, rollback and abandon close registered cursors, end the handle and unregister; the
 * retaining variants keep the handle and the registration. abandon never throws, which lets the
 * destructor use it.
 */
#include "db/Transaction.h"

#include "db/ChangeContext.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Statement.h"

#include <ibase.h>

namespace db {

using namespace detail;

const QStringList& Transaction::sharedParameters()
{
    // parse settles "read write" as read-write and drops no_rec_version because the isolation is
    // concurrency, giving "write concurrency nowait".
    static const QStringList lines{QStringLiteral("read write"), QStringLiteral("concurrency"),
                                   QStringLiteral("nowait"), QStringLiteral("no_rec_version")};
    return lines;
}

const QString& Transaction::readParameters()
{
    // parse strips the isc_tpb_ prefix, so this reads as read-only read committed with record
    // versions, nowait.
    static const QString line = QStringLiteral("read isc_tpb_nowait read_committed rec_version");
    return line;
}

const QString& Transaction::writeParameters()
{
    static const QString line = QStringLiteral("write isc_tpb_nowait read_committed rec_version");
    return line;
}

// The text forms are parsed here, so an unknown word throws at construction rather than at
// start().
Transaction::Transaction(Database& database, const QStringList& parameterLines)
    : Transaction(database, TransactionOptions::parse(parameterLines))
{
}

Transaction::Transaction(Database& database, const QString& parameterLine)
    : Transaction(database, TransactionOptions::parse(parameterLine))
{
}

Transaction::Transaction(Database& database, const TransactionOptions& options)
    : m_database(&database), m_options(options)
{
}

Transaction::~Transaction()
{
    abandon();
}

void Transaction::start()
{
    if (m_handle)
        throw Error(QStringLiteral("The transaction is already active"));
    const auto& connection = m_database->connection();
    if (!connection || !connection->attachment)
        throw Error(QStringLiteral("Not connected to a database"));
    const ClientLibrary& client = *connection->client;
    Status status(client);
    Firebird::IXpbBuilder* tpb = nullptr;
    try {
        // Any failure while building or starting lands in the catch, which disposes the builder
        // before rethrowing the client's error.
        tpb = client.util()->getXpbBuilder(&status, Firebird::IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&status, m_options.readOnly ? isc_tpb_read : isc_tpb_write);
        switch (m_options.isolation) {
        case TransactionOptions::Isolation::Concurrency: tpb->insertTag(&status, isc_tpb_concurrency); break;
        case TransactionOptions::Isolation::Consistency: tpb->insertTag(&status, isc_tpb_consistency); break;
        case TransactionOptions::Isolation::ReadCommitted:
            tpb->insertTag(&status, isc_tpb_read_committed);
            // Record-version tags go out only with read committed, which matches parse.
            tpb->insertTag(&status, m_options.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
            break;
        }
        tpb->insertTag(&status, m_options.wait ? isc_tpb_wait : isc_tpb_nowait);
        if (m_options.noAutoUndo)
            tpb->insertTag(&status, isc_tpb_no_auto_undo);
        m_handle = connection->attachment->startTransaction(&status, tpb->getBufferLength(&status),
                                                            tpb->getBuffer(&status));
        tpb->dispose();
    } catch (const Firebird::FbException& e) {
        if (tpb)
            tpb->dispose();
        throw client.error(e.getStatus());
    }
    // The connection is kept and this object registered only after a successful start, so a
    // failure leaves the transaction inactive and unregistered.
    m_connection = connection;
    m_connection->transactions.insert(this);
    if (!m_job.isEmpty())
        tellJob(*this, m_job);
}

void Transaction::setJob(const QString& job)
{
    if (job == m_job)
        return;
    m_job = job;
    // After a reconnect the stale handle is not used: handle() abandons it, and start() tells the
    // job to the new transaction.
    if (m_handle && m_connection == m_database->connection())
        tellJob(*this, job);
}

Firebird::ITransaction* Transaction::handle()
{
    if (m_handle && m_connection != m_database->connection()) {
        // The database reconnected since this transaction started: the old handle is gone.
        abandon();
    }
    if (!m_handle)
        start();
    return m_handle;
}

void Transaction::closeCursors()
{
    // Walks a copy so the set may change while cursors close.
    for (Statement* s : std::set<Statement*>(m_cursors))
        s->closeQuietly();
    m_cursors.clear();
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    closeCursors();
    guarded(*m_connection->client, [&] {
        Status status(*m_connection->client);
        m_handle->commit(&status);
    });
    // If guarded throws, these lines are skipped and the transaction stays active and registered,
    // so the destructor still rolls it back.
    m_handle = nullptr;
    m_connection->transactions.erase(this);
    m_connection.reset();
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    // Cursors stay open, and the handle and registration are kept.
    guarded(*m_connection->client, [&] {
        Status status(*m_connection->client);
        m_handle->commitRetaining(&status);
    });
    // The retained context is a new transaction for the engine: its job is told again.
    if (!m_job.isEmpty())
        tellJob(*this, m_job);
}

void Transaction::commitAndRestart()
{
    // handle() makes sure a live transaction exists on the current connection, so commit has one
    // to end; start() then opens a fresh one with the same options.
    handle();
    commit();
    start();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    closeCursors();
    guarded(*m_connection->client, [&] {
        Status status(*m_connection->client);
        m_handle->rollback(&status);
    });
    m_handle = nullptr;
    m_connection->transactions.erase(this);
    m_connection.reset();
}

void Transaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    guarded(*m_connection->client, [&] {
        Status status(*m_connection->client);
        m_handle->rollbackRetaining(&status);
    });
}

void Transaction::abandon() noexcept
{
    for (Statement* s : std::set<Statement*>(m_cursors))
        s->closeQuietly();
    m_cursors.clear();
    if (!m_handle)
        return;
    // If the rollback fails, for example on a lost attachment, the handle is released instead, so
    // the object is dropped either way.
    QuietStatus status(*m_connection->client);
    m_handle->rollback(status.get());
    if (status.failed())
        m_handle->release();
    m_handle = nullptr;
    m_connection->transactions.erase(this);
    m_connection.reset();
}

} // namespace db
