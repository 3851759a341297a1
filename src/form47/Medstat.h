// The office's side of the federal statistics program's data folder ("Медстат"): the recoding
// directory convert.dbf that pairs this system's forms, tables and rows with the folder's codes,
// and the export of one consolidation's or institution's figures into medctat.dbf.
//
// medctat.dbf is read and written by the other program as well: the export checks and reads the
// whole table first, backs it up into "backups", and writes the changed table and its rebuilt
// index medctat.cdx together (both written completely beside the old ones, then both put in place;
// when either cannot be, both stay the old ones), so that a failure at any point leaves the table
// and its index as they were. While it works, the export holds
// the table lock of medctat.dbf that the other program respects, and it refuses to start while
// that program holds a record or the table locked. A figure that does not fit its numeric field
// stops the export, naming the form, table, row and column; nothing is written then.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Database;
}
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace form47 {

struct MedstatExportRequest
{
    QString folder;
    int year = 0;
    int lpu = 0;           // 8, 9 or an institution key
    QStringList forms;     // short names of the ticked forms
    bool perTable = false; // only the tables whose keys are listed
    QList<int> tableKeys;
    QString territory; // the four-character territory code written into A2
};

struct MedstatExportResult
{
    QStringList added;
    QStringList changed;
    int records = 0; // rows written
    QString label;   // the group's result label
};

class Medstat
{
public:
    Medstat(db::Database& database, ui::Prompter& prompter, ui::Progress& progress);

    // The clock used for backup names (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // How long the export waits for another program's lock of medctat.dbf before it gives up.
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

    // "Построить справочник перекодировки": convert.dbf and convert.cdx for the forms (short
    // names) of year. False when it stopped (message shown) or the person declined.
    bool buildRecoding(const QString& folder, int year, const QStringList& forms);

    // "Выгрузить": nothing when it stopped (message shown) or the person declined.
    std::optional<MedstatExportResult> exportFigures(const MedstatExportRequest& request);

    // The short names of the forms in force in year (the sub-tab's form list).
    static QStringList formsOfYear(db::Database& database, int year);
    // forma, tabl and id_tabl of the tables of a form (short name) in force in year.
    struct Table
    {
        int forma = 0;
        int tabl = 0;
        int idTabl = 0;
    };
    static QList<Table> tablesOfForm(db::Database& database, int year, const QString& form);

    // Inserts a line break every width characters of text.
    static QString wrapped(const QString& text, int width);

private:
    bool checkFolderForExport(const MedstatExportRequest& request);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    std::function<QDateTime()> m_clock;
    int m_lockWaitMs = 1000;
};

} // namespace form47
