/*
 * Loads a workbook from a file when constructed and answers lookups against one current sheet,
 * chosen by a 1-based index that starts at 1. Any failure from reading the file leaves the
 * constructor, so no half-read reader exists. Cell text, numbers, the last used cell and the
 * search all go through the current sheet, so selectSheet must be called first to look at another
 * sheet. The search first collects every cell of the range that contains the text, then picks the
 * nearest hit before or after the given position.
 */
#include "office/WorkbookReader.h"

#include "sheet/Workbook.h"

#include <QList>

namespace office {

WorkbookReader::WorkbookReader(const QString& path) : m_book(std::make_unique<sheet::Workbook>())
{
    m_book->read(path);
}

WorkbookReader::~WorkbookReader() = default;

int WorkbookReader::sheetCount() const
{
    return m_book->numSheets();
}

QString WorkbookReader::sheetName(int index) const
{
    return m_book->sheetName(index);
}

// An index outside 1..sheet count is ignored, and the current sheet stays as it was.
void WorkbookReader::selectSheet(int index)
{
    if (index >= 1 && index <= m_book->numSheets())
        m_current = index;
}

QString WorkbookReader::cellText(int row, int col) const
{
    const sheet::Sheet& s = m_book->sheet(m_current);
    if (s.isEmpty(row, col))
        return {};
    const sheet::CellValue v = s.value(row, col);
    // Numbers use 'g' with 15 significant digits. So 1234567.0 becomes "1234567" and 0.1+0.2
    // becomes "0.3", without binary noise.
    if (v.isNumber())
        return QString::number(v.number, 'g', 15);
    return s.text(row, col);
}

std::optional<double> WorkbookReader::cellNumber(int row, int col) const
{
    const sheet::CellValue v = m_book->sheet(m_current).value(row, col);
    if (!v.isNumber())
        return std::nullopt;
    return v.number;
}

CellPosition WorkbookReader::lastUsedCell() const
{
    const sheet::Sheet& s = m_book->sheet(m_current);
    return {s.lastUsedRow(), s.lastUsedCol()};
}

std::optional<CellPosition> WorkbookReader::find(const QString& what, Direction direction,
                                                 std::optional<CellPosition> after, CellPosition first,
                                                 CellPosition last) const
{
    const sheet::Sheet& s = m_book->sheet(m_current);
    // A first position with a row or column below 1 means the used area from (1,1) to the last
    // used cell. Any `last` that was passed is then replaced too.
    if (first.row <= 0 || first.col <= 0) {
        first = {1, 1};
        last = lastUsedCell();
    }
    QList<CellPosition> hits;
    s.forEachCell([&](int row, int col) {
        if (row < first.row || row > last.row || col < first.col || col > last.col || s.isEmpty(row, col))
            return;
        // Formula cells are matched against their formula text, and other cells against the text
        // cellText gives.
        const QString text = s.hasFormula(row, col) ? s.formula(row, col) : cellText(row, col);
        if (text.contains(what, Qt::CaseSensitive))
            hits.append({row, col});
    });
    auto before = [](const CellPosition& a, const CellPosition& b) {
        return a.row < b.row || (a.row == b.row && a.col < b.col);
    };
    // Next returns the first collected hit that lies after `after` in row-then-column order.
    // Previous walks the list backwards for the first hit before it. With hits (2,3) and (5,1) and
    // after = (2,3), Next gives (5,1) and Previous gives nothing.
    if (direction == Direction::Next) {
        for (const CellPosition& p : hits)
            if (!after || before(*after, p))
                return p;
    } else {
        for (auto it = hits.crbegin(); it != hits.crend(); ++it)
            if (!after || before(*it, *after))
                return *it;
    }
    return std::nullopt;
}

} // namespace office
