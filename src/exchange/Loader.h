// Loads exchange files: every archive of the source folder named for the load key is unpacked into
// the working folder's "in" (the plain tables are copied instead when an archive cannot be
// unpacked), the records of the chosen year, quarter and institution or district are stored through
// the server procedures, and the institutions' registration data is updated.
//
// The figures are stored in the given transaction (the program's shared one) and committed before
// the registration step, so a load that stops there never leaves them waiting for an unrelated
// later commit; an unexpected failure while storing them rolls them back. The messages say which.
#pragma once

#include "exchange/ExchangeRequest.h"

#include <QStringList>

namespace db {
class Transaction;
}
namespace dbase {
class DbfTable;
}
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace exchange {

struct LoadResult
{
    bool done = false; // ran to the end (registration included)
    bool figuresCommitted = false;
    int key = 0;
    QStringList archives; // unpacked, in the order they were unpacked
    qint64 selected = 0;  // records of the year and institution
    qint64 loaded = 0;    // records stored
    int failedCalls = 0;  // update calls and unreadable values reported
    int registrations = 0;
};

class Loader
{
public:
    Loader(db::Transaction& transaction, ui::Prompter& prompter, ui::Progress& progress);

    LoadResult run(const ExchangeRequest& request);

    // The archives of folder whose names contain name (without regard to case), oldest first, so
    // that the most recently written one is unpacked last and wins.
    static QStringList matchingArchives(const QString& folder, const QString& name);

private:
    LoadResult load(const ExchangeRequest& request, bool& storing);
    bool fetchTables(const ExchangeRequest& request, const QString& inFolder, LoadResult& result);
    void storeLastLoadPath(const ExchangeRequest& request);
    void registration(const ExchangeRequest& request, const QString& inFolder, LoadResult& result);
    void error(const QString& text);

    db::Transaction& m_transaction;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
};

} // namespace exchange
