// Unloads an institution's or a district's figures of one year (annual) or quarter (quarterly)
// into the exchange file: the figures and registration tables written into the working folder's
// "out" and packed into "year"/"kvartal" + key + ".zip" in the chosen folder (the two tables are
// copied there instead when packing fails). Only reads the database; every stop is reported
// through the prompter.
#pragma once

#include "exchange/ExchangeRequest.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace exchange {

struct UnloadResult
{
    bool done = false; // the exchange file (or the copied tables) is in the chosen folder
    int key = 0;       // the unload key
    qint64 figureRows = 0;
    int registrationRows = 0;
    QString archivePath; // empty when the tables were copied instead
    bool copiedInstead = false;
    // The institutions whose figures the file holds, by key, with their names where registered.
    QList<QPair<int, QString>> institutions;
};

// The closing message of a finished unload: the fixed text, then which institutions the file holds,
// so that a whole district's file is never handed over unnoticed.
QString unloadSummary(const UnloadResult& result);

class Unloader
{
public:
    Unloader(db::Database& database, ui::Prompter& prompter, ui::Progress& progress);

    UnloadResult run(const ExchangeRequest& request);

private:
    struct FigureQuery;

    UnloadResult unload(const ExchangeRequest& request);
    static FigureQuery figureQuery(db::Transaction& tr, const ExchangeRequest& request, int key,
                                   int layoutYear);
    qint64 countFigureRows(db::Transaction& tr, const FigureQuery& query);
    qint64 writeFigures(db::Transaction& tr, const ExchangeRequest& request, const FigureQuery& query,
                        qint64 rows, const QString& path, QList<int>* keysWritten);
    int writeRegistration(db::Transaction& tr, const ExchangeRequest& request, int key, const QString& path,
                          QHash<int, QString>* names);
    void packArchive(const ExchangeRequest& request, int key, const QString& figurePath,
                     const QString& registrationPath, UnloadResult& result);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
};

} // namespace exchange
