// The journal of figure changes, read and pruned: which figure of the annual or quarterly tables
// changed, when, by whom, in which job, from what to what. The database's triggers write it (see
// database/report/90_data_history.sql); this side only reads it and removes old entries.
//
//     history::HistoryFilter f{history::Figures::Annual, 2024, {}, 1001, 77};
//     f.nstr = 3; f.column = 2;                       // one cell; leave them out for the table
//     const QList<history::FigureChange> changes = history::readChanges(tr, f); // newest first
#pragma once

#include "db/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace history {

enum class Figures { Annual = 1, Quarterly = 2 };

// Which changes to read: a table of one institution (or consolidation) in a year (and quarter),
// optionally one row, one column (the table's figure column by its order, 1 to 25) and a start.
struct HistoryFilter
{
    Figures figures = Figures::Annual;
    int year = 0;
    std::optional<int> quarter; // quarterly figures only
    int idLpu = 0;
    int idTabl = 0;
    std::optional<int> nstr;
    std::optional<int> column;
    std::optional<QDateTime> since;
};

// What a history window shows: the filter and the words that name it ("Строка 3, графа 2").
struct HistoryTarget
{
    HistoryFilter filter;
    QString what;
};

// One changed figure.
struct FigureChange
{
    qint64 entry = 0; // the journal entry (one per changed row; its figures share it)
    QDateTime changedAt;
    Figures figures = Figures::Annual;
    int year = 0;
    std::optional<int> quarter;
    int idLpu = 0;
    int idTabl = 0;
    int nstr = 0;
    int column = 0;                      // 1 to 25
    std::optional<db::Decimal> oldValue; // nothing: the figure was not stored
    std::optional<db::Decimal> newValue; // nothing: the figure is no longer stored
    QString job;                         // "save", "load", "recalc", "form47", "delete", "other"
    QString login;                       // the program's login, else the engine's user
    QString engineUser;
    QString workstation;
    QString program; // the client program the engine saw
};

// Every change the filter selects, newest first (within one entry by column).
QList<FigureChange> readChanges(db::Transaction& tr, const HistoryFilter& filter);

// How many journal entries were written before the date (they would be removed).
qint64 countEntriesBefore(db::Transaction& tr, const QDate& before);
// Removes the entries written before the date; returns how many went.
qint64 purgeBefore(db::Transaction& tr, const QDate& before);

// The job as the person reads it: "Сохранение", "Загрузка", "Пересчёт свода", "Форма 47",
// "Удаление", "Прочее" (an unknown code is shown as it is).
QString jobLabel(const QString& job);
// A figure as shown in the history: "12,5" with the locale's separator, trailing zeros dropped;
// "—" for a figure not stored.
QString figureText(const std::optional<db::Decimal>& value, QChar decimalSeparator);

} // namespace history
