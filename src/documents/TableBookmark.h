// The table bookmarks of word-processor templates: a name that starts with "t" and a digit names a
// block of a table whose first cell is where the bookmark stands.
//   tT                   the whole table
//   tT_r1tor2            rows r1 to r2, all columns
//   tT_r1tor2_grc1toc2   rows r1 to r2, columns c1 to c2
//   tT_r_grc             one cell
// T is the text between "t" and the first "_" (the four characters after "t" without "_").
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace documents {

struct TableBookmark
{
    int tabl = 0;
    std::optional<int> firstRow, lastRow;       // nothing: the table's first / last row
    std::optional<int> firstColumn, lastColumn; // nothing: the smallest / largest data column
    bool operator==(const TableBookmark&) const = default;
};

class BookmarkError : public std::runtime_error
{
public:
    explicit BookmarkError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Nothing for a name that is no table bookmark ("tel", "OtchYear"); throws BookmarkError when a
// number in the name cannot be read.
std::optional<TableBookmark> parseTableBookmark(const QString& name);

} // namespace documents
