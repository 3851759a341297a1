/*
 * Turns a rule side's row label into a search text and picks the table rows it names; it also
 * reads the form and table numbers from the side's first cell reference.
 */
#include "control/CorrectionColouring.h"

#include <QRegularExpression>

namespace control {

QString CorrectionColouring::searchText(const QString& rowLabel)
{
    // The surrounding dots let the first and last numbers match ".n." just like the inner ones:
    // "1+3S7" becomes ".1.3S7.".
    QString text = QStringLiteral(".") + rowLabel + QStringLiteral(".");
    text.replace(QLatin1Char('+'), QLatin1Char('.'));
    text.replace(QLatin1Char('-'), QLatin1Char('.'));
    return text;
}

QList<int> CorrectionColouring::matchingRows(const QString& rowLabel, const QList<int>& tableRows)
{
    const QString search = searchText(rowLabel);
    QList<int> out;
    bool rangeOpen = false;
    for (int n : tableRows) {
        const QString number = QString::number(n);
        // For the search text ".1.3S7." and rows 1 to 8 in order: 1 matches ".1.", 3 opens the
        // range, 4 to 6 are taken while it is open, 7 closes it, and 8 is left out.
        if (search.contains(QStringLiteral(".") + number + QStringLiteral("S"))) {
            rangeOpen = true;
            out.append(n);
        } else if (search.contains(QStringLiteral("S") + number + QStringLiteral("."))) {
            rangeOpen = false;
            out.append(n);
        } else if (search.contains(QStringLiteral(".") + number + QStringLiteral(".")) || rangeOpen) {
            out.append(n);
        }
    }
    return out;
}

std::optional<CorrectionColouring::TableRef> CorrectionColouring::firstTable(const QString& side)
{
    // Two numbers must each be followed by a comma; a side reading only "30,1000" gives no table.
    static const QRegularExpression ref(QStringLiteral("(\\d+)\\s*,\\s*(\\d+)\\s*,"));
    const auto m = ref.match(side);
    if (!m.hasMatch())
        return std::nullopt;
    return TableRef{m.captured(1).toInt(), m.captured(2).toInt()};
}

} // namespace control
