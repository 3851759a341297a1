// What the unload and load windows need from the program: the database with its shared
// transaction and commit, the person, the institution list of the active tab, the forms of a year,
// and the folders. Filled by the program's wiring; tests fill it by hand.
#pragma once

#include "exchange/ExchangeFormat.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class Prompter;
}

namespace exchange {

struct ExchangeDialogContext
{
    db::Database* database = nullptr;
    db::Transaction* transaction = nullptr; // the shared read-write transaction
    std::function<void()> commit;           // commits the shared transaction and keeps it active
    ui::Prompter* prompter = nullptr;

    Report report = Report::Annual;
    int currentYear = 0;      // the unload offers it, the annual load this minus 1
    QStringList institutions; // the tab's institution list
    QString institution;      // and its selection
    std::function<QStringList(int year)> formsOfYear;
    QString form; // the tab's form: chosen when the year's list holds it, else the first form
    int accessGroup = 0;
    QString login;
    QString workFolder; // holds "out" and "in"
    QString tempFolder;
    std::function<QString()> lastLoadPath;
    std::function<void(const QString&)> setLastLoadPath;
    // The folder for report forms of the settings: where both windows start when the user has no
    // last folder of their own yet.
    QString formsFolder;
    QString reportFolder; // the control sheets' folder: the load's list of refused records goes there
    std::function<QString()> lastUnloadPath;
    std::function<void(const QString&)> setLastUnloadPath;
};

} // namespace exchange
