// "РАССЧЕТ СВОДА 47" (computeListedTables): computes every form-47 table of the tab's list for a year and
// variant, after the two-pass note and the confirmation; tables 300 and 1700, whose computation
// takes long, only when the person agrees. Tables with cells that cannot be computed are not stored
// and are reported; the run then says so instead of reporting success.
#pragma once

#include "form47/CellRule.h"

#include <QList>

namespace db {
class Database;
}
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace form47 {

class Form47Swod
{
public:
    Form47Swod(db::Database& database, ui::Prompter& prompter, ui::Progress& progress);

    void setCategories(const Categories& categories) { m_categories = categories; }

    // computeListedTables: true when the run went to its end with every computed table stored.
    // Formerly Swod47Click.
    bool computeListedTables(int year, int variant, const QList<int>& tables);

private:
    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    Categories m_categories;
};

} // namespace form47
