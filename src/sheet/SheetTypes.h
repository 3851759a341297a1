// Small value types shared by the sheet component: cell ranges, colours, alignment and border enums.
//
// Conventions of the whole component:
//  - rows and columns count from 1 (row 1, column 1 is cell A1); 0 means "none";
//  - colours are Windows RGB values (0x00BBGGRR, so 255 is red and 14079959 a light grey);
//  - column widths are in 1/256 of the width of one character ("0") of the workbook's default font,
//    row heights in twips (1/20 of a point). Sheet::columnWidthPixels / rowHeightPixels convert them
//    to screen pixels (96 dpi): a row of h twips is h / 15 pixels; a column of w units is
//    w / 256 * (advance of "0" in the default font, in pixels) plus nothing else. In .xlsx files a
//    column is w / 256 characters wide and a row h / 20 points tall.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace sheet {

using Rgb = std::uint32_t; // Windows RGB: 0x00BBGGRR

inline constexpr Rgb kBlack = 0;
inline constexpr Rgb kWhite = 0xFFFFFF;
inline constexpr Rgb kRed = 255;
inline constexpr Rgb kTeal = 8421376;
inline constexpr Rgb kGrey = 14079959;
inline constexpr Rgb kSilver = 12632256;
inline constexpr Rgb kDarkGreyBorder = 4342338;

inline QColor toQColor(Rgb rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}
inline Rgb fromQColor(const QColor& c)
{
    return Rgb(c.red()) | (Rgb(c.green()) << 8) | (Rgb(c.blue()) << 16);
}

// A rectangle of cells, inclusive, 1-based. A default-constructed range (all 0) is "no range".
struct CellRange
{
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;

    CellRange() = default;
    CellRange(int r1, int c1, int r2, int c2)
        : firstRow(r1 < r2 ? r1 : r2), firstCol(c1 < c2 ? c1 : c2), lastRow(r1 < r2 ? r2 : r1),
          lastCol(c1 < c2 ? c2 : c1)
    {
    }
    static CellRange cell(int row, int col) { return CellRange(row, col, row, col); }

    bool isNull() const { return firstRow <= 0 || firstCol <= 0; }
    int rowCount() const { return isNull() ? 0 : lastRow - firstRow + 1; }
    int colCount() const { return isNull() ? 0 : lastCol - firstCol + 1; }
    bool contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool intersects(const CellRange& o) const
    {
        return !isNull() && !o.isNull() && firstRow <= o.lastRow && o.firstRow <= lastRow &&
               firstCol <= o.lastCol && o.firstCol <= lastCol;
    }
    bool containsRange(const CellRange& o) const
    {
        return contains(o.firstRow, o.firstCol) && contains(o.lastRow, o.lastCol);
    }
    bool operator==(const CellRange&) const = default;
};

enum class HAlign : std::uint8_t { General = 1, Left = 2, Center = 3, Right = 4 };
enum class VAlign : std::uint8_t { Top = 1, Center = 2, Bottom = 3 };
enum class BorderStyle : std::uint8_t { None = 0, Thin = 1, Medium = 2, Thick = 3, Dashed = 4, Dotted = 5 };
enum class ClearKind : std::uint8_t { All, Formats, Values };

} // namespace sheet
