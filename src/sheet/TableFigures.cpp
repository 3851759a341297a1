/*
 * Each cell's last known figure is kept in m_read under one 64-bit key packing row and column.
 * place and stored write that entry, and toStore compares the cell's current decimal with it. So a
 * cell counts as unchanged only while nothing has altered it since it was last placed or stored.
 */
#include "sheet/TableFigures.h"

#include "sheet/NumberFormat.h"
#include "sheet/Sheet.h"

namespace sheet {

void TableFigures::place(Sheet& sheet, int row, int col, const DecimalNumber& figure)
{
    sheet.setDecimal(row, col, figure);
    m_read.insert(key(row, col), figure);
}

std::optional<DecimalNumber> TableFigures::toStore(const Sheet& sheet, int row, int col) const
{
    const std::optional<DecimalNumber> held = sheet.decimal(row, col);
    if (!held)
        return std::nullopt;
    const auto read = m_read.constFind(key(row, col));
    if (read != m_read.constEnd() && *read == *held)
        return held;
    // Decimals are capped at m_storedDecimals: with 4 stored decimals, a "0.000000" format still
    // stores 4.
    const int decimals = displayDecimals(sheet.numberFormat(row, col)).value_or(m_storedDecimals);
    return held->rounded(std::min(decimals, m_storedDecimals));
}

void TableFigures::stored(Sheet& sheet, int row, int col, const DecimalNumber& figure)
{
    if (!sheet.hasFormula(row, col) && sheet.decimal(row, col) != figure) {
        // A blank cell stored as 0 stays blank.
        if (!(figure.isZero() && sheet.isEmpty(row, col)))
            sheet.setDecimal(row, col, figure);
    }
    m_read.insert(key(row, col), figure);
}

} // namespace sheet
