// The clipboard forms of a block of cells.
#include "office/SheetClipboard.h"

#include "sheet/Sheet.h"

#include <QMimeData>

namespace office {

namespace {

// Gives the colour in QColor's "#rrggbb" form, which every HTML reader accepts as a CSS colour.
QString cssColor(sheet::Rgb rgb)
{
    return sheet::toQColor(rgb).name();
}

// Maps a border style to a CSS border shorthand. The widths are 1px for thin, dashed and dotted,
// 2px for medium and 3px for thick. The None style, and any value outside the listed ones, gives
// an empty string, which cellStyle reads as "write no border declaration".
QString cssBorder(const sheet::Border& b)
{
    switch (b.style) {
    case sheet::BorderStyle::None: return QString();
    case sheet::BorderStyle::Thin: return QStringLiteral("1px solid ") + cssColor(b.color);
    case sheet::BorderStyle::Medium: return QStringLiteral("2px solid ") + cssColor(b.color);
    case sheet::BorderStyle::Thick: return QStringLiteral("3px solid ") + cssColor(b.color);
    case sheet::BorderStyle::Dashed: return QStringLiteral("1px dashed ") + cssColor(b.color);
    case sheet::BorderStyle::Dotted: return QStringLiteral("1px dotted ") + cssColor(b.color);
    }
    return QString();
}

// The style attribute of one cell: only what differs from a plain cell.
QString cellStyle(const sheet::CellFormat& f, bool number)
{
    // Declarations are collected here and joined with ';' at the end. Vertical alignment and
    // white-space are added for every cell, whatever its format.
    QStringList css;
    // The font name is wrapped in single quotes, so any quote inside it is removed first;
    // otherwise it would end the CSS string early. For example, O'Name becomes 'OName'.
    if (!f.font.name.isEmpty())
        css << QStringLiteral("font-family:'%1'").arg(QString(f.font.name).remove(u'\''));
    // A size of zero or less counts as unset, so no font-size is written.
    if (f.font.size > 0)
        css << QStringLiteral("font-size:%1pt").arg(f.font.size);
    if (f.font.bold)
        css << QStringLiteral("font-weight:bold");
    if (f.font.italic)
        css << QStringLiteral("font-style:italic");
    // Both flags share one text-decoration. Underline alone gives "underline", strikeout alone
    // gives " line-through" (the leading space is harmless), and both together give "underline
    // line-through".
    if (f.font.underline || f.font.strikeout)
        css << QStringLiteral("text-decoration:%1%2")
                   .arg(f.font.underline ? QStringLiteral("underline") : QString(),
                        f.font.strikeout ? QStringLiteral(" line-through") : QString());
    // Black text is left to the reader's default colour.
    if (f.font.color != sheet::kBlack)
        css << QStringLiteral("color:") + cssColor(f.font.color);
    // Any non-zero pattern is written as a solid background in the pattern's foreground colour.
    // The pattern's shape is not carried over.
    if (f.pattern != 0)
        css << QStringLiteral("background:") + cssColor(f.patternFg);
    switch (f.hAlign) {
    case sheet::HAlign::Left: css << QStringLiteral("text-align:left"); break;
    case sheet::HAlign::Center: css << QStringLiteral("text-align:center"); break;
    case sheet::HAlign::Right: css << QStringLiteral("text-align:right"); break;
    // General alignment follows the value: numbers get right alignment, the way spreadsheets show
    // them. Text gets no text-align and so takes the reader's default.
    case sheet::HAlign::General:
        if (number)
            css << QStringLiteral("text-align:right");
        break;
    }
    // Any vertical alignment other than Top or Center is written as bottom.
    css << (f.vAlign == sheet::VAlign::Top      ? QStringLiteral("vertical-align:top")
            : f.vAlign == sheet::VAlign::Center ? QStringLiteral("vertical-align:middle")
                                                : QStringLiteral("vertical-align:bottom"));
    css << (f.wrap ? QStringLiteral("white-space:normal") : QStringLiteral("white-space:nowrap"));
    // Pairs each CSS property with one of the four borders, so that one loop writes them in left,
    // top, right, bottom order. Edges whose style gives an empty string are skipped.
    const std::pair<const char*, const sheet::Border*> edges[] = {{"border-left", &f.left},
                                                                  {"border-top", &f.top},
                                                                  {"border-right", &f.right},
                                                                  {"border-bottom", &f.bottom}};
    for (const auto& [name, border] : edges) {
        const QString b = cssBorder(*border);
        if (!b.isEmpty())
            css << QString::fromLatin1(name) + u':' + b;
    }
    return css.join(u';');
}

} // namespace

// Builds the table row by row over the inclusive range. Each merged block becomes a single td,
// clipped to the range, and the cells it covers are left out.
QString SheetClipboard::html(const sheet::Sheet& sheet, const sheet::CellRange& range)
{
    // The meta tag declares UTF-8 for readers that take the text as a file. border-collapse makes
    // the borders of neighbouring cells merge instead of doubling.
    QString out = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=utf-8\"></head><body><table border=\"0\" cellspacing=\"0\" "
                                 "style=\"border-collapse:collapse\">");
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        out += QStringLiteral("<tr>");
        for (int col = range.firstCol; col <= range.lastCol; ++col) {
            // Gives the merged block that holds the cell, or a null range when the cell is not
            // merged.
            const sheet::CellRange block = sheet.mergeAt(row, col);
            int rowSpan = 1, colSpan = 1;
            if (!block.isNull()) {
                // A cell inside a block, other than its first one within the range, is covered.
                const int top = std::max(block.firstRow, range.firstRow);
                const int left = std::max(block.firstCol, range.firstCol);
                if (row != top || col != left)
                    continue;
                // Spans are clipped to the range. Take a block over rows 2 to 5 in a range of rows
                // 3 to 10: top is 3, so the td sits on row 3 with rowspan min(5,10)-3+1 = 3, and
                // rows 4 and 5 are skipped.
                rowSpan = std::min(block.lastRow, range.lastRow) - row + 1;
                colSpan = std::min(block.lastCol, range.lastCol) - col + 1;
            }
            // The value is read only to choose the alignment for General cells.
            const sheet::CellValue value = sheet.value(row, col);
            const bool number = value.isNumber();
            out += QStringLiteral("<td");
            if (rowSpan > 1)
                out += QStringLiteral(" rowspan=\"%1\"").arg(rowSpan);
            if (colSpan > 1)
                out += QStringLiteral(" colspan=\"%1\"").arg(colSpan);
            const QString style = cellStyle(sheet.format(row, col), number);
            if (!style.isEmpty())
                out += QStringLiteral(" style=\"%1\"").arg(style.toHtmlEscaped());
            out += u'>';
            // Writes the cell's shown text, escaped, with line breaks turned into <br> so that
            // multi-line cells keep their lines when pasted.
            out += sheet.text(row, col).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table></body></html>");
    return out;
}

// Gives both forms on one new object. The plain text comes from the sheet's copyText, and the HTML
// comes from html().
QMimeData* SheetClipboard::mimeData(const sheet::Sheet& sheet, const sheet::CellRange& range)
{
    auto* data = new QMimeData;
    data->setText(sheet.copyText(range));
    data->setHtml(html(sheet, range));
    return data;
}

} // namespace office
