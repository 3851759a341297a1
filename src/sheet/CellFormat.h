// The look of one cell (font, fill, borders, alignment, number format, protection) and the table
// that interns formats so that each cell carries only a small index.
#pragma once

#include "sheet/SheetTypes.h"

#include <QHash>
#include <QString>
#include <vector>

namespace sheet {

struct FontSpec
{
    QString name;    // empty: the workbook's default font
    double size = 0; // points; 0: the default font's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool outline = false; // kept in files; painted as plain text
    bool shadow = false;  // kept in files; painted as plain text
    Rgb color = kBlack;
    bool operator==(const FontSpec&) const = default;
};

struct Border
{
    BorderStyle style = BorderStyle::None;
    Rgb color = kBlack;
    bool operator==(const Border&) const = default;
};

struct CellFormat
{
    FontSpec font;
    // Fill: pattern 0 none, 1 solid (the cell shows patternFg). Other patterns are kept and written
    // to files but painted as solid.
    int pattern = 0;
    Rgb patternFg = kWhite;
    Rgb patternBg = kWhite;
    Border left, top, right, bottom;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    QString numberFormat; // "", "General", "All": general; else a pattern such as "0", "0.0", "0.00"
    bool locked = true;   // locked cells refuse editing while protection is on
    bool hidden = false;  // formula hidden while protection is on
    bool operator==(const CellFormat&) const = default;
};

size_t qHash(const CellFormat& f, size_t seed = 0) noexcept;

// Interns CellFormat values: equal formats share one index. Index 0 is the plain default format.
class FormatTable
{
public:
    FormatTable();
    std::uint32_t intern(const CellFormat& format);
    const CellFormat& at(std::uint32_t index) const { return m_formats[index]; }
    std::uint32_t size() const { return std::uint32_t(m_formats.size()); }

private:
    std::vector<CellFormat> m_formats;
    QHash<CellFormat, std::uint32_t> m_index;
};

} // namespace sheet
