/*
 * Turns template bookmark names into a table number and optional row and column ranges. Every
 * number in the name goes through one helper, which throws BookmarkError naming the whole bookmark
 * when a piece is not an integer.
 */
#include "documents/TableBookmark.h"

namespace documents {

namespace {

int number(const QString& text, const QString& name)
{
    bool ok = false;
    // Surrounding spaces are ignored; an empty piece fails to read and throws.
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw BookmarkError(
            QStringLiteral("Не удаётся прочитать номер \"%1\" в закладке шаблона \"%2\"").arg(text, name));
    return n;
}

} // namespace

std::optional<TableBookmark> parseTableBookmark(const QString& name)
{
    // Names such as "tel" or "OtchYear" fail this test and are no table bookmark.
    if (name.size() < 2 || name.at(0) != QLatin1Char('t') || !name.at(1).isDigit())
        return std::nullopt;
    TableBookmark b;
    const qsizetype us = name.indexOf(QLatin1Char('_'));
    // Without "_" the table number is read from up to four characters after "t", so "t12" gives
    // 12. With "_" it is the text between "t" and "_", so "t3_5" gives 3.
    b.tabl = number(us < 0 ? name.mid(1, 4) : name.mid(1, us - 1), name);
    if (us < 0)
        return b;
    // Both markers are searched from the first "_" onward, so a "to" or "gr" inside the table
    // number is never found.
    const qsizetype gr = name.indexOf(QStringLiteral("gr"), us);
    const qsizetype to = name.indexOf(QStringLiteral("to"), us);
    // "gr" with no "to" before it means one row. For "t3_5_gr2to4": us 2, gr 5, the row text is
    // mid(3, 5 - 2 - 2) = "5" (the length drops the "_" before "gr"), and columns "2to4" give 2 to
    // 4. Columns "2" alone give 2 to 2.
    if (gr >= 0 && (to < 0 || to > gr)) {
        // tT_r_grc: the row up to the "_" before "gr", the column after it.
        const int row = number(name.mid(us + 1, gr - us - 2), name);
        b.firstRow = b.lastRow = row;
        const QString cols = name.mid(gr + 2);
        const qsizetype colTo = cols.indexOf(QStringLiteral("to"));
        b.firstColumn = number(colTo < 0 ? cols : cols.left(colTo), name);
        b.lastColumn = colTo < 0 ? *b.firstColumn : number(cols.mid(colTo + 2), name);
    } else if (to >= 0 && gr < 0) {
        // "t3_1to4": us 2, to 4, so rows "1" to "4". The columns stay empty, meaning all data
        // columns.
        b.firstRow = number(name.mid(us + 1, to - us - 1), name);
        b.lastRow = number(name.mid(to + 2), name);
    } else if (to >= 0) {
        b.firstRow = number(name.mid(us + 1, to - us - 1), name);
        // For "t3_1to4_gr2to5" the last row runs from after "to" up to one before "gr", dropping
        // the "_", so it reads "4". The columns are 2 to 5.
        b.lastRow = number(name.mid(to + 2, gr - (to + 2) - 1), name);
        const QString cols = name.mid(gr + 2);
        const qsizetype colTo = cols.indexOf(QStringLiteral("to"));
        b.firstColumn = number(colTo < 0 ? cols : cols.left(colTo), name);
        b.lastColumn = colTo < 0 ? *b.firstColumn : number(cols.mid(colTo + 2), name);
    } else {
        // tT_r: one row, all columns.
        b.firstRow = b.lastRow = number(name.mid(us + 1), name);
    }
    return b;
}

} // namespace documents
