// Lays out, measures and draws the text of one memo cell.
#include "modreport/MemoLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextOption>

namespace modreport {

// The pixel size is kept at 1 or more, so a zero or negative size in a template still gives a
// usable font.
QFont MemoLayout::font(const MemoStyle& style)
{
    QFont font(style.fontName);
    font.setPixelSize(qMax(1, style.fontSizePx));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The document margin is set to zero so that the style's gaps are the only inset. The text width
// is the cell width minus both side gaps, at least 1: a 100 px cell with gapX 2 lays out at 96 px.
MemoLayout::MemoLayout(const MemoStyle& style, const QString& text, double widthPx) : m_style(style)
{
    m_document.setDocumentMargin(0);
    // Design metrics keep the line breaks at the same places whatever device the layout is later
    // painted on.
    m_document.setUseDesignMetrics(true);
    m_document.setDefaultFont(font(style));
    QTextOption option;
    Qt::Alignment alignment = Qt::AlignLeft;
    switch (style.hAlign) {
    case HAlign::Left: alignment = Qt::AlignLeft; break;
    case HAlign::Center: alignment = Qt::AlignHCenter; break;
    case HAlign::Right: alignment = Qt::AlignRight; break;
    case HAlign::Justify: alignment = Qt::AlignJustify; break;
    }
    option.setAlignment(alignment);
    option.setWrapMode(style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    m_document.setDefaultTextOption(option);
    // In HTML, raw line breaks would collapse into spaces, so they become <br/>. "\r\n" is
    // replaced first so it yields one break, not two.
    if (style.html) {
        QString html = text;
        html.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
        html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        m_document.setHtml(html);
    } else {
        m_document.setPlainText(text);
    }
    m_document.setTextWidth(qMax(1.0, widthPx - 2 * style.gapXPx));
}

// An empty text needs no height at all, not even its gaps. Otherwise the height is the laid-out
// text plus the top and bottom gap.
double MemoLayout::neededHeightPx() const
{
    if (m_document.isEmpty())
        return 0;
    return m_document.size().height() + 2 * m_style.gapYPx;
}

// Drawing order: the fill first, then the text clipped to the cell, then the frame on top. The
// outer save and restore leave the caller's painter state unchanged.
void MemoLayout::draw(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    if (m_style.fillColor.isValid())
        painter.fillRect(rect, m_style.fillColor);
    if (!m_document.isEmpty()) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        const double textHeight = m_document.size().height();
        const double inner = rect.height() - 2 * m_style.gapYPx;
        double y = rect.top() + m_style.gapYPx;
        // The text is offset inside the height left after both gaps. With an inner height of 20
        // and text of 14, Center moves it down by 3. Text taller than the cell gets a negative
        // offset and is clipped.
        if (m_style.vAlign == VAlign::Center)
            y += (inner - textHeight) / 2;
        else if (m_style.vAlign == VAlign::Bottom)
            y += inner - textHeight;
        painter.translate(rect.left() + m_style.gapXPx, y);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, m_style.textColor);
        m_document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    // Frame lines run along the cell's edges, so half of the pen width falls outside the
    // rectangle. Square caps make the corners meet.
    if (m_style.frame != FrameNone && m_style.frameWidthPx > 0) {
        QPen pen(m_style.frameColor, m_style.frameWidthPx);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        if (m_style.frame & FrameLeft)
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
        if (m_style.frame & FrameRight)
            painter.drawLine(rect.topRight(), rect.bottomRight());
        if (m_style.frame & FrameTop)
            painter.drawLine(rect.topLeft(), rect.topRight());
        if (m_style.frame & FrameBottom)
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    painter.restore();
}

} // namespace modreport
