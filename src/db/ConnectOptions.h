// How to reach a database: user name, password, SQL role and the client library to load.
#pragma once

#include <QString>

namespace db {

struct ConnectOptions
{
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    // The client library (`Library` setting). Empty or "fbclient.dll" means the system's client.
    QString library;
    // Only for create: page size and synchronous writes of the new file. Tests switch writes off.
    int pageSize = 8192;
    bool forcedWrites = true;
};

} // namespace db
