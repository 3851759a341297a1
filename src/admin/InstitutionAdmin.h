// The bulk operations of the sub-tab "ЛПУ": institutions added from a dBase file lpu.dbf through
// add_lpu (the whole file or nothing), and the passport fields copied from the quarterly directory
// into the annual one through Update_lpu.
#pragma once

#include <QString>

#include <functional>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace admin {

class InstitutionAdmin
{
public:
    InstitutionAdmin(db::Database& database, db::Transaction& main, ui::Prompter& prompter,
                     ui::Progress& progress, std::function<void()> commit);

    // "Добавить записи из Lpu.dbf": the question, then every record of the file through add_lpu.
    // A missing file or field, or a record the server refuses, leaves nothing added (a message says
    // why). True when the file was added.
    bool addFromFile(const QString& path);
    // "Перелить пасп.данные из lpu_kvartal -> в lpu". True when done (no closing message).
    bool copyPassportsFromQuarterly();

private:
    db::Database& m_database;
    db::Transaction& m_main;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    std::function<void()> m_commit;
};

} // namespace admin
