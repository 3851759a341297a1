// Recalculation of consolidations: the server procedure sost_swod run for one form or for every
// form of a consolidation, each form in a write transaction of its own that is committed after it
// (all of that form or nothing) and rolled back on any failure.
//
// SwodRecalculation holds the operations of the dialog "Пересчёт сводов" ("Пересчитать",
// "Пересчитать все формы свода") with their checks and messages; granelctl recalc calls
// recalculateForm() directly.
#pragma once

#include "consolidation/Membership.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Database;
class Error;
} // namespace db
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace consolidation {

// sost_swod: recomputes the consolidation's figures of one form and year from its members, in its
// own transaction; returns the rows written. Throws db::Error (nothing is kept then), also when a
// sum does not fit a stored figure (NUMERIC(18,4)): the message names the table, row and column.
int recalculateForm(db::Database& database, int year, int forma, int consolidationKey);

// The number of institutions open in the year that belong to the consolidation: the members
// recalculateForm sums.
int countMembers(db::Database& database, int consolidationKey, int year);

class SwodRecalculation
{
public:
    SwodRecalculation(db::Database& database, ui::Prompter& prompter, ui::Progress& progress);

    // "Пересчитать": true when the form was recalculated ("Свод пересчитан").
    bool recalculate(const QString& yearText, const ListEntry& form, const ListEntry& consolidation);
    // "Пересчитать все формы свода": asks first; true when every form was recalculated ("Свод по
    // всем формам пересчитан"). Stops at the first form that fails (the forms before it stay).
    bool recalculateAll(const QString& yearText, const QList<ListEntry>& forms,
                        const ListEntry& consolidation);

    // A reporting year of exactly four digits.
    static std::optional<int> parseYear(const QString& text);
    // The message of a failure: the text of our own exceptions, else the server's message.
    static QString errorText(const db::Error& error);

private:
    bool checkArguments(const std::optional<int>& year, const ListEntry& consolidation);
    void reportError(const db::Error& error);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
};

} // namespace consolidation
