// The heading printed above an annual table: the institution, form, table and year of the table that
// is open, whatever the selection bar has been switched to since it was opened.
//
//     const annual::TablePrintHeading h = annual::printHeadingOf(table.opened(), shared);
//     documents::setUpAnnualTablePrint(settings, h.institution, h.form, h.table, h.year);
#pragma once

#include <QString>

namespace db {
class Transaction;
}

namespace annual {

struct OpenedTable;

struct TablePrintHeading
{
    QString institution;
    QString form;
    QString table;
    QString year;
};

// Reads the institution's (or consolidation's) name from `lpu`; its key when it has no record.
TablePrintHeading printHeadingOf(const OpenedTable& table, db::Transaction& tr);

} // namespace annual
