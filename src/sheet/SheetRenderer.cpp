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

QString SheetRenderer::shownNumber(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const double hash = metrics.horizontalAdvance(u'#');
    const int count = hash > 0 ? int(width / hash) : 0;
    return QString(std::max(count, 1), u'#');
}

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
    const quint64 key = (quint64(formatIndex) << 20) ^ quint64(deviceDpi * 16);
    auto it = m_fonts.constFind(key);
    if (it != m_fonts.constEnd())
        return it.value();
    const FontSpec& f = sheet.formats().at(formatIndex).font;
    const double size = (f.size > 0 ? f.size : defSize) * 96.0 / (deviceDpi > 0 ? deviceDpi : 96.0);
    QFont font = TextMeasurer::font(f.name.isEmpty() ? defName : f.name, size, f.bold, f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    m_fonts.insert(key, font);
    return font;
}

namespace {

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

} // namespace

void SheetRenderer::paint(QPainter& painter, const Sheet& sheet, const CellRange& area, QPointF origin,
                          const Options& options)
{
    if (area.isNull())
        return;
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    const int cols = area.colCount();
    const int rows = area.rowCount();
    std::vector<double> xs(size_t(cols) + 1), ys(size_t(rows) + 1);
    xs[0] = origin.x();
    for (int i = 0; i < cols; ++i)
        xs[size_t(i) + 1] = xs[size_t(i)] + sheet.columnWidthPixels(area.firstCol + i);
    ys[0] = origin.y();
    for (int i = 0; i < rows; ++i)
        ys[size_t(i) + 1] = ys[size_t(i)] + sheet.rowHeightPixels(area.firstRow + i);
    auto cellRect = [&](int row, int col) {
        const size_t c = size_t(col - area.firstCol), r = size_t(row - area.firstRow);
        return QRectF(QPointF(xs[c], ys[r]), QPointF(xs[c + 1], ys[r + 1]));
    };
    auto blockRect = [&](const CellRange& m) {
        const double x = origin.x() + offsetX(sheet, area.firstCol, m.firstCol);
        const double y = origin.y() + offsetY(sheet, area.firstRow, m.firstRow);
        return QRectF(x, y, offsetX(sheet, m.firstCol, m.lastCol + 1),
                      offsetY(sheet, m.firstRow, m.lastRow + 1));
    };

    // Merged blocks reaching into the area.
    std::vector<CellRange> blocks;
    for (const CellRange& m : sheet.merges())
        if (m.intersects(area))
            blocks.push_back(m);

    painter.save();
    // 1. Fills and grid lines of single cells.
    const QPen gridPen(options.gridColor, 0);
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        if (sheet.rowHeightPixels(row) <= 0)
            continue;
        for (int col = area.firstCol; col <= area.lastCol; ++col) {
            const QRectF r = cellRect(row, col);
            if (r.width() <= 0)
                continue;
            const CellFormat& f = sheet.format(row, col);
            if (f.pattern > 0)
                painter.fillRect(r, toQColor(f.patternFg));
            if (options.gridLines) {
                painter.setPen(gridPen);
                painter.drawLine(r.topRight(), r.bottomRight());
                painter.drawLine(r.bottomLeft(), r.bottomRight());
            }
        }
    }
    // 2. Merged blocks are one cell: clear their inside and fill them with the first cell's fill.
    for (const CellRange& m : blocks) {
        const CellFormat& f = sheet.format(m.firstRow, m.firstCol);
        QRectF r = blockRect(m);
        if (f.pattern > 0)
            painter.fillRect(r, toQColor(f.patternFg));
        else
            painter.fillRect(r.adjusted(0, 0, -1, -1), Qt::white);
    }
    // 3. Texts.
    auto drawText = [&](int row, int col, const QRectF& rect, QRectF clip) {
        const QString text = sheet.text(row, col);
        if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
            return;
        const std::uint32_t fi = sheet.formatIndex(row, col);
        const CellFormat& f = sheet.formats().at(fi);
        const CellValue v = sheet.value(row, col);
        Qt::Alignment align;
        switch (f.hAlign) {
        case HAlign::Left: align = Qt::AlignLeft; break;
        case HAlign::Center: align = Qt::AlignHCenter; break;
        case HAlign::Right: align = Qt::AlignRight; break;
        case HAlign::General: align = v.isNumber() || v.isError() ? Qt::AlignRight : Qt::AlignLeft; break;
        }
        align |= f.vAlign == VAlign::Top      ? Qt::AlignTop
                 : f.vAlign == VAlign::Center ? Qt::AlignVCenter
                                              : Qt::AlignBottom;
        QRectF textRect = rect.adjusted(2, 1, -2, -1);
        const QFont font = fontFor(sheet, fi, dpi);
        painter.setFont(font);
        // Numbers never wrap nor run on: one that does not fit shows as "#" signs.
        const QString shown =
            v.isNumber() ? shownNumber(text, QFontMetricsF(font, painter.device()), textRect.width()) : text;
        painter.setPen(toQColor(f.font.color));
        painter.save();
        painter.setClipRect(clip.isNull() ? rect : clip, Qt::IntersectClip);
        if (f.wrap && !v.isNumber()) {
            painter.drawText(textRect, int(align) | Qt::TextWordWrap, shown);
        } else {
            if (!clip.isNull() && (align & Qt::AlignLeft))
                textRect.setRight(clip.right() - 2);
            painter.drawText(textRect, int(align) | Qt::TextSingleLine, shown);
        }
        painter.restore();
    };
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        if (sheet.rowHeightPixels(row) <= 0)
            continue;
        for (int col = area.firstCol; col <= area.lastCol; ++col) {
            if (!sheet.hasCell(row, col) || sheet.isEmpty(row, col))
                continue;
            if (!blocks.empty() && !sheet.mergeAt(row, col).isNull())
                continue;
            const QRectF r = cellRect(row, col);
            if (r.width() <= 0)
                continue;
            QRectF clip;
            const CellFormat& f = sheet.format(row, col);
            if (!f.wrap && (f.hAlign == HAlign::Left ||
                            (f.hAlign == HAlign::General && sheet.value(row, col).isText()))) {
                // Unwrapped left texts run on over empty neighbours.
                int last = col;
                while (last < area.lastCol && sheet.isEmpty(row, last + 1) &&
                       sheet.mergeAt(row, last + 1).isNull())
                    ++last;
                if (last > col)
                    clip = QRectF(r.topLeft(), cellRect(row, last).bottomRight());
            }
            drawText(row, col, r, clip);
        }
    }
    for (const CellRange& m : blocks)
        drawText(m.firstRow, m.firstCol, blockRect(m), QRectF());
    // 4. Borders, drawn last so that fills do not hide them. Inside a merged block only the sides
    // on the block's edge are drawn.
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        if (sheet.rowHeightPixels(row) <= 0)
            continue;
        for (int col = area.firstCol; col <= area.lastCol; ++col) {
            if (!sheet.hasCell(row, col))
                continue;
            const CellFormat& f = sheet.format(row, col);
            if (f.left.style == BorderStyle::None && f.right.style == BorderStyle::None &&
                f.top.style == BorderStyle::None && f.bottom.style == BorderStyle::None)
                continue;
            const QRectF r = cellRect(row, col);
            if (r.width() <= 0)
                continue;
            const CellRange m = blocks.empty() ? CellRange() : sheet.mergeAt(row, col);
            const bool inBlock = !m.isNull();
            if (!inBlock || row == m.firstRow)
                drawBorderLine(painter, f.top, r.topLeft(), r.topRight());
            if (!inBlock || row == m.lastRow)
                drawBorderLine(painter, f.bottom, r.bottomLeft(), r.bottomRight());
            if (!inBlock || col == m.firstCol)
                drawBorderLine(painter, f.left, r.topLeft(), r.bottomLeft());
            if (!inBlock || col == m.lastCol)
                drawBorderLine(painter, f.right, r.topRight(), r.bottomRight());
        }
    }
    painter.restore();
}

} // namespace sheet
