// A warning for rule sides that do not read what they seem to: a row expression with a single
// column over a table whose first column is 1 reads column 1 whatever column it names (see
// RuleEvaluator). Stored rules keep that reading; whoever writes or checks a rule is told about it
// so that new rules are not written against it unknowingly.
#pragma once

#include <QString>
#include <QStringList>

namespace control {

class FigureSource;

class RowRangeWarning
{
public:
    // "Внимание: диапазон строк в таблице <tabl> читает графу 1, а не графу <column>"
    static QString text(int tabl, int column);

    // The warnings of one side (each once, in the order of the side), reading the tables' first
    // columns from source for the given year (kvartal 0: the annual report). A table the source
    // cannot answer for gives no warning.
    static QStringList forSide(const QString& side, FigureSource& source, int year, int kvartal = 0);

    // Both sides of a rule.
    static QStringList forRule(const QString& left, const QString& right, FigureSource& source, int year,
                               int kvartal = 0);
};

} // namespace control
