// Expansion of a row expression of the rule language over the rows of one table, the same rules as
// the server procedure zamena_posl_new follows (MemoryFigureSource uses it; the procedure tests
// compare the two):
//   N        row N, when the table has it;
//   aSb      the rows from a to b in the table's display order (rang), when both exist;
//   a:b      the rows numbered a to b (a <= nstr <= b), in display order;
//   items are joined by "+" (add), "-" (subtract) and "." (start a new group); an expression may
//   begin with one of them; blanks are ignored.
// The result lists the rows that exist, each preceded by its operator: the first row of an item
// takes the item's operator, the further rows of a range "+" (or "-" under a "-"); the first row of
// the result starts the first group with "." unless it is subtracted. When the rows of a "." item do
// not exist, the next row found starts the group instead. Examples over rows 1, 2, 4, 3, 5 in
// display order: "1S3" gives ".1+2+4+3", "2+5-9" gives ".2+5", "1.2S4" gives ".1.2+4", "-1+2"
// gives "-1+2".
#pragma once

#include <QList>
#include <QString>

namespace control {

class RowExpression
{
public:
    struct Row
    {
        int nstr = 0;
        int rang = 0;
    };

    // Throws FigureSourceError when the text is not a row expression, or when a group would have
    // to begin with a subtracted row.
    static QString expand(const QString& expression, QList<Row> rows);
};

} // namespace control
