// The table open in the annual sheet as openTable opened it: reporting year, institution or
// consolidation, catalogue year, form, table and open-table mode. Save, delete, the close question
// and the error-correction mode act on it, so that a later change of the selection bar (another
// institution, year or form chosen while the table stays open) never redirects them.
#pragma once

#include "shell/Session.h"

#include <QString>

namespace annual {

struct OpenedTable
{
    int year = 0;       // reporting year
    int idLpu = 0;      // institution (above 1000) or consolidation
    int layoutYear = 0; // catalogue year in force
    QString form;       // form short name, trimmed
    QString table;      // table number as the table box showed it, without "+"
    int idTabl = 0;
    int prevIdTabl = 0; // the same table in the previous year's catalogue
    shell::TableMode mode = shell::TableMode::NoTable;

    bool isOpen() const { return idTabl > 0 && mode != shell::TableMode::NoTable; }
};

} // namespace annual
