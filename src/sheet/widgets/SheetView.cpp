// The sheet view: geometry of the current sheet (column and row edges in sheet pixels), the four
// panes (corner, frozen rows, frozen columns, scrolled body), selection, keys and the editor.
#include "sheet/widgets/SheetView.h"

#include "sheet/CellAddress.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace sheet {

// Without a book the view makes its own, a child of the view, so it is destroyed with the view.
SheetView::SheetView(QWidget* parent) : QAbstractScrollArea(parent)
{
    m_ownBook = new Workbook(this);
    m_book = m_ownBook;
    connectBook();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

SheetView::SheetView(Workbook* book, QWidget* parent) : QAbstractScrollArea(parent), m_book(book)
{
    connectBook();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

SheetView::~SheetView()
{
    // A book given to the view is often one of its children, destroyed only after this destructor
    // with the rest of the widget: its signals must not reach the view half destroyed.
    disconnect(m_book, nullptr, this, nullptr);
}

void SheetView::connectBook()
{
    // Content changes only repaint; layout changes also recompute the scroll ranges through
    // onLayoutChanged.
    connect(m_book, &Workbook::changed, viewport(), qOverload<>(&QWidget::update));
    connect(m_book, &Workbook::layoutChanged, this, &SheetView::onLayoutChanged);
    // When an outside book is destroyed, the view moves to a fresh book of its own; when the
    // view's own book goes, it is the view being torn down, so nothing is done.
    connect(m_book, &QObject::destroyed, this, [this] {
        if (m_book != m_ownBook) {
            m_ownBook = new Workbook(this);
            m_book = m_ownBook;
            connectBook();
        }
    });
    // Sets the scroll ranges for the new book at once, before any signal from it arrives.
    onLayoutChanged();
}

void SheetView::setWorkbook(Workbook* book)
{
    // A null book or the current one is ignored; an edit in progress is dropped and not saved into
    // the old book.
    if (!book || book == m_book)
        return;
    cancelEdit();
    // The old book's connections are cut from both the view and its viewport, since changed goes
    // to the viewport.
    disconnect(m_book, nullptr, this, nullptr);
    disconnect(m_book, nullptr, viewport(), nullptr);
    m_book = book;
    connectBook();
}

Sheet& SheetView::sheet() const
{
    return m_book->currentSheet();
}

void SheetView::onLayoutChanged()
{
    updateScrollBars();
    viewport()->update();
}

// Geometry must be rebuilt when the current sheet changes, its layout version moves on, or its row
// or column count no longer matches the cached edges.
bool SheetView::isStale() const
{
    const Sheet& s = sheet();
    return m_geometrySheet != &s || m_geometryVersion != s.layoutVersion() ||
           int(m_colX.size()) != s.maxCol() + 1 || int(m_rowY.size()) != s.maxRow() + 1;
}

// Builds running sums of pixel sizes: m_colX[c] is the right edge of column c, and m_colX[0] is 0;
// widths 64 and 80 give edges 0, 64 and 144.
void SheetView::rebuildGeometry() const
{
    if (!isStale())
        return;
    const Sheet& s = sheet();
    m_colX.assign(size_t(s.maxCol()) + 1, 0);
    for (int c = 1; c <= s.maxCol(); ++c)
        m_colX[size_t(c)] = m_colX[size_t(c - 1)] + s.columnWidthPixels(c);
    m_rowY.assign(size_t(s.maxRow()) + 1, 0);
    for (int r = 1; r <= s.maxRow(); ++r)
        m_rowY[size_t(r)] = m_rowY[size_t(r - 1)] + s.rowHeightPixels(r);
    m_geometrySheet = &s;
    m_geometryVersion = s.layoutVersion();
}

int SheetView::headerWidth() const
{
    if (!sheet().showRowHeading())
        return 0;
    // Wide enough for the digits of the last row number plus 10 pixels of padding.
    return fontMetrics().horizontalAdvance(QString::number(sheet().maxRow())) + 10;
}

int SheetView::headerHeight() const
{
    return sheet().showColHeading() ? fontMetrics().height() + 4 : 0;
}

double SheetView::fixedWidth() const
{
    rebuildGeometry();
    // The frozen count is capped at the sheet size, so the index stays inside the edge vector.
    return m_colX[size_t(std::min(sheet().fixedCols(), sheet().maxCol()))];
}

double SheetView::fixedHeight() const
{
    rebuildGeometry();
    return m_rowY[size_t(std::min(sheet().fixedRows(), sheet().maxRow()))];
}

void SheetView::updateScrollBars()
{
    rebuildGeometry();
    const double totalW = m_colX.back();
    const double totalH = m_rowY.back();
    const int w = viewport()->width() - headerWidth();
    const int h = viewport()->height() - headerHeight();
    // The scroll range is the part of the sheet that does not fit: 3000 pixels of columns in a
    // 1000-pixel body leave 0 to 2000.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(totalW - w))));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(totalH - h))));
    // A page step is the scrolling part of the body only, since frozen rows and columns do not
    // move.
    horizontalScrollBar()->setPageStep(std::max(1, int(w - fixedWidth())));
    verticalScrollBar()->setPageStep(std::max(1, int(h - fixedHeight())));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(int(Sheet::twipsToPixels(sheet().defaultRowHeight())));
}

int SheetView::colAtX(double sheetX) const
{
    rebuildGeometry();
    // upper_bound finds the first right edge beyond x: with edges 0, 64, 144, x = 64 gives column
    // 2 and x = 10 gives column 1; zero-width columns have equal edges and are passed over.
    auto it = std::upper_bound(m_colX.begin(), m_colX.end(), sheetX);
    int col = int(it - m_colX.begin());
    // A point before the first column gives column 1, and one past the last gives maxCol.
    return std::clamp(col, 1, sheet().maxCol());
}

int SheetView::rowAtY(double sheetY) const
{
    rebuildGeometry();
    auto it = std::upper_bound(m_rowY.begin(), m_rowY.end(), sheetY);
    int row = int(it - m_rowY.begin());
    return std::clamp(row, 1, sheet().maxRow());
}

double SheetView::viewX(int col) const
{
    rebuildGeometry();
    // maxCol + 1 is allowed, so callers can get the right edge of the last column.
    col = std::clamp(col, 1, sheet().maxCol() + 1);
    const double x = m_colX[size_t(col - 1)];
    // Frozen columns are placed without the scroll offset, all others shifted left by it.
    return headerWidth() + (col <= sheet().fixedCols() ? x : x - horizontalScrollBar()->value());
}

double SheetView::viewY(int row) const
{
    rebuildGeometry();
    row = std::clamp(row, 1, sheet().maxRow() + 1);
    const double y = m_rowY[size_t(row - 1)];
    return headerHeight() + (row <= sheet().fixedRows() ? y : y - verticalScrollBar()->value());
}

bool SheetView::cellAt(QPoint pos, int& row, int& col) const
{
    rebuildGeometry();
    const int hw = headerWidth(), hh = headerHeight();
    // Points on the headings are not cells.
    if (pos.x() < hw || pos.y() < hh)
        return false;
    double sx = pos.x() - hw;
    double sy = pos.y() - hh;
    // Past the frozen area the point is in the scrolling body, so the scroll offset is added to
    // reach sheet coordinates.
    if (sx >= fixedWidth())
        sx += horizontalScrollBar()->value();
    if (sy >= fixedHeight())
        sy += verticalScrollBar()->value();
    // Points beyond the last row or column hit no cell, instead of being clamped to the edge.
    if (sx >= m_colX.back() || sy >= m_rowY.back())
        return false;
    row = rowAtY(sy);
    col = colAtX(sx);
    return true;
}

QRect SheetView::cellRect(int row, int col) const
{
    // A cell inside a merge gets the rectangle of the whole block.
    CellRange m = sheet().mergeAt(row, col);
    if (m.isNull())
        m = CellRange::cell(row, col);
    const double x1 = viewX(m.firstCol), y1 = viewY(m.firstRow);
    const double x2 = viewX(m.lastCol) + sheet().columnWidthPixels(m.lastCol);
    const double y2 = viewY(m.lastRow) + sheet().rowHeightPixels(m.lastRow);
    return QRectF(QPointF(x1, y1), QPointF(x2, y2)).toAlignedRect();
}

// --- painting ---

void SheetView::paintEvent(QPaintEvent*)
{
    rebuildGeometry();
    const Sheet& s = sheet();
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    const int hw = headerWidth(), hh = headerHeight();
    const double fw = fixedWidth(), fh = fixedHeight();
    const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
    const double vw = viewport()->width(), vh = viewport()->height();
    SheetRenderer::Options options;
    options.gridLines = s.showGridLines();

    struct Pane
    {
        int r1, r2, c1, c2;
        QRectF clip;
    };
    const int fr = std::min(s.fixedRows(), s.maxRow());
    const int fc = std::min(s.fixedCols(), s.maxCol());
    // The body's first row is 0 when every row is frozen, and the panes that need body rows are
    // then left out.
    const int bodyR1 = fr < s.maxRow() ? rowAtY(fh + sy) : 0;
    // Last visible row: the body starts fh + sy into the sheet and is vh - hh - fh pixels high.
    const int bodyR2 = rowAtY(fh + sy + (vh - hh - fh));
    const int bodyC1 = fc < s.maxCol() ? colAtX(fw + sx) : 0;
    const int bodyC2 = colAtX(fw + sx + (vw - hw - fw));
    std::vector<Pane> panes;
    // The scrolling body, frozen rows, frozen columns and corner are painted in that order, each
    // clipped to its own area.
    if (bodyR1 && bodyC1)
        panes.push_back({bodyR1, bodyR2, bodyC1, bodyC2, QRectF(hw + fw, hh + fh, vw, vh)});
    if (fr > 0 && bodyC1)
        panes.push_back({1, fr, bodyC1, bodyC2, QRectF(hw + fw, hh, vw, fh)});
    if (fc > 0 && bodyR1)
        panes.push_back({bodyR1, bodyR2, 1, fc, QRectF(hw, hh + fh, fw, vh)});
    if (fr > 0 && fc > 0)
        panes.push_back({1, fr, 1, fc, QRectF(hw, hh, fw, fh)});
    for (const Pane& pane : panes) {
        // A pane whose rows or columns run backwards has nothing visible and is skipped.
        if (pane.r1 > pane.r2 || pane.c1 > pane.c2)
            continue;
        p.save();
        p.setClipRect(pane.clip);
        // The pane's top-left cell is placed where viewX and viewY put it, so the renderer and hit
        // testing agree on positions.
        m_renderer.paint(p, s, CellRange(pane.r1, pane.c1, pane.r2, pane.c2),
                         QPointF(viewX(pane.c1), viewY(pane.r1)), options);
        p.restore();
    }
    // Lines that mark the frozen panes.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    if (fr > 0)
        p.drawLine(QPointF(hw, hh + fh), QPointF(vw, hh + fh));
    if (fc > 0)
        p.drawLine(QPointF(hw + fw, hh), QPointF(hw + fw, vh));
    paintSelection(p);
    paintHeadings(p);
}

void SheetView::paintSelection(QPainter& p)
{
    const Sheet& s = sheet();
    p.save();
    // Clipping starts below and right of the headings, so selection fill never covers them.
    p.setClipRect(QRect(headerWidth(), headerHeight(), viewport()->width(), viewport()->height()));
    const QColor fill(0x33, 0x66, 0xCC, 40);
    for (const CellRange& r : s.selections()) {
        // A one-cell range is shown only by the active-cell frame drawn after the loop.
        if (r.rowCount() == 1 && r.colCount() == 1)
            continue;
        // Ranges may run past the sheet, for a whole row or column say, so the far corner is
        // capped at maxRow and maxCol.
        const int lastRow = std::min(r.lastRow, s.maxRow());
        const int lastCol = std::min(r.lastCol, s.maxCol());
        const QRectF rect(QPointF(viewX(r.firstCol), viewY(r.firstRow)),
                          QPointF(viewX(lastCol) + s.columnWidthPixels(lastCol),
                                  viewY(lastRow) + s.rowHeightPixels(lastRow)));
        p.fillRect(rect, fill);
        p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 1));
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // The active cell's frame covers its whole merge block and is drawn inset by one pixel so the
    // 2-pixel pen stays inside the cell.
    const QRect active = cellRect(s.activeRow(), s.activeCol());
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(active.adjusted(1, 1, -1, -1));
    p.restore();
}

void SheetView::paintHeadings(QPainter& p)
{
    const Sheet& s = sheet();
    const int hw = headerWidth(), hh = headerHeight();
    if (!hw && !hh)
        return;
    const QColor face(0xEE, 0xEE, 0xEE);
    p.setFont(font());
    const double vw = viewport()->width(), vh = viewport()->height();
    if (hh) {
        p.save();
        p.setClipRect(QRectF(hw, 0, vw, hh));
        p.fillRect(QRectF(0, 0, vw, hh), face);
        for (int c = 1; c <= s.maxCol(); ++c) {
            const double x = viewX(c), w = s.columnWidthPixels(c);
            // A scrolled column whose right edge lies under the frozen columns is hidden by them
            // and gets no heading.
            if (c > s.fixedCols() && x + w < hw + fixedWidth())
                continue;
            // Columns run left to right, so the first one starting past the viewport ends the
            // loop.
            if (x > vw)
                break;
            // Hidden, zero-width columns get no heading.
            if (w <= 0)
                continue;
            const QRectF r(x, 0, w, hh);
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, columnName(c));
        }
        p.restore();
    }
    if (hw) {
        p.save();
        p.setClipRect(QRectF(0, hh, hw, vh));
        p.fillRect(QRectF(0, 0, hw, vh), face);
        // The first body row shown is the one at the top of the scrolled area; with every row
        // frozen it is row 1 and the loop below starts after the frozen rows.
        const int first =
            s.fixedRows() < s.maxRow() ? rowAtY(fixedHeight() + verticalScrollBar()->value()) : 1;
        auto paintRow = [&](int r) {
            const double y = viewY(r), h = s.rowHeightPixels(r);
            if (h <= 0)
                return;
            const QRectF rect(0, y, hw, h);
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
            p.setPen(Qt::black);
            p.drawText(rect, Qt::AlignCenter, QString::number(r));
        };
        // Frozen rows are always labelled; body rows follow until one starts below the viewport.
        for (int r = 1; r <= std::min(s.fixedRows(), s.maxRow()); ++r)
            paintRow(r);
        for (int r = std::max(first, s.fixedRows() + 1); r <= s.maxRow() && viewY(r) < vh; ++r)
            paintRow(r);
        p.restore();
    }
    // Fills the square where both headings meet so it is the heading colour.
    if (hw && hh)
        p.fillRect(QRectF(0, 0, hw, hh), face);
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SheetView::scrollContentsBy(int, int)
{
    // An open editor is moved with its cell as the view scrolls.
    if (m_editor)
        m_editor->setGeometry(cellRect(m_editRow, m_editCol));
    viewport()->update();
}

void SheetView::scrollToCell(int row, int col)
{
    rebuildGeometry();
    const Sheet& s = sheet();
    // The scrolling part of the body, without headings and frozen panes.
    const double bodyW = viewport()->width() - headerWidth() - fixedWidth();
    const double bodyH = viewport()->height() - headerHeight() - fixedHeight();
    // Frozen columns and rows are always in view, so only the others may need scrolling.
    if (col > s.fixedCols()) {
        const double left = m_colX[size_t(col - 1)] - fixedWidth();
        const double right = m_colX[size_t(col)] - fixedWidth();
        auto* bar = horizontalScrollBar();
        // A cell left of view scrolls to its left edge; one right of view scrolls until its right
        // edge shows, but never past its left edge, so a cell wider than the body shows its start.
        if (left < bar->value())
            bar->setValue(int(left));
        else if (right > bar->value() + bodyW)
            bar->setValue(int(std::ceil(std::min(left, right - bodyW))));
    }
    if (row > s.fixedRows()) {
        const double top = m_rowY[size_t(row - 1)] - fixedHeight();
        const double bottom = m_rowY[size_t(row)] - fixedHeight();
        auto* bar = verticalScrollBar();
        if (top < bar->value())
            bar->setValue(int(top));
        else if (bottom > bar->value() + bodyH)
            bar->setValue(int(std::ceil(std::min(top, bottom - bodyH))));
    }
}

// --- selection ---

void SheetView::setActive(int row, int col, bool extend, bool addRange)
{
    Sheet& s = sheet();
    row = std::clamp(row, 1, s.maxRow());
    col = std::clamp(col, 1, s.maxCol());
    if (extend) {
        // Extending keeps the anchor from the last non-extending call and makes the last range
        // span from it to the new cell.
        replaceLastRange(CellRange(m_anchorRow, m_anchorCol, row, col));
        s.setActiveCell(row, col, false);
    } else {
        const CellRange m = s.mergeAt(row, col);
        // A cell in a merged block selects the whole block and becomes active at its top-left,
        // while the anchor stays on the cell that was hit.
        const CellRange target = m.isNull() ? CellRange::cell(row, col) : m;
        m_anchorRow = row;
        m_anchorCol = col;
        if (addRange) {
            s.setActiveCell(target.firstRow, target.firstCol, false);
            s.addSelection(target);
        } else {
            s.setActiveCell(target.firstRow, target.firstCol, false);
            s.setSelection(target);
        }
    }
    scrollToCell(row, col);
    viewport()->update();
    emit selectionChanged();
}

// Selections can only be replaced as a whole, so the list is copied, its last range swapped, and
// the sheet refilled with the first range followed by the rest.
void SheetView::replaceLastRange(const CellRange& range)
{
    Sheet& s = sheet();
    std::vector<CellRange> ranges = s.selections();
    if (ranges.empty())
        ranges.push_back(range);
    else
        ranges.back() = range;
    s.setSelection(ranges.front());
    for (size_t i = 1; i < ranges.size(); ++i)
        s.addSelection(ranges[i]);
}

void SheetView::moveActive(int dRow, int dCol, bool extend)
{
    const Sheet& s = sheet();
    int row = s.activeRow();
    int col = s.activeCol();
    if (!extend) {
        // Step out of a merged block from its far edge.
        const CellRange m = s.mergeAt(row, col);
        if (!m.isNull()) {
            if (dRow > 0)
                row = m.lastRow;
            if (dCol > 0)
                col = m.lastCol;
        }
    }
    // Takes |d| steps, each over any run of hidden lines; if only hidden lines remain before the
    // edge, the move stops at the last visible line reached. From row 5 with row 6 hidden, one
    // step down lands on 7.
    auto step = [&](int& v, int d, int max, auto hidden) {
        int n = v;
        for (int i = 0; i < std::abs(d); ++i) {
            int next = n + (d > 0 ? 1 : -1);
            while (next >= 1 && next <= max && hidden(next))
                next += d > 0 ? 1 : -1;
            if (next < 1 || next > max)
                break;
            n = next;
        }
        v = n;
    };
    step(row, dRow, s.maxRow(), [&](int r) { return s.isRowHidden(r); });
    step(col, dCol, s.maxCol(), [&](int c) { return s.isColumnHidden(c); });
    setActive(row, col, extend, false);
}

// --- editing ---

bool SheetView::isEditing() const
{
    return m_editor != nullptr;
}

bool SheetView::editActiveCell(const QString& initialText, bool replace)
{
    Sheet& s = sheet();
    const int row = s.activeRow(), col = s.activeCol();
    // A cell that is not editable gets no editor, and false tells the caller nothing was started.
    if (!s.isEditable(row, col))
        return false;
    cancelEdit();
    m_editRow = row;
    m_editCol = col;
    auto* editor = new QLineEdit(viewport());
    editor->setFrame(false);
    editor->setFont(m_renderer.fontFor(s, s.formatIndex(row, col), viewport()->logicalDpiY()));
    // Typing starts with the typed text in place of the cell's content; F2 and double-click start
    // from the cell's current entry.
    editor->setText(replace ? initialText : s.entry(row, col));
    editor->setGeometry(cellRect(row, col).adjusted(1, 1, -1, -1));
    // The filter lets the view see the editor's Enter, Tab, arrow, Escape and focus-out events.
    editor->installEventFilter(this);
    m_editor = editor;
    editor->show();
    editor->setFocus();
    return true;
}

// m_editor is cleared before anything else, so a queued focus-out commit or a second call finds no
// editor and does nothing.
void SheetView::commitEdit()
{
    if (!m_editor)
        return;
    const QString text = m_editor->text();
    const int row = m_editRow, col = m_editCol;
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    // deleteLater because this often runs from inside the editor's own key event.
    editor->deleteLater();
    setFocus();
    Sheet& s = sheet();
    // Editability is checked again, since the sheet may have changed while the editor was open;
    // unchanged text marks nothing as modified.
    if (s.isEditable(row, col) && text != s.entry(row, col)) {
        // Emptying a cell clears its value only, keeping its format.
        if (text.isEmpty())
            s.clearRange(CellRange::cell(row, col), ClearKind::Values);
        else
            s.setEntry(row, col, text);
        m_book->setModified(true);
        emit cellEdited(row, col);
    }
}

void SheetView::cancelEdit()
{
    if (!m_editor)
        return;
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    setFocus();
}

bool SheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every key is reported to listeners before it is handled, including ones the editor then
        // consumes.
        emit keyPressed(key->key(), key->modifiers());
        switch (key->key()) {
        case Qt::Key_Escape: cancelEdit(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitEdit();
            // Enter commits and moves right or down, as m_enterRight chooses.
            m_enterRight ? moveActive(0, 1, false) : moveActive(1, 0, false);
            return true;
        case Qt::Key_Tab:
            commitEdit();
            moveActive(0, 1, false);
            return true;
        case Qt::Key_Backtab:
            commitEdit();
            moveActive(0, -1, false);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            commitEdit();
            moveActive(key->key() == Qt::Key_Up ? -1 : 1, 0, false);
            return true;
        default: break;
        }
    }
    // The commit is queued so focus can settle first; if the editor has focus again by then, or is
    // already gone, nothing happens.
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        // Clicking elsewhere keeps what was typed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_editor && !m_editor->hasFocus())
                    commitEdit();
            },
            Qt::QueuedConnection);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool SheetView::focusNextPrevChild(bool)
{
    // Returning false stops Tab from moving focus to the next widget, so keyPressEvent receives
    // it.
    return false; // Tab moves between cells
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    emit keyPressed(event->key(), event->modifiers());
    Sheet& s = sheet();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A page is as many default-height rows as fit in the scrolling body, at least 1.
    const int pageRows = std::max(1, int((viewport()->height() - headerHeight() - fixedHeight()) /
                                         Sheet::twipsToPixels(s.defaultRowHeight())));
    switch (event->key()) {
    case Qt::Key_Up: moveActive(-1, 0, shift); return;
    case Qt::Key_Down: moveActive(1, 0, shift); return;
    case Qt::Key_Left: moveActive(0, -1, shift); return;
    case Qt::Key_Right: moveActive(0, 1, shift); return;
    case Qt::Key_Tab: moveActive(0, 1, false); return;
    case Qt::Key_Backtab: moveActive(0, -1, false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_enterRight ? moveActive(0, 1, false) : moveActive(1, 0, false); return;
    case Qt::Key_PageDown: moveActive(pageRows, 0, shift); return;
    case Qt::Key_PageUp: moveActive(-pageRows, 0, shift); return;
    // Home goes to column 1 of the current row; with Ctrl, to the first cell of the sheet.
    case Qt::Key_Home: setActive(ctrl ? 1 : s.activeRow(), 1, shift, false); return;
    case Qt::Key_End:
        // End goes to the last used column, with Ctrl also to the last used row, never below 1.
        setActive(ctrl ? std::max(1, s.lastUsedRow()) : s.activeRow(), std::max(1, s.lastUsedCol()), shift,
                  false);
        return;
    case Qt::Key_F2: editActiveCell(); return;
    // Delete clears values in every editable, non-empty cell of all selected ranges and reports
    // one edit at the active cell; Shift+Delete falls through to the shortcut checks below.
    case Qt::Key_Delete:
        if (!shift) {
            bool changed = false;
            for (const CellRange& r : s.selections())
                for (int row = r.firstRow; row <= std::min(r.lastRow, s.maxRow()); ++row)
                    for (int col = r.firstCol; col <= std::min(r.lastCol, s.maxCol()); ++col)
                        if (s.isEditable(row, col) && !s.isEmpty(row, col)) {
                            s.clearRange(CellRange::cell(row, col), ClearKind::Values);
                            changed = true;
                        }
            if (changed)
                emit cellEdited(s.activeRow(), s.activeCol());
            return;
        }
        break;
    default: break;
    }
    if (event->matches(QKeySequence::Copy) || (ctrl && event->key() == Qt::Key_Insert)) {
        // Only the first selected range is copied.
        const CellRange r = s.selection(0);
        if (!r.isNull())
            QApplication::clipboard()->setText(s.copyText(r));
        return;
    }
    if (event->matches(QKeySequence::Paste) || (shift && event->key() == Qt::Key_Insert)) {
        if (s.isEditable(s.activeRow(), s.activeCol())) {
            // Pasting starts at the active cell, and only when that cell is editable.
            s.pasteText(s.activeRow(), s.activeCol(), QApplication::clipboard()->text());
            emit cellEdited(s.activeRow(), s.activeCol());
        }
        return;
    }
    const QString text = event->text();
    // A printable character typed without Ctrl or Alt opens the editor with that character as its
    // text.
    if (!text.isEmpty() && text[0].isPrint() && !ctrl && !(event->modifiers() & Qt::AltModifier)) {
        editActiveCell(text, true); // refused on a locked cell under protection
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SheetView::inputMethodEvent(QInputMethodEvent* event)
{
    // Text committed by an input method starts an edit the same way a typed character does.
    if (!event->commitString().isEmpty())
        editActiveCell(event->commitString(), true);
}

// --- mouse ---

void SheetView::mousePressEvent(QMouseEvent* event)
{
    // An open edit is saved before the click acts, so the typed text is kept.
    if (m_editor)
        commitEdit();
    setFocus();
    int row, col;
    if (event->button() != Qt::LeftButton || !cellAt(event->position().toPoint(), row, col))
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Ctrl adds a new range, Shift extends the last one from the anchor.
    setActive(row, col, shift, ctrl);
    m_dragging = true;
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    int row, col;
    if (!m_dragging || !cellAt(event->position().toPoint(), row, col))
        return;
    Sheet& s = sheet();
    // Nothing is redone while the mouse stays in the same cell.
    if (row == s.activeRow() && col == s.activeCol())
        return;
    // Dragging stretches the last range from the anchor set by the press.
    replaceLastRange(CellRange(m_anchorRow, m_anchorCol, row, col));
    s.setActiveCell(row, col, false);
    scrollToCell(row, col);
    viewport()->update();
    emit selectionChanged();
}

void SheetView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void SheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    int row, col;
    if (event->button() != Qt::LeftButton || !cellAt(event->position().toPoint(), row, col))
        return;
    // The double-click ends any drag the first press began.
    m_dragging = false;
    emit cellDoubleClicked(row, col);
    if (m_editOnDoubleClick && !m_editor) {
        Sheet& s = sheet();
        const CellRange m = s.mergeAt(row, col);
        // The editor opens on the top-left cell of a merged block, where the block's value is
        // kept.
        s.setActiveCell(m.isNull() ? row : m.firstRow, m.isNull() ? col : m.firstCol);
        editActiveCell();
    }
}

} // namespace sheet
