// What the administration pages need from the program: the report database with its shared
// transaction and commitShared, the prompter, the program folder and a few values of the session.
#pragma once

#include <QString>

#include <functional>

namespace common {
class Platform;
}
namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class Prompter;
}

namespace admin {

struct AdminContext
{
    db::Database* database = nullptr;
    db::Transaction* main = nullptr; // the shared read-write transaction
    std::function<void()> commit;    // commitShared
    ui::Prompter* prompter = nullptr;
    common::Platform* platform = nullptr; // opens exported workbooks; may be null
    QString programDir;
    QString machineKey;
    QString clientLibrary;           // the `Library` setting, for monitoring's own connection
    std::function<int()> annualYear; // the annual tab's year (0 when unknown)
};

} // namespace admin
