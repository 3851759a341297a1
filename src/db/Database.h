// A connection to a report database. A local path opens the file in this process through the
// embedded engine; "host:/path" goes through a Firebird server. The connection always talks
// WIN1251 and SQL dialect 3; texts are QString on our side.
#pragma once

#include "db/ConnectOptions.h"

#include <QString>

#include <memory>

namespace db {

namespace detail {
struct Connection;
}

class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Create a new database file (default character set WIN1251, dialect 3) and stay attached.
    void create(const QString& path, const ConnectOptions& options = {});
    // Attach to an existing database. Any earlier connection of this object is closed first.
    void attach(const QString& path, const ConnectOptions& options = {});
    // Rolls back the transactions still active on this connection and detaches. Never throws.
    void disconnect();
    bool isConnected() const;

    // The program's login, told to the engine now and at every later attach (the figure journal
    // records it; without one the engine's user is recorded). The workstation is told always.
    void setProgramLogin(const QString& login);
    const QString& programLogin() const { return m_programLogin; }
    QString path() const;

    // True for "host:/path", "host/port:path" and "inet://..." names; false for local paths,
    // including Windows drive paths such as "C:\data\data.fdb".
    static bool isRemotePath(const QString& path);

    // Internal: the attachment shared with transactions and statements.
    const std::shared_ptr<detail::Connection>& connection() const { return m_connection; }

private:
    void open(const QString& path, const ConnectOptions& options, bool create);

    void tellWhoWorks() noexcept;

    std::shared_ptr<detail::Connection> m_connection;
    QString m_programLogin;
};

} // namespace db
