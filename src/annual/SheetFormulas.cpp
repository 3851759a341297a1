/*
 * Reads one sum rule into sheet formulas. stripPrefix normalises each side, numberList expands the
 * row and column lists, and the grid maps data numbers to sheet cells. Numbers missing from the
 * grid are skipped rather than failing the rule, and putFormula writes, locks, greys and counts
 * each target cell.
 */
#include "annual/SheetFormulas.h"

#include "sheet/CellAddress.h"
#include "sheet/Sheet.h"

#include <QStringList>

namespace annual {

namespace {

// Spaces are removed everywhere, not only at the ends, so "1 + 2" and "1+2" read alike; the prefix
// is removed once, and only at the start.
QString stripPrefix(QString text, const QString& prefix)
{
    text = text.trimmed();
    text.remove(u' ');
    if (text.startsWith(prefix))
        text.remove(0, prefix.size());
    return text;
}

void putFormula(sheet::Sheet& sheet, int row, int col, const QStringList& names, int& placed)
{
    // A target with no summand in the grid gets no formula and is not counted.
    if (names.isEmpty())
        return;
    sheet.setFormula(row, col, names.join(u'+'));
    const sheet::CellRange cell = sheet::CellRange::cell(row, col);
    sheet.setProtection(cell, true, false);
    sheet.setPattern(cell, 1, sheet::kGrey, sheet::kWhite);
    ++placed;
}

} // namespace

QList<int> numberList(const QString& text)
{
    QList<int> out;
    const QString t = text.trimmed();
    if (t.contains(u':')) {
        const QStringList ends = t.split(u':');
        bool ok1 = false, ok2 = false;
        const int a = ends.value(0).toInt(&ok1);
        const int b = ends.value(1).toInt(&ok2);
        // A range needs exactly two whole-number ends with the second not below the first; "3:1"
        // or "1:2:3" gives an empty list.
        if (ends.size() != 2 || !ok1 || !ok2 || b < a)
            return {};
        for (int i = a; i <= b; ++i)
            out.append(i);
        return out;
    }
    // Empty text gives one empty part, which fails to parse, so the result is empty. Repeats are
    // kept, so "5+5" gives 5, 5.
    for (const QString& part : t.split(u'+')) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        out.append(v);
    }
    return out;
}

int placeFormulaRule(sheet::Sheet& sheet, const SheetGrid& grid, const QString& prefix,
                     const QString& leftusl, const QString& rightusl)
{
    // Example with prefix "f,t,": leftusl "f,t,10,3:5" and rightusl "f,t,1+2+3,3:5" make the right
    // side the sum. Row 10 is the target, and its columns 3 to 5 each get the sum of rows 1, 2 and
    // 3.
    const bool leftSums = leftusl.contains(u'+');
    const QString target = stripPrefix(leftSums ? rightusl : leftusl, prefix);
    const QString sum = stripPrefix(leftSums ? leftusl : rightusl, prefix);
    const int targetComma = target.indexOf(u',');
    const int sumComma = sum.indexOf(u',');
    if (targetComma < 0 || sumComma < 0)
        return 0;
    const QList<int> targetRows = numberList(target.left(targetComma));
    const QList<int> targetCols = numberList(target.mid(targetComma + 1));
    const QString rowPart = sum.left(sumComma);
    int placed = 0;

    if (rowPart.contains(u'+')) {
        // Row sum: the listed rows of each column in a..b go into the target row.
        const QList<int> rows = numberList(rowPart);
        const QList<int> cols = numberList(sum.mid(sumComma + 1));
        if (targetRows.size() != 1 || rows.isEmpty() || !grid.rowOf.contains(targetRows.first()))
            return 0;
        const int targetRow = grid.rowOf.value(targetRows.first());
        // Walks the grid's columns in key order and keeps those in the sum's column list; the
        // target's own column list is not read in this branch.
        for (auto it = grid.colOf.cbegin(); it != grid.colOf.cend(); ++it) {
            if (!cols.contains(it.key()))
                continue;
            QStringList names;
            for (int r : rows)
                if (grid.rowOf.contains(r))
                    names << sheet::cellName(grid.rowOf.value(r), it.value());
            putFormula(sheet, targetRow, it.value(), names, placed);
        }
        return placed;
    }

    // Column sum: in every row of the range, the listed columns go into the target column.
    const QList<int> rows = numberList(rowPart);
    if (rows.isEmpty() || targetCols.size() != 1 || !grid.colOf.contains(targetCols.first()))
        return 0;
    QList<int> sumCols;
    // Each term may carry the prefix again, and only the number after its first comma is read as a
    // column; the rows come from the first term alone. A term without a comma, or with a
    // non-numeric column, drops the whole rule before any cell is written.
    for (const QString& term : sum.split(u'+')) {
        const QString t = stripPrefix(term, prefix);
        const int comma = t.indexOf(u',');
        bool ok = false;
        const int col = comma < 0 ? 0 : t.mid(comma + 1).toInt(&ok);
        if (!ok)
            return 0;
        sumCols.append(col);
    }
    const int targetCol = grid.colOf.value(targetCols.first());
    for (int r : rows) {
        if (!grid.rowOf.contains(r))
            continue;
        const int sheetRow = grid.rowOf.value(r);
        QStringList names;
        for (int c : sumCols)
            if (grid.colOf.contains(c))
                names << sheet::cellName(sheetRow, grid.colOf.value(c));
        putFormula(sheet, sheetRow, targetCol, names, placed);
    }
    return placed;
}

} // namespace annual
