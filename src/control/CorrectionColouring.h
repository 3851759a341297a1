// Which rows of an open table belong to a failing rule's side, for colouring them in the
// error-correction mode. The side's row label becomes a search text "." + label + "." with every
// "+" and "-" read as "."; row n belongs when ".n." occurs in it, or ".nS" (which opens a range),
// or "Sn." (which closes it), or while a range is open. Rows are walked in the table's order, so a
// range follows the table's row order, not the row numbers.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace control {

class CorrectionColouring
{
public:
    static QString searchText(const QString& rowLabel);
    static QList<int> matchingRows(const QString& rowLabel, const QList<int>& tableRows);

    // The form and table of the first cell reference of a side ("30,1000,..." gives 30 and 1000).
    struct TableRef
    {
        int forma = 0;
        int tabl = 0;
    };
    static std::optional<TableRef> firstTable(const QString& side);
};

} // namespace control
