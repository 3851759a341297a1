// A1 notation helpers.
#include "sheet/CellAddress.h"

namespace sheet {

// Builds letters in bijective base 26, e.g. 28: rem 1 gives "B", col becomes 1, rem 0 prepends
// "A", giving "AB"; zero or negative input gives an empty string.
QString columnName(int col)
{
    QString name;
    while (col > 0) {
        int rem = (col - 1) % 26;
        name.prepend(QChar('A' + rem));
        col = (col - 1) / 26;
    }
    return name;
}

int columnNumber(const QString& letters)
{
    // Capping at four letters also keeps n within int range.
    if (letters.isEmpty() || letters.size() > 4)
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        char c = ch.toUpper().toLatin1();
        if (c < 'A' || c > 'Z')
            return 0;
        n = n * 26 + (c - 'A' + 1);
    }
    return n;
}

QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row);
}

// Accepts optional '$' markers, e.g. "$B$7" yields row 7, col 2; missing letters or digits,
// trailing text, or row 0 return false and leave row and col untouched.
bool parseCellName(const QString& text, int& row, int& col)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && text[i] == u'$')
        ++i;
    int start = i;
    while (i < n && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    const QString letters = text.mid(start, i - start);
    if (i < n && text[i] == u'$')
        ++i;
    start = i;
    while (i < n && text[i].isDigit())
        ++i;
    if (i != n || start == i)
        return false;
    const int c = columnNumber(letters);
    bool ok = false;
    const int r = text.mid(start).toInt(&ok);
    if (!c || !ok || r < 1)
        return false;
    row = r;
    col = c;
    return true;
}

QString rangeName(const CellRange& range)
{
    if (range.isNull())
        return {};
    // A one-cell range is named as a single cell, e.g. "C4", not "C4:C4".
    if (range.firstRow == range.lastRow && range.firstCol == range.lastCol)
        return cellName(range.firstRow, range.firstCol);
    return cellName(range.firstRow, range.firstCol) + u':' + cellName(range.lastRow, range.lastCol);
}

CellRange parseRangeName(const QString& text)
{
    // Only outer whitespace is trimmed, so a space beside the colon fails parsing; any failure
    // returns a default CellRange.
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    int r1, c1, r2, c2;
    if (colon < 0) {
        if (!parseCellName(t, r1, c1))
            return {};
        return CellRange::cell(r1, c1);
    }
    if (!parseCellName(t.left(colon), r1, c1) || !parseCellName(t.mid(colon + 1), r2, c2))
        return {};
    return CellRange(r1, c1, r2, c2);
}

} // namespace sheet
