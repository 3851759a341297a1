// Reading a workbook file the way the callers that look things up in office workbooks need it:
// sheets by number and name, a cell's value, the last used cell and a search for a text. Opens
// .xlsx (values and formats) and legacy .xls (values only).
//
//     office::WorkbookReader book("47 условия.xlsx");       // throws sheet::SheetError
//     book.selectSheet(2);
//     auto hit = book.find(QStringLiteral("Итого"));         // part of a cell, case kept
//     if (hit) text = book.cellText(hit->row, hit->col + 1);
#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace sheet {
class Workbook;
}

namespace office {

struct CellPosition
{
    int row = 0;
    int col = 0;
    bool operator==(const CellPosition&) const = default;
};

class WorkbookReader
{
public:
    explicit WorkbookReader(const QString& path);
    ~WorkbookReader();

    int sheetCount() const;
    QString sheetName(int index) const; // 1-based
    void selectSheet(int index);
    int currentSheet() const { return m_current; }

    // The cell's value as text (numbers in the general format); empty for an empty cell.
    QString cellText(int row, int col) const;
    // Numbers only; nothing for text or empty cells.
    std::optional<double> cellNumber(int row, int col) const;
    // The last used row and column of the current sheet (0, 0 when it is empty).
    CellPosition lastUsedCell() const;

    enum class Direction { Next, Previous };
    // The first cell, by rows, holding `what` as part of its text (case kept) within the range
    // (the whole used area when first is null), after (or before) `after` when given.
    std::optional<CellPosition> find(const QString& what, Direction direction = Direction::Next,
                                     std::optional<CellPosition> after = std::nullopt,
                                     CellPosition first = {}, CellPosition last = {}) const;

    const sheet::Workbook& workbook() const { return *m_book; }

private:
    std::unique_ptr<sheet::Workbook> m_book;
    int m_current = 1;
};

} // namespace office
