// Paints prepared pages on any paint device.
#include "modreport/PageRenderer.h"

#include "modreport/MemoLayout.h"

#include <QPainter>

namespace modreport {

// Memo rectangles are in millimetres. They are converted to 96-dpi pixels, and the painter is
// scaled from pixels to device dots. At 300 dpi, dotsPerMm is about 11.81 and the scale is 3.125.
void PageRenderer::paint(QPainter& painter, const PreparedPage& page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = dotsPerMm * 25.4 / 96.0; // device dots per 96-dpi pixel
    painter.scale(scale, scale);
    for (const PreparedMemo& memo : page.memos) {
        const QRectF rect(MemoLayout::mmToPx(memo.rect.x()), MemoLayout::mmToPx(memo.rect.y()),
                          MemoLayout::mmToPx(memo.rect.width()), MemoLayout::mmToPx(memo.rect.height()));
        // A fresh layout is built for each memo on every paint, at the memo's current width.
        const MemoLayout layout(memo.style, memo.text, rect.width());
        layout.draw(painter, rect);
    }
    painter.restore();
}

} // namespace modreport
