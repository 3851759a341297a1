/*
 * Opens and closes one attachment at a time for a Database object. open builds a parameter block
 * through the chosen client library, attaches to or creates the file, and for a local file takes
 * an engine file mark. Only then does it publish the Connection that transactions and statements
 * share. disconnect clears that Connection first, makes statements and transactions let go of
 * their client handles, and only then detaches and drops the mark.
 */
#include "db/Database.h"

#include "db/ChangeContext.h"
#include "db/Connection.h"
#include "db/EngineFolders.h"

#include "common/TerminationSignals.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include "db/Wire.h"

#include <QSysInfo>

#include <ibase.h>

namespace db {

using namespace detail;

Database::Database() = default;

Database::~Database()
{
    disconnect();
}

// The text before the first colon decides. "C:\data.fdb" has its colon at 1, so it is local. In
// "server:/db.fdb" the host "server" has no '/', '.' or '\', so it is remote. "/home/a:b" and
// "./a:b" are local.
bool Database::isRemotePath(const QString& path)
{
    const int colon = path.indexOf(QLatin1Char(':'));
    if (colon <= 1) // no colon, or a drive letter
        return false;
    const QString host = path.left(colon);
    return !host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('.')) &&
           !host.contains(QLatin1Char('\\'));
}

void Database::create(const QString& path, const ConnectOptions& options)
{
    open(path, options, true);
}

void Database::attach(const QString& path, const ConnectOptions& options)
{
    open(path, options, false);
}

void Database::open(const QString& path, const ConnectOptions& options, bool create)
{
    // Closing first means a failed open leaves this object disconnected, never attached to the
    // previous file.
    disconnect();
    // forName also prepares the engine folders before the engine first starts, so
    // engineLockFolderInUse below already names the folder this engine locks in.
    auto client = ClientLibrary::forName(options.library);
    auto connection = std::make_shared<Connection>();
    connection->client = client;
    connection->path = path;

    const bool remote = isRemotePath(path);
    // A file another user's engine has open is refused before this engine touches it.
    if (!remote && !create)
        connection->fileMark = EngineFileMark::acquire(path, engineLockFolderInUse());
    // Status throws Firebird::FbException on any failed call; the catch below turns it into
    // db::Error.
    Status status(*client);
    Firebird::IXpbBuilder* dpb = nullptr;
    try {
        dpb = client->util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        // Every text of the parameter block and the file name travel as UTF-8, so that a name or a
        // password typed in Cyrillic reaches the engine as typed.
        dpb->insertTag(&status, isc_dpb_utf8_filename);
        if (!options.user.isEmpty())
            dpb->insertString(&status, isc_dpb_user_name, options.user.toUtf8().constData());
        if (!options.password.isEmpty())
            dpb->insertString(&status, isc_dpb_password, options.password.toUtf8().constData());
        if (!options.role.isEmpty())
            dpb->insertString(&status, isc_dpb_sql_role_name, options.role.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1251");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        // A local path must never fall back silently to a server that happens to hold the file.
        if (!remote)
            dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        // These tags only have meaning for createDatabase; an attach ignores the create-only
        // options.
        if (create) {
            dpb->insertString(&status, isc_dpb_set_db_charset, "WIN1251");
            dpb->insertInt(&status, isc_dpb_set_db_sql_dialect, 3);
            dpb->insertInt(&status, isc_dpb_page_size, options.pageSize);
            dpb->insertInt(&status, isc_dpb_force_write, options.forcedWrites ? 1 : 0);
        }
        // Sent as UTF-8 to match the isc_dpb_utf8_filename tag inserted above.
        const QByteArray name = path.toUtf8();
        const unsigned length = dpb->getBufferLength(&status);
        const unsigned char* buffer = dpb->getBuffer(&status);
        {
            const common::TerminationSignals::HeldBack held;
            connection->attachment =
                create ? client->provider()->createDatabase(&status, name.constData(), length, buffer)
                       : client->provider()->attachDatabase(&status, name.constData(), length, buffer);
        }
        // The builder is disposed on success here and in the catch on failure, so it is released
        // on both paths.
        dpb->dispose();
    } catch (const Firebird::FbException& e) {
        if (dpb)
            dpb->dispose();
        throw client->error(e.getStatus());
    }
    // A new file is marked only after the engine has made it: acquire needs an existing file to
    // resolve its canonical path. If the mark throws, for example because another user's engine
    // holds the file, the new attachment is detached quietly and the original error is rethrown.
    if (!remote && create) {
        try {
            connection->fileMark = EngineFileMark::acquire(path, engineLockFolderInUse());
        } catch (...) {
            QuietStatus quiet(*client);
            connection->attachment->detach(quiet.get());
            throw;
        }
    }
    // Published only after every step succeeded, so isConnected never sees a half-made connection.
    m_connection = connection;
    tellWhoWorks();
}

void Database::setProgramLogin(const QString& login)
{
    m_programLogin = login;
    if (isConnected())
        tellWhoWorks();
}

void Database::tellWhoWorks() noexcept
{
    try {
        tellSession(*this, m_programLogin, QSysInfo::machineHostName());
    } catch (...) {
        // Not worth refusing the connection for: the journal then names the engine's user.
    }
}

void Database::disconnect()
{
    if (!m_connection)
        return;
    auto connection = m_connection;
    // Reset first, so isConnected is already false while the handles are being released.
    m_connection.reset();
    // Iterates over copies, so the loops stay valid when an object removes itself from the shared
    // set. Statement handles are released before the transactions are abandoned.
    for (Statement* s : std::set<Statement*>(connection->statements))
        s->releaseHandles();
    for (Transaction* t : std::set<Transaction*>(connection->transactions))
        t->abandon();
    if (connection->attachment) {
        QuietStatus status(*connection->client);
        connection->attachment->detach(status.get());
        // A failed detach leaves the interface alive, so release drops this side's reference
        // instead.
        if (status.failed())
            connection->attachment->release();
        connection->attachment = nullptr;
    }
    // Drops this connection's share only; the byte lock stays while another connection of the
    // process holds the same mark.
    connection->fileMark.reset();
}

bool Database::isConnected() const
{
    return m_connection && m_connection->attachment;
}

QString Database::path() const
{
    return m_connection ? m_connection->path : QString();
}

} // namespace db
