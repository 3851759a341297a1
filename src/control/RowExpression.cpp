/*
 * Expands a row expression into an explicit signed list of one table's rows. The rows are put in
 * display order, and the text is read item by item: an operator, a number, then optionally S or :
 * and a second number. Each item becomes the existing rows it names, each written with its
 * operator, with "." opening the first row and each new group.
 */
#include "control/RowExpression.h"

#include "control/FigureSource.h"

#include <algorithm>

namespace control {
namespace {

// The message quotes the expression as given, blanks included.
[[noreturn]] void malformed(const QString& expression)
{
    throw FigureSourceError("not a row expression: " + expression.toStdString());
}

} // namespace

// rows is taken by value, so sorting it never changes the caller's list.
QString RowExpression::expand(const QString& expression, QList<Row> rows)
{
    const auto displayOrder = [](const Row& a, const Row& b) {
        return a.rang != b.rang ? a.rang < b.rang : a.nstr < b.nstr;
    };
    // Rows usually come in display order already: then they are neither copied nor sorted again.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), displayOrder))
        std::stable_sort(rows.begin(), rows.end(), displayOrder);
    // A linear search where the first row with that number wins; no value means the table has no
    // such row, which drops single items and S ranges with a missing end.
    const auto rangOf = [&rows](int nstr) -> std::optional<int> {
        for (const Row& r : rows) {
            if (r.nstr == nstr)
                return r.rang;
        }
        return std::nullopt;
    };

    QString text = expression;
    text.remove(' ');
    const int n = static_cast<int>(text.size());
    int pos = 0;
    const auto readNumber = [&]() {
        const int start = pos;
        while (pos < n && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        // At most nine digits, so toInt cannot overflow; an operator with no number after it, such
        // as a trailing "+", is malformed.
        if (pos == start || pos - start > 9)
            malformed(expression);
        return QStringView(text).mid(start, pos - start).toInt();
    };

    QString out;
    bool groupPending = false;
    bool firstItem = true;
    while (pos < n) {
        QChar op = '+';
        // Only the first item may leave out its operator; since blanks are already gone, "1 2"
        // reads as row 12.
        if (text[pos] == '+' || text[pos] == '-' || text[pos] == '.')
            op = text[pos++];
        else if (!firstItem)
            malformed(expression);
        firstItem = false;
        const int a = readNumber();
        QList<int> produced;
        if (pos < n && (text[pos] == 'S' || text[pos] == ':')) {
            const QChar kind = text[pos++];
            const int b = readNumber();
            if (kind == 'S') {
                const auto ra = rangOf(a);
                const auto rb = rangOf(b);
                // A range whose first row comes after its last in display order, like 3S1 over
                // rows 1, 2, 4, 3, 5, yields nothing.
                if (ra && rb) {
                    for (const Row& r : rows) {
                        if (r.rang >= *ra && r.rang <= *rb)
                            produced.append(r.nstr);
                    }
                }
            } else {
                for (const Row& r : rows) {
                    if (r.nstr >= a && r.nstr <= b)
                        produced.append(r.nstr);
                }
            }
        } else if (rangOf(a)) {
            produced.append(a);
        }
        if (op == '.')
            groupPending = true;
        for (int i = 0; i < produced.size(); ++i) {
            // For example "-2S4" over rows 1, 2, 4, 3, 5 gives "-2-4"; under "." the further rows
            // get "+".
            QChar rowOp = i == 0 ? op : (op == '-' ? QChar('-') : QChar('+'));
            if (out.isEmpty()) {
                if (rowOp != '-')
                    rowOp = '.'; // the first row starts the first group
                groupPending = false;
            } else if (groupPending) {
                if (rowOp == '-')
                    throw FigureSourceError("a group cannot begin with a subtracted row: " +
                                            expression.toStdString());
                rowOp = '.';
                groupPending = false;
            }
            out += rowOp;
            out += QString::number(produced[i]);
        }
    }
    return out;
}

} // namespace control
