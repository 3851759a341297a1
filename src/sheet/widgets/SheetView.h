// The sheet on screen: a scroll area that paints the current sheet of a workbook directly (no item
// model in between), with frozen rows and columns (FixedRows, FixedCols), optional row and column
// headings, in-place editing that honours protection, keyboard navigation and multi-range
// selection (Ctrl+click or Ctrl+drag adds a range, Shift extends the last one).
//
// Signals give 1-based rows and columns like the model:
//   keyPressed(key, modifiers)       every key press, before the view acts on it
//   cellDoubleClicked(row, col)      a double click on a cell (editing starts afterwards only when
//                                    the cell is editable and editOnDoubleClick() is on)
//   cellEdited(row, col)             an edit typed in place was stored
//   selectionChanged()
//
// The view does not own the workbook unless it creates one itself (the constructor without a
// workbook). Give it an objectName such as "F2Book2" so tests and readers find it.
#pragma once

#include "sheet/SheetRenderer.h"
#include "sheet/SheetTypes.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <vector>

class QLineEdit;

namespace sheet {

class Workbook;
class Sheet;

class SheetView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);                 // with a workbook of its own
    explicit SheetView(Workbook* book, QWidget* parent = nullptr); // shows a workbook owned elsewhere
    ~SheetView() override;

    Workbook& workbook() const { return *m_book; }
    Sheet& sheet() const; // the current sheet of the workbook
    void setWorkbook(Workbook* book);

    // Enter moves down (default) or right (the quarterly grid).
    void setEnterMovesRight(bool right) { m_enterRight = right; }
    void setEditOnDoubleClick(bool on) { m_editOnDoubleClick = on; }
    bool editOnDoubleClick() const { return m_editOnDoubleClick; }

    // Starts editing the active cell (false when protection refuses it).
    bool editActiveCell(const QString& initialText = QString(), bool replace = false);
    bool isEditing() const;
    void commitEdit();
    void cancelEdit();
    // Makes the cell visible by scrolling.
    void scrollToCell(int row, int col);
    // Cell under a viewport position; false outside the cells.
    bool cellAt(QPoint viewportPos, int& row, int& col) const;
    // Viewport rectangle of a cell (or of its merged block), as currently scrolled.
    QRect cellRect(int row, int col) const;

signals:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void cellDoubleClicked(int row, int col);
    void cellEdited(int row, int col);
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectBook();
    void onLayoutChanged();
    void rebuildGeometry() const;
    void updateScrollBars();
    int headerWidth() const;
    int headerHeight() const;
    double fixedWidth() const;
    double fixedHeight() const;
    int colAtX(double sheetX) const; // sheet x (0 at column 1) -> column
    int rowAtY(double sheetY) const;
    double xOfCol(int col) const { return m_colX[size_t(col - 1)]; }
    double yOfRow(int row) const { return m_rowY[size_t(row - 1)]; }
    double viewX(int col) const; // viewport x of a column's left edge
    double viewY(int row) const;
    void moveActive(int dRow, int dCol, bool extend);
    void replaceLastRange(const CellRange& range);
    void setActive(int row, int col, bool extend, bool addRange);
    void paintHeadings(QPainter& p);
    void paintSelection(QPainter& p);
    bool isStale() const;

    Workbook* m_book = nullptr;
    Workbook* m_ownBook = nullptr;
    SheetRenderer m_renderer;
    mutable std::vector<double> m_colX; // left edge of each column, sheet pixels
    mutable std::vector<double> m_rowY;
    mutable quint64 m_geometryVersion = 0;
    mutable const Sheet* m_geometrySheet = nullptr;
    QPointer<QLineEdit> m_editor;
    int m_editRow = 0, m_editCol = 0;
    int m_anchorRow = 1, m_anchorCol = 1;
    bool m_dragging = false;
    bool m_enterRight = false;
    bool m_editOnDoubleClick = true;
};

} // namespace sheet
