// The state shared by a database and the transactions and statements made on it: the client
// library and the attachment. Internal to the database layer.
#pragma once

#include "db/ClientLibrary.h"
#include "db/EngineFileMark.h"

#include <QString>

#include <set>

namespace db {
class Transaction;
class Statement;
} // namespace db

namespace db::detail {

struct Connection
{
    std::shared_ptr<ClientLibrary> client;
    Firebird::IAttachment* attachment = nullptr;
    QString path;
    // Held while a local file is open through this process's engine.
    std::shared_ptr<EngineFileMark> fileMark;
    // Live objects that hold client handles of this attachment; disconnect releases them first.
    std::set<Transaction*> transactions;
    std::set<Statement*> statements;
};

} // namespace db::detail
