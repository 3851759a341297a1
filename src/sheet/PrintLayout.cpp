// Page breaking and page painting.
#include "sheet/PrintLayout.h"

#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace sheet {

namespace {
// 72 points and 96 pixels per inch give 72 / 96 = 0.75, so a 64-pixel column is 48 points wide.
constexpr double kPixelToPoint = 0.75; // sheet pixels are 1/96 inch

// Breaks sizes (in points, at scale) into runs that fit the room; a single size larger than the
// room gets a run of its own.
std::vector<std::pair<int, int>> breakRuns(int first, int last, double room,
                                           const std::function<double(int)>& size)
{
    std::vector<std::pair<int, int>> runs;
    int start = first;
    double used = 0;
    for (int i = first; i <= last; ++i) {
        const double s = size(i);
        // The used > 0 test gives a size larger than the room a run of its own, rather than
        // closing an empty run before it. The 0.01 slack keeps sizes that add up to exactly the
        // room on one run. With room 100, sizes 60, 50, 120 and 30 give four runs, one per size,
        // since each neighbouring pair overflows.
        if (used > 0 && used + s > room + 0.01) {
            runs.emplace_back(start, i - 1);
            start = i;
            used = 0;
        }
        used += s;
    }
    // The open run is always closed after the loop, so a range of at least one index yields at
    // least one run.
    runs.emplace_back(start, last);
    return runs;
}
} // namespace

PrintLayout::PrintLayout(const Sheet& sheet) : m_sheet(sheet)
{
    const PrintSettings& p = sheet.printSettings();
    // A4 is 210 x 297 mm, which at 72 points per 25.4 mm gives these sizes; m_paper is set only
    // here, from the orientation at construction.
    const QSizeF a4(595.2756, 841.8898);
    m_paper = p.landscape ? a4.transposed() : a4;
    m_block = p.printArea;
    // Without a print area the block starts at A1 and reaches the last used row and column,
    // widened to the far edge of any merge; an empty sheet still gets a one-cell block.
    if (m_block.isNull()) {
        int rows = sheet.lastUsedRow(), cols = sheet.lastUsedCol();
        for (const CellRange& m : sheet.merges()) {
            rows = std::max(rows, m.lastRow);
            cols = std::max(cols, m.lastCol);
        }
        m_block = CellRange(1, 1, std::max(rows, 1), std::max(cols, 1));
    }
    // A print area may reach past the sheet's extent; only the part inside it is laid out.
    m_block.lastRow = std::min(m_block.lastRow, sheet.maxRow());
    m_block.lastCol = std::min(m_block.lastCol, sheet.maxCol());

    // Margins are in inches and times 72 give points: the default 0.75 + 0.75 inch leaves 595.28 -
    // 108 = 487.28 points across a portrait page.
    const double bodyW = m_paper.width() - (p.leftMargin + p.rightMargin) * 72;
    const double bodyH = m_paper.height() - (p.topMargin + p.bottomMargin) * 72;
    auto colPt = [&](int c) { return sheet.columnWidthPixels(c) * kPixelToPoint; };
    auto rowPt = [&](int r) { return sheet.rowHeightPixels(r) * kPixelToPoint; };
    double titleW = 0, titleH = 0;
    // A title range whose last index is below its first counts as its first row or column alone.
    if (p.titleFirstCol > 0)
        for (int c = p.titleFirstCol; c <= std::max(p.titleLastCol, p.titleFirstCol); ++c)
            titleW += colPt(c);
    if (p.titleFirstRow > 0)
        for (int r = p.titleFirstRow; r <= std::max(p.titleLastRow, p.titleFirstRow); ++r)
            titleH += rowPt(r);
    double totalW = 0, totalH = 0;
    for (int c = m_block.firstCol; c <= m_block.lastCol; ++c)
        totalW += colPt(c);
    for (int r = m_block.firstRow; r <= m_block.lastRow; ++r)
        totalH += rowPt(r);

    // Each of fitWide pages holds bodyW / s points, of which titleW goes to repeated titles. So
    // fitWide * (bodyW / s - titleW) >= totalW gives s <= bodyW * fitWide / (totalW + titleW *
    // fitWide). A 487-point body, one page wide, a 974-point block and no titles give 0.5.
    // Starting from 1 means fitting never enlarges, and 0.1 is the floor.
    if (p.fitToPages) {
        m_scale = 1;
        if (p.fitWide > 0 && totalW > 0)
            m_scale = std::min(m_scale, (bodyW * p.fitWide) / (totalW + titleW * p.fitWide));
        if (p.fitTall > 0 && totalH > 0)
            m_scale = std::min(m_scale, (bodyH * p.fitTall) / (totalH + titleH * p.fitTall));
        m_scale = std::max(m_scale, 0.1);
    } else {
        // The percent is clamped to 10..400 before it becomes a factor, so 150 gives 1.5 and 5
        // gives 0.1.
        m_scale = std::clamp(p.scale, 10, 400) / 100.0;
    }
    // The room per page is in unscaled points less the repeated titles. The floor of 1 keeps
    // breaking going when titles fill the page, with each row or column then getting its own page.
    const double roomW = std::max(1.0, bodyW / m_scale - titleW);
    const double roomH = std::max(1.0, bodyH / m_scale - titleH);
    const auto colRuns = breakRuns(m_block.firstCol, m_block.lastCol, roomW, colPt);
    const auto rowRuns = breakRuns(m_block.firstRow, m_block.lastRow, roomH, rowPt);
    // Column runs form the outer loop, so page index = column run * number of row runs + row run.
    for (const auto& [c1, c2] : colRuns)
        for (const auto& [r1, r2] : rowRuns)
            m_pages.push_back({r1, r2, c1, c2});
}

bool PrintLayout::landscape() const
{
    return m_sheet.printSettings().landscape;
}

QString PrintLayout::expandCodes(const QString& text, int page, int pages, const QDateTime& now)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone '&' at the end of the text is copied as it stands, like any other character.
        if (text[i] != u'&' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        // Codes are matched regardless of case, so &p works like &P.
        const QChar code = text[++i].toUpper();
        if (code == u'P')
            out += QString::number(page);
        else if (code == u'N')
            out += QString::number(pages);
        else if (code == u'D')
            out += QLocale().toString(now.date(), QLocale::ShortFormat);
        else if (code == u'T')
            out += QLocale().toString(now.time(), QLocale::ShortFormat);
        else if (code == u'&')
            out += u'&';
        else
            out += u'&' + text[i]; // section codes are split off by the caller
    }
    return out;
}

void PrintLayout::paintHeaderFooter(QPainter& painter, const QString& text, double y, bool top, int index,
                                    double deviceDpi) const
{
    if (text.isEmpty())
        return;
    // Split into sections: text before any code is centred.
    QString sections[3]; // left, centre, right
    // This starts in the centre section (index 1), so text ahead of any &L, &C or &R is centred.
    int current = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Codes other than &L, &C and &R are copied with both characters, so expandCodes sees them
        // whole. This also keeps "&&L" as a literal ampersand followed by L, not a section switch.
        if (text[i] == u'&' && i + 1 < text.size()) {
            const QChar c = text[i + 1].toUpper();
            if (c == u'L' || c == u'C' || c == u'R') {
                current = c == u'L' ? 0 : c == u'C' ? 1 : 2;
                ++i;
                continue;
            }
            sections[current] += text[i];
            sections[current] += text[++i];
            continue;
        }
        sections[current] += text[i];
    }
    const PrintSettings& p = m_sheet.printSettings();
    QFont font = TextMeasurer::font(QStringLiteral("Arial"), 10 * 72.0 / deviceDpi);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double left = p.leftMargin * 72;
    const double width = m_paper.width() - (p.leftMargin + p.rightMargin) * 72;
    // Header boxes hang 40 points down from y and footer boxes stand 40 points up from it; with
    // the default 0.5-inch header margin, the header box spans 36..76 points.
    const QRectF box(left, top ? y : y - 40, width, 40);
    const Qt::Alignment v = top ? Qt::AlignTop : Qt::AlignBottom;
    const QDateTime now = QDateTime::currentDateTime();
    const Qt::Alignment h[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // All three sections share one box and differ only in horizontal alignment; the page number
    // handed on is index + 1, counted from 1.
    for (int s = 0; s < 3; ++s)
        if (!sections[s].isEmpty())
            painter.drawText(box, int(h[s] | v) | Qt::TextWordWrap,
                             expandCodes(sections[s], index + 1, pageCount(), now));
}

void PrintLayout::paintPage(QPainter& painter, int index, double deviceDpi) const
{
    if (index < 0 || index >= pageCount())
        return;
    const PrintSettings& p = m_sheet.printSettings();
    const Page& pg = m_pages[size_t(index)];
    // Headers and footers are painted before the translate and scale, so they stay in paper points
    // at full size. Save and restore keep this page's transform from reaching the next page.
    painter.save();
    paintHeaderFooter(painter, p.header, p.headerMargin * 72, true, index, deviceDpi);
    paintHeaderFooter(painter, p.footer, m_paper.height() - p.footerMargin * 72, false, index, deviceDpi);
    painter.translate(p.leftMargin * 72, p.topMargin * 72);
    // From here one unit is a sheet pixel: at scale 1, 96 pixels become 72 points, one inch.
    painter.scale(m_scale * kPixelToPoint, m_scale * kPixelToPoint);
    // Now in sheet pixels. Blocks: title corner, title rows, title columns, body.
    SheetRenderer::Options options;
    options.gridLines = p.gridLines;
    const bool titleRows = p.titleFirstRow > 0;
    const bool titleCols = p.titleFirstCol > 0;
    // tr is read only for its rows and tc only for its columns; their zero columns and rows are
    // never used.
    const CellRange tr(p.titleFirstRow, 0, std::max(p.titleLastRow, p.titleFirstRow), 0);
    const CellRange tc(0, p.titleFirstCol, 0, std::max(p.titleLastCol, p.titleFirstCol));
    double titleH = 0, titleW = 0;
    if (titleRows)
        titleH = SheetRenderer::offsetY(m_sheet, tr.firstRow, tr.lastRow + 1);
    if (titleCols)
        titleW = SheetRenderer::offsetX(m_sheet, tc.firstCol, tc.lastCol + 1);
    const double bodyW = SheetRenderer::offsetX(m_sheet, pg.firstCol, pg.lastCol + 1);
    const double bodyH = SheetRenderer::offsetY(m_sheet, pg.firstRow, pg.lastRow + 1);
    auto block = [&](int r1, int r2, int c1, int c2, double x, double y, double w, double h) {
        painter.save();
        // The clip reaches 2 pixels past the block, so lines on its right and bottom edges are not
        // cut off.
        painter.setClipRect(QRectF(x, y, w + 2, h + 2));
        m_renderer.paint(painter, m_sheet, CellRange(r1, c1, r2, c2), QPointF(x, y), options);
        painter.restore();
    };
    // The corner goes at the origin, title rows to its right, title columns below it and the body
    // at (titleW, titleH). Without titles both offsets are 0 and only the body is painted.
    if (titleRows && titleCols)
        block(tr.firstRow, tr.lastRow, tc.firstCol, tc.lastCol, 0, 0, titleW, titleH);
    if (titleRows)
        block(tr.firstRow, tr.lastRow, pg.firstCol, pg.lastCol, titleW, 0, bodyW, titleH);
    if (titleCols)
        block(pg.firstRow, pg.lastRow, tc.firstCol, tc.lastCol, 0, titleH, titleW, bodyH);
    block(pg.firstRow, pg.lastRow, pg.firstCol, pg.lastCol, titleW, titleH, bodyW, bodyH);
    painter.restore();
}

bool PrintLayout::print(QPagedPaintDevice& device, int firstPage, int lastPage) const
{
    if (firstPage <= 0)
        firstPage = 1;
    // A value of 0 means all pages, and out-of-range bounds are clamped, so with 5 pages
    // print(device, 3, 9) prints pages 3 to 5.
    if (lastPage <= 0 || lastPage > pageCount())
        lastPage = pageCount();
    if (firstPage > lastPage)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dpi = device.logicalDpiY();
    // Paint from the paper's corner, not the printable area's.
    const QRectF paper = device.pageLayout().fullRectPixels(int(dpi));
    const QRectF paint = device.pageLayout().paintRectPixels(int(dpi));
    for (int i = firstPage; i <= lastPage; ++i) {
        // newPage is called only between pages, because the device already starts on a fresh one.
        if (i > firstPage)
            device.newPage();
        painter.save();
        painter.translate(paper.left() - paint.left(), paper.top() - paint.top());
        // The factor dpi / 72 makes one unit a point; paintHeaderFooter divides its font size by
        // the same factor.
        painter.scale(dpi / 72.0, dpi / 72.0);
        paintPage(painter, i - 1, dpi);
        painter.restore();
    }
    painter.end();
    return true;
}

bool PrintLayout::printToPdf(const QString& path) const
{
    QPdfWriter pdf(path);
    // At 300 dpi with zero margins, the paint rect and the paper rect coincide, so print
    // translates by nothing.
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                  landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    return print(pdf);
}

} // namespace sheet
