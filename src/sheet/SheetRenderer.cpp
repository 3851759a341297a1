// Cell painting shared by the view and printing.
#include "sheet/SheetRenderer.h"

#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace sheet {

// Returns the text unchanged when its advance fits the width. Otherwise it returns as many '#'
// signs as fit, and at least one. Example: width 20 and a '#' advance of 7 give int(20 / 7) = 2,
// so "##". A zero advance also gives a single '#'.
QString SheetRenderer::shownNumber(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const double hash = metrics.horizontalAdvance(u'#');
    const int count = hash > 0 ? int(width / hash) : 0;
    return QString(std::max(count, 1), u'#');
}

// Signed pixel distance from the left edge of column `from` to the left edge of column `to`.
// Example: 3 to 5 sums the widths of columns 3 and 4, and 5 to 3 gives minus that same sum.
double SheetRenderer::offsetX(const Sheet& sheet, int from, int to)
{
    double x = 0;
    if (to >= from)
        for (int c = from; c < to; ++c)
            x += sheet.columnWidthPixels(c);
    else
        for (int c = to; c < from; ++c)
            x -= sheet.columnWidthPixels(c);
    return x;
}

// Same as offsetX for rows: the signed distance between the top edges of row `from` and row `to`,
// negative when `to` lies above `from`.
double SheetRenderer::offsetY(const Sheet& sheet, int from, int to)
{
    double y = 0;
    if (to >= from)
        for (int r = from; r < to; ++r)
            y += sheet.rowHeightPixels(r);
    else
        for (int r = to; r < from; ++r)
            y -= sheet.rowHeightPixels(r);
    return y;
}

// Caches one font per format index and device dpi. The cache is emptied when the sheet or the
// workbook's default font name or size changes, because formats with an empty name or a size of 0
// take those defaults. A sheet with no workbook uses Arial 10.
QFont SheetRenderer::fontFor(const Sheet& sheet, std::uint32_t formatIndex, double deviceDpi)
{
    const Workbook* book = sheet.workbook();
    const QString defName = book ? book->defaultFontName() : QStringLiteral("Arial");
    const double defSize = book ? book->defaultFontSize() : 10;
    if (m_fontSheet != &sheet || m_fontName != defName || m_fontSize != defSize) {
        m_fonts.clear();
        m_fontSheet = &sheet;
        m_fontName = defName;
        m_fontSize = defSize;
    }
    // For a dpi below 65536, dpi * 16 fits in the low 20 bits, so the index and dpi bits do not
    // overlap. Example: index 3 at 96 dpi gives (3 << 20) ^ 1536.
    const quint64 key = (quint64(formatIndex) << 20) ^ quint64(deviceDpi * 16);
    auto it = m_fonts.constFind(key);
    if (it != m_fonts.constEnd())
        return it.value();
    const FontSpec& f = sheet.formats().at(formatIndex).font;
    // The point size is scaled by 96 / dpi, so a 10-point font on a 192-dpi device is asked for at
    // 5 points. A dpi of 0 or less counts as 96.
    const double size = (f.size > 0 ? f.size : defSize) * 96.0 / (deviceDpi > 0 ? deviceDpi : 96.0);
    QFont font = TextMeasurer::font(f.name.isEmpty() ? defName : f.name, size, f.bold, f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    m_fonts.insert(key, font);
    return font;
}

namespace {

// Does nothing for None. Medium is 2 wide, Thick 3, Dashed and Dotted 1 with their pattern, and
// every other style 1. The pen is not cosmetic, so its width follows the painter's transform.
void drawBorderLine(QPainter& p, const Border& b, QPointF a, QPointF z)
{
    if (b.style == BorderStyle::None)
        return;
    QPen pen(toQColor(b.color));
    pen.setCosmetic(false);
    switch (b.style) {
    case BorderStyle::Medium: pen.setWidthF(2); break;
    case BorderStyle::Thick: pen.setWidthF(3); break;
    case BorderStyle::Dashed:
        pen.setWidthF(1);
        pen.setStyle(Qt::DashLine);
        break;
    case BorderStyle::Dotted:
        pen.setWidthF(1);
        pen.setStyle(Qt::DotLine);
        break;
    default: pen.setWidthF(1); break;
    }
    p.setPen(pen);
    p.drawLine(a, z);
}

// One paint of an area: the cell edges of the area, the merged blocks reaching into it, and the
// passes that draw fills, texts and borders in that order.
class AreaPainter
{
public:
    // m_xs[i] is the left edge of column firstCol + i and m_xs[cols] is the right edge of the last
    // column; m_ys works the same way for rows. Example: origin x 10 with widths 64 and 0 gives
    // {10, 74, 74}. The hidden column's zero-width rectangle is then skipped by the passes.
    AreaPainter(SheetRenderer& renderer, QPainter& painter, const Sheet& sheet, const CellRange& area,
                QPointF origin)
        : m_renderer(renderer), m_painter(painter), m_sheet(sheet), m_area(area), m_origin(origin),
          m_dpi(painter.device() ? painter.device()->logicalDpiY() : 96.0)
    {
        const int cols = area.colCount();
        const int rows = area.rowCount();
        m_xs.resize(size_t(cols) + 1);
        m_ys.resize(size_t(rows) + 1);
        m_xs[0] = origin.x();
        for (int i = 0; i < cols; ++i)
            m_xs[size_t(i) + 1] = m_xs[size_t(i)] + sheet.columnWidthPixels(area.firstCol + i);
        m_ys[0] = origin.y();
        for (int i = 0; i < rows; ++i)
            m_ys[size_t(i) + 1] = m_ys[size_t(i)] + sheet.rowHeightPixels(area.firstRow + i);
        // Keeps every block that touches the area, including blocks that start above or left of
        // it.
        for (const CellRange& m : sheet.merges())
            if (m.intersects(area))
                m_blocks.push_back(m);
    }

    // 1. Fills and grid lines of single cells.
    void fillCells(const SheetRenderer::Options& options)
    {
        // A pen width of 0 draws one-pixel lines. Each cell draws only its right and bottom edges,
        // so the area's own left and top edges get no grid line here.
        const QPen gridPen(options.gridColor, 0);
        for (int row = m_area.firstRow; row <= m_area.lastRow; ++row) {
            // A row with height 0 is hidden and gets no fill, grid, text or border.
            if (m_sheet.rowHeightPixels(row) <= 0)
                continue;
            for (int col = m_area.firstCol; col <= m_area.lastCol; ++col) {
                const QRectF r = cellRect(row, col);
                if (r.width() <= 0)
                    continue;
                const CellFormat& f = m_sheet.format(row, col);
                // Only the pattern's foreground colour is painted; the background colour plays no
                // part here.
                if (f.pattern > 0)
                    m_painter.fillRect(r, toQColor(f.patternFg));
                if (options.gridLines) {
                    m_painter.setPen(gridPen);
                    m_painter.drawLine(r.topRight(), r.bottomRight());
                    m_painter.drawLine(r.bottomLeft(), r.bottomRight());
                }
            }
        }
    }

    // 2. Merged blocks are one cell: clear their inside and fill them with the first cell's fill.
    void fillBlocks()
    {
        // Runs after fillCells so that it paints over the grid lines inside each block. An
        // unfilled block is cleared to white 1 pixel short on the right and bottom, which keeps
        // the grid lines on its own right and bottom edges.
        for (const CellRange& m : m_blocks) {
            const CellFormat& f = m_sheet.format(m.firstRow, m.firstCol);
            QRectF r = blockRect(m);
            if (f.pattern > 0)
                m_painter.fillRect(r, toQColor(f.patternFg));
            else
                m_painter.fillRect(r.adjusted(0, 0, -1, -1), Qt::white);
        }
    }

    // 3. Texts of single cells, then of merged blocks.
    void drawTexts()
    {
        for (int row = m_area.firstRow; row <= m_area.lastRow; ++row) {
            if (m_sheet.rowHeightPixels(row) <= 0)
                continue;
            for (int col = m_area.firstCol; col <= m_area.lastCol; ++col) {
                // Cells with no stored entry or no value have nothing to draw.
                if (!m_sheet.hasCell(row, col) || m_sheet.isEmpty(row, col))
                    continue;
                // Cells inside a block are drawn once, by the block loop below. mergeAt is only
                // asked when some block reaches into the area.
                if (!m_blocks.empty() && !m_sheet.mergeAt(row, col).isNull())
                    continue;
                const QRectF r = cellRect(row, col);
                if (r.width() <= 0)
                    continue;
                drawText(row, col, r, runOnClip(row, col, r));
            }
        }
        // Each block shows its top-left cell's text over the whole block, with no run-on.
        for (const CellRange& m : m_blocks)
            drawText(m.firstRow, m.firstCol, blockRect(m), QRectF());
    }

    // 4. Borders, drawn last so that fills do not hide them. Inside a merged block only the sides
    // on the block's edge are drawn.
    void drawBorders()
    {
        for (int row = m_area.firstRow; row <= m_area.lastRow; ++row) {
            if (m_sheet.rowHeightPixels(row) <= 0)
                continue;
            for (int col = m_area.firstCol; col <= m_area.lastCol; ++col) {
                // Only stored cells can carry a border format.
                if (!m_sheet.hasCell(row, col))
                    continue;
                const CellFormat& f = m_sheet.format(row, col);
                if (f.left.style == BorderStyle::None && f.right.style == BorderStyle::None &&
                    f.top.style == BorderStyle::None && f.bottom.style == BorderStyle::None)
                    continue;
                const QRectF r = cellRect(row, col);
                if (r.width() <= 0)
                    continue;
                // A cell inside a block draws only the sides that lie on the block's outer edge,
                // so the block reads as one cell.
                const CellRange m = m_blocks.empty() ? CellRange() : m_sheet.mergeAt(row, col);
                const bool inBlock = !m.isNull();
                if (!inBlock || row == m.firstRow)
                    drawBorderLine(m_painter, f.top, r.topLeft(), r.topRight());
                if (!inBlock || row == m.lastRow)
                    drawBorderLine(m_painter, f.bottom, r.bottomLeft(), r.bottomRight());
                if (!inBlock || col == m.firstCol)
                    drawBorderLine(m_painter, f.left, r.topLeft(), r.bottomLeft());
                if (!inBlock || col == m.lastCol)
                    drawBorderLine(m_painter, f.right, r.topRight(), r.bottomRight());
            }
        }
    }

private:
    // The cell must lie inside the area, because the precomputed edge vectors hold only the area's
    // columns and rows.
    QRectF cellRect(int row, int col) const
    {
        const size_t c = size_t(col - m_area.firstCol), r = size_t(row - m_area.firstRow);
        return QRectF(QPointF(m_xs[c], m_ys[r]), QPointF(m_xs[c + 1], m_ys[r + 1]));
    }

    // Example: an area starting at column 3 with a block starting at column 2 that is 50 pixels
    // wide gives x = origin - 50, so the block reaches left of the area.
    QRectF blockRect(const CellRange& m) const
    {
        const double x = m_origin.x() + SheetRenderer::offsetX(m_sheet, m_area.firstCol, m.firstCol);
        const double y = m_origin.y() + SheetRenderer::offsetY(m_sheet, m_area.firstRow, m.firstRow);
        return QRectF(x, y, SheetRenderer::offsetX(m_sheet, m.firstCol, m.lastCol + 1),
                      SheetRenderer::offsetY(m_sheet, m.firstRow, m.lastRow + 1));
    }

    // Unwrapped left texts run on over empty neighbours: the rectangle they may use, or a null one.
    QRectF runOnClip(int row, int col, const QRectF& r) const
    {
        // Only unwrapped text that is left-aligned, or General with a text value, may run on.
        const CellFormat& f = m_sheet.format(row, col);
        if (f.wrap ||
            !(f.hAlign == HAlign::Left || (f.hAlign == HAlign::General && m_sheet.value(row, col).isText())))
            return QRectF();
        int last = col;
        // The run stops at the first cell that has a value or lies in a block, and never goes past
        // the area's last column.
        while (last < m_area.lastCol && m_sheet.isEmpty(row, last + 1) &&
               m_sheet.mergeAt(row, last + 1).isNull())
            ++last;
        // A null rectangle means no neighbour is free, so the text stays clipped to its own cell.
        return last > col ? QRectF(r.topLeft(), cellRect(row, last).bottomRight()) : QRectF();
    }

    void drawText(int row, int col, const QRectF& rect, QRectF clip)
    {
        const QString text = m_sheet.text(row, col);
        if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
            return;
        const std::uint32_t fi = m_sheet.formatIndex(row, col);
        const CellFormat& f = m_sheet.formats().at(fi);
        const CellValue v = m_sheet.value(row, col);
        Qt::Alignment align;
        switch (f.hAlign) {
        case HAlign::Left: align = Qt::AlignLeft; break;
        case HAlign::Center: align = Qt::AlignHCenter; break;
        case HAlign::Right: align = Qt::AlignRight; break;
        // General alignment puts numbers and errors on the right and everything else on the left.
        case HAlign::General: align = v.isNumber() || v.isError() ? Qt::AlignRight : Qt::AlignLeft; break;
        }
        align |= f.vAlign == VAlign::Top      ? Qt::AlignTop
                 : f.vAlign == VAlign::Center ? Qt::AlignVCenter
                                              : Qt::AlignBottom;
        // Leaves a margin of 2 pixels at the sides and 1 pixel at the top and bottom.
        QRectF textRect = rect.adjusted(2, 1, -2, -1);
        const QFont font = m_renderer.fontFor(m_sheet, fi, m_dpi);
        m_painter.setFont(font);
        // Numbers never wrap nor run on: one that does not fit shows as "#" signs.
        const QString shown =
            v.isNumber()
                ? SheetRenderer::shownNumber(text, QFontMetricsF(font, m_painter.device()), textRect.width())
                : text;
        m_painter.setPen(toQColor(f.font.color));
        m_painter.save();
        // The clip is intersected with any clip already set. The save/restore pair keeps it from
        // carrying over to the next cell.
        m_painter.setClipRect(clip.isNull() ? rect : clip, Qt::IntersectClip);
        if (f.wrap && !v.isNumber()) {
            m_painter.drawText(textRect, int(align) | Qt::TextWordWrap, shown);
        } else {
            // Left-aligned run-on text may extend to the run's right edge, less the same 2-pixel
            // margin.
            if (!clip.isNull() && (align & Qt::AlignLeft))
                textRect.setRight(clip.right() - 2);
            m_painter.drawText(textRect, int(align) | Qt::TextSingleLine, shown);
        }
        m_painter.restore();
    }

    SheetRenderer& m_renderer;
    QPainter& m_painter;
    const Sheet& m_sheet;
    // Only a reference is held, so the area must outlive the painter object. Inside paint it
    // always does.
    const CellRange& m_area;
    QPointF m_origin;
    double m_dpi;
    std::vector<double> m_xs, m_ys;
    std::vector<CellRange> m_blocks; // merged blocks reaching into the area
};

} // namespace

// A null area paints nothing. The order matters: grid and fills first, then block fills that cover
// the grid inside blocks, then texts, then borders on top. save/restore returns the caller's pen,
// font and clip unchanged.
void SheetRenderer::paint(QPainter& painter, const Sheet& sheet, const CellRange& area, QPointF origin,
                          const Options& options)
{
    if (area.isNull())
        return;
    AreaPainter pass(*this, painter, sheet, area, origin);
    painter.save();
    pass.fillCells(options);
    pass.fillBlocks();
    pass.drawTexts();
    pass.drawBorders();
    painter.restore();
}

} // namespace sheet
