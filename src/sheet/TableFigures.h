// The figures a table was opened with, cell by cell, and what saving the table stores for a cell.
// A cell that still holds the figure read stores it unchanged: opening and saving a table touches no
// figure (a stored 2,5 under "0" stays 2,5, shown as 3). Any other cell stores its number rounded as
// its format shows it, halves away from zero (12,345 typed under "0.00" shows and stores 12,35), or
// to the stored decimals under the general format; typed digits are taken exactly, never through a
// binary double.
//
//     sheet::TableFigures figures(4);              // NUMERIC(18,4)
//     figures.place(sheet, row, col, readFigure);  // opening
//     ... the person types ...
//     if (auto v = figures.toStore(sheet, row, col)) store(*v); else refuse("не число");
//     figures.stored(sheet, row, col, *v);         // after the row is written
#pragma once

#include "common/DecimalNumber.h"

#include <QHash>

#include <optional>

namespace sheet {

class Sheet;

class TableFigures
{
public:
    explicit TableFigures(int storedDecimals) : m_storedDecimals(storedDecimals) {}

    void clear() { m_read.clear(); }
    // Shows a figure read from the database in the cell and remembers it.
    void place(Sheet& sheet, int row, int col, const DecimalNumber& figure);
    // What saving stores for the cell; nothing when it holds no number (a text, an error value).
    std::optional<DecimalNumber> toStore(const Sheet& sheet, int row, int col) const;
    // The figure was stored: the cell shows exactly it (a formula stays) and it counts as read.
    void stored(Sheet& sheet, int row, int col, const DecimalNumber& figure);

private:
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    QHash<quint64, DecimalNumber> m_read;
    int m_storedDecimals;
};

} // namespace sheet
