/*
 * Finds the cell references of a rule side that combine several rows but name one column other
 * than 1. It asks the source for each such table's first column and warns once per table and
 * column when that first column is 1 and the table is not one of RuleEvaluator's exceptions.
 */
#include "control/RowRangeWarning.h"

#include "control/FigureSource.h"
#include "control/RuleEvaluator.h"

#include <QRegularExpression>

namespace control {

QString RowRangeWarning::text(int tabl, int column)
{
    return QStringLiteral("Внимание: диапазон строк в таблице %1 читает графу 1, а не графу %2")
        .arg(tabl)
        .arg(column);
}

QStringList RowRangeWarning::forSide(const QString& side, FigureSource& source, int year, int kvartal)
{
    QString compact = side;
    compact.removeIf([](QChar c) { return c.isSpace(); });
    // form,table,row expression,single column; a column list ("3.4", "3:5") reads each column.
    static const QRegularExpression reference(
        QStringLiteral("(\\d+),(\\d+),([0-9S+\\-.:]+),(\\d+)(?![0-9.:])"));
    QStringList warnings;
    for (auto it = reference.globalMatch(compact); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString rows = m.captured(3);
        // A single row number reads the named column, so it needs no warning.
        if (!rows.contains(QRegularExpression(QStringLiteral("[S+\\-.:]"))))
            continue;
        const int forma = m.captured(1).toInt();
        const int tabl = m.captured(2).toInt();
        const int column = m.captured(4).toInt();
        if (column == 1 || RuleEvaluator::keepsColumnsWhenFirstIsOne(forma, tabl))
            continue;
        FigureRow layout;
        try {
            // Row 0 of institution 0: only the layout's first column is looked at.
            layout = source.readDataKvartal(year, kvartal, 0, forma, tabl, 0);
        } catch (const FigureSourceError&) {
            continue;
        }
        // A row with no first column gives no warning either.
        if (layout.mincol != 1)
            continue;
        const QString warning = text(tabl, column);
        if (!warnings.contains(warning))
            warnings << warning;
    }
    return warnings;
}

QStringList RowRangeWarning::forRule(const QString& left, const QString& right, FigureSource& source,
                                     int year, int kvartal)
{
    QStringList warnings = forSide(left, source, year, kvartal);
    for (const QString& w : forSide(right, source, year, kvartal)) {
        if (!warnings.contains(w))
            warnings << w;
    }
    return warnings;
}

} // namespace control
