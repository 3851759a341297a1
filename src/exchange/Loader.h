// Loads exchange files: every archive of the source folder named for the load key is unpacked into
// the working folder's "in" (the plain tables are copied instead when an archive cannot be
// unpacked, or when the folder holds the plain tables and no archive), the records of the chosen
// year, quarter and institution or district are stored through the server procedures, and the
// institutions' registration data is updated. Only what this run unpacked or copied is loaded: the
// tables an earlier load left in "in" are removed first.
//
// The figures are stored in the given transaction (the program's shared one) and committed before
// the registration step, so a load that stops there never leaves them waiting for an unrelated
// later commit; an unexpected failure while storing them rolls them back. The messages say which.
//
// A record whose values do not fit the database (a figure beyond NUMERIC(18,4) or not finite, a
// key beyond the database's integers, a blank table key, a table key the catalogue does not hold)
// is refused and stores nothing; a value that cannot be read is stored as 0 and listed; a failed
// update call asks once whether to go on; a row held by another workstation's load stops the load
// with one message. Refused and failed rows are listed in one message at the end and, when a
// folder is given, saved to a text file there.
#pragma once

#include "exchange/ExchangeRequest.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace db {
class Transaction;
}
namespace dbase {
class DbfTable;
class DbfRecord;
} // namespace dbase
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace exchange {

struct LoadResult
{
    bool done = false; // ran to the end (registration included)
    bool figuresCommitted = false;
    bool stoppedUnsaved = false;     // the storing stopped and what it had stored was rolled back
    bool registrationFailed = false; // the registration step failed (the figures are kept)
    bool nothingFound = false;       // the folder held no archive (and no tables) for the key
    bool unknownForm = false;        // the chosen form is not in the catalogue of the year
    bool lockConflict = false;       // another workstation was loading the same rows
    int key = 0;
    QStringList archives; // unpacked, in the order they were unpacked
    qint64 selected = 0;  // records of the year and institution
    qint64 loaded = 0;    // records stored and kept (0 when the storing was rolled back)
    qint64 skipped = 0;   // selected records of other forms or of tables left out of a load of all forms
    int failedCalls = 0;  // records whose update call failed: not stored
    int refusedRows = 0;  // records refused before any call (values or keys out of range, unknown tables)
    int unreadableRecords = 0; // stored records holding a value that could not be read (stored as 0)
    int registrations = 0;
    QStringList failures; // one line per refused or failed record, and notes on shortened texts
    QString failureFile;  // where that list was saved

    // Everything selected was stored as written and registered.
    bool clean() const
    {
        return done && failedCalls == 0 && refusedRows == 0 && unreadableRecords == 0 && !registrationFailed;
    }
    // Records the run meant to store and did not keep.
    qint64 notStored() const { return stoppedUnsaved ? selected - skipped : refusedRows + failedCalls; }
};

class Loader
{
public:
    Loader(db::Transaction& transaction, ui::Prompter& prompter, ui::Progress& progress);

    LoadResult run(const ExchangeRequest& request);

    // The archives of folder whose names contain name (without regard to case), oldest first, so
    // that the most recently written one is unpacked last and wins.
    static QStringList matchingArchives(const QString& folder, const QString& name);

    // Removes the unpacking folders that a load killed midway left in workFolder.
    static void removeStaleUnpackFolders(const QString& workFolder);

private:
    struct FigureFields;
    struct Selection;
    struct FigureTarget;

    void load(const ExchangeRequest& request, bool& storing, LoadResult& result);
    void dropStored(LoadResult& result);
    bool prepareInFolder(const ExchangeRequest& request, const QString& inFolder);
    bool fetchTables(const ExchangeRequest& request, const QString& inFolder, LoadResult& result);
    bool copyPlainTables(const ExchangeRequest& request, const QString& inFolder, const QString& why);
    std::optional<QSet<int>> allowedTables(const ExchangeRequest& request, LoadResult& result);
    void storeLastLoadPath(const ExchangeRequest& request);
    Selection selectRecords(const dbase::DbfTable& figures, const FigureFields& fields,
                            const ExchangeRequest& request, int key, int quarter, const QSet<int>& allowed,
                            LoadResult& result);
    QSet<int> catalogueTables(Report report);
    bool storeFigures(const dbase::DbfTable& figures, const FigureFields& fields, const Selection& selection,
                      const ExchangeRequest& request, int quarter, LoadResult& result);
    bool storeRecord(FigureTarget& target, const dbase::DbfRecord& record, const FigureFields& fields,
                     int lpu, int tabl, LoadResult& result);
    void registration(const ExchangeRequest& request, const QString& inFolder, LoadResult& result);
    void reportFailures(const ExchangeRequest& request, LoadResult& result);
    void refuse(LoadResult& result, const QString& line);
    void error(const QString& text);

    db::Transaction& m_transaction;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    bool m_askedToGoOn = false;
};

} // namespace exchange
