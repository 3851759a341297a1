// The sheet view: typing honours protection, double clicks and keys are signalled with 1-based
// cells, Ctrl+click adds ranges, and painting shows fills under frozen panes.
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"
#include "sheet/widgets/WorkbookTabBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace sheet;

namespace {

// Sends one KeyPress per character that carries only text, with key code 0 and no release. Each
// event goes to the current focus widget when there is one. Once the first character opens an
// in-cell editor that takes focus, the remaining characters land in that editor rather than in the
// view.
void typeText(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Sends a single KeyPress with a key code and no text straight to w, whatever has focus. Callers
// pass QApplication::focusWidget() when an open editor must receive the key.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

// Sends a left-button press and then a release at pos, with the global position mapped from the
// same point so both agree. With twice set, a MouseButtonDblClick follows, and no second release
// is sent. Events go to the viewport, where the cells are drawn.
void click(QWidget* viewport, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier, bool twice = false)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                      Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                        Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(viewport, &release);
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                        Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(viewport, &dbl);
    }
}

// Each test gets a shown 600×400 view of a 50×20 sheet. Every cell is locked except (3,3), and
// protection is switched on.
class SheetViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setObjectName("F2Book2");
        view.resize(600, 400);
        view.show();
        Sheet& s = view.sheet();
        s.setMaxRow(50);
        s.setMaxCol(20);
        // Locks every cell of the sheet; the next call unlocks only (3,3), so (3,3) is the one
        // cell the tests can type into.
        s.setProtection(s.wholeSheet(), true, false);
        s.setProtection(CellRange::cell(3, 3), false, false);
        s.setProtectionEnabled(true);
        // The setup calls may have marked the book modified, so the flag is cleared here. The
        // isModified checks then measure only what each test does.
        book.setModified(false);
        // Activating the window and focusing the view makes QApplication::focusWidget() return the
        // view, which typeText relies on.
        QApplication::setActiveWindow(&view);
        view.setFocus();
    }
    // Declared before view because view is built from &book; members are destroyed in reverse
    // order, so the view goes before the book.
    Workbook book;
    SheetView view{&book};
};

} // namespace

TEST_F(SheetViewTest, TypingIntoALockedCellUnderProtectionChangesNothing)
{
    Sheet& s = view.sheet();
    s.setNumber(2, 2, 7);
    // Cleared after setNumber so that only the typing, Return and Delete below could set the flag.
    book.setModified(false);
    s.setActiveCell(2, 2);
    typeText(&view, "5");
    EXPECT_FALSE(view.isEditing());
    pressKey(&view, Qt::Key_Return);
    pressKey(&view, Qt::Key_Delete);
    EXPECT_EQ(s.text(2, 2), "7");
    EXPECT_FALSE(book.isModified());
}

TEST_F(SheetViewTest, TypingIntoAnOpenCellSetsItAndModified)
{
    Sheet& s = view.sheet();
    int edited = 0;
    // Cells are reported 1-based, and the handler must run exactly once, for the commit by Return.
    QObject::connect(&view, &SheetView::cellEdited, [&](int row, int col) {
        EXPECT_EQ(row, 3);
        EXPECT_EQ(col, 3);
        ++edited;
    });
    s.setActiveCell(3, 3);
    typeText(&view, "42");
    ASSERT_TRUE(view.isEditing());
    // Return goes to the editor the typing opened, which commits "42" as a number.
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(view.isEditing());
    EXPECT_TRUE(s.value(3, 3).isNumber());
    EXPECT_EQ(s.text(3, 3), "42");
    EXPECT_TRUE(book.isModified());
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(s.activeRow(), 4); // Enter moves down
    // Escape throws the typing away.
    s.setActiveCell(3, 3);
    // Typing opens the editor again. Escape sent to that editor discards the "9", so the committed
    // "42" remains.
    typeText(&view, "9");
    pressKey(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(s.text(3, 3), "42");
}

TEST_F(SheetViewTest, SignalsKeysAndDoubleClicksWithOneBasedCells)
{
    Sheet& s = view.sheet();
    s.setShowRowHeading(false);
    s.setShowColHeading(false);
    // With headings hidden and fixed sizes, cellRect gives predictable positions for the double
    // click below.
    s.setColumnWidths(1, 20, 1000);
    s.setRowHeights(1, 50, 300);
    std::vector<int> keys;
    QObject::connect(&view, &SheetView::keyPressed,
                     [&](int key, Qt::KeyboardModifiers) { keys.push_back(key); });
    int dblRow = 0, dblCol = 0;
    QObject::connect(&view, &SheetView::cellDoubleClicked, [&](int r, int c) {
        dblRow = r;
        dblCol = c;
    });
    pressKey(&view, Qt::Key_F5);
    pressKey(&view, Qt::Key_Down);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], Qt::Key_F5);
    // Row 4, column 2, 1-based; the double click at its centre must come back with exactly these
    // numbers.
    const QRect cell = view.cellRect(4, 2);
    click(view.viewport(), cell.center(), Qt::NoModifier, true);
    EXPECT_EQ(dblRow, 4);
    EXPECT_EQ(dblCol, 2);
    EXPECT_FALSE(view.isEditing()); // locked cell: no editor
}

TEST_F(SheetViewTest, CtrlClickAddsRangesAndHiddenColumnsAreSkipped)
{
    Sheet& s = view.sheet();
    click(view.viewport(), view.cellRect(2, 2).center());
    // Ctrl adds (5,4) as a second range instead of replacing the first.
    click(view.viewport(), view.cellRect(5, 4).center(), Qt::ControlModifier);
    // Ctrl+Shift extends the last range to (6,5), giving CellRange(5,4,6,5) rather than a third
    // range.
    click(view.viewport(), view.cellRect(6, 5).center(), Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(s.selectionCount(), 2);
    EXPECT_EQ(s.selection(0), CellRange::cell(2, 2));
    EXPECT_EQ(s.selection(1), CellRange(5, 4, 6, 5));
    // Asking past the last range gives an empty range with rowCount 0.
    EXPECT_EQ(s.selection(2).rowCount(), 0);

    // Width 0 hides column 3, so Right from column 2 must skip to 4.
    s.setColumnWidth(3, 0);
    s.setActiveCell(2, 2);
    pressKey(&view, Qt::Key_Right);
    EXPECT_EQ(s.activeCol(), 4);
    // Moving into a merged block lands on its first cell; moving on leaves it from its far edge.
    s.merge({2, 5, 3, 7});
    // From column 4, Right enters the block spanning columns 5…7 and lands on 5. The next Right
    // leaves from 7 and reaches 8.
    pressKey(&view, Qt::Key_Right);
    EXPECT_EQ(s.activeCol(), 5);
    pressKey(&view, Qt::Key_Right);
    EXPECT_EQ(s.activeCol(), 8);
}

TEST_F(SheetViewTest, PaintsFillsAndKeepsFrozenRowsInPlace)
{
    Sheet& s = view.sheet();
    // The sheet is made large enough that the vertical scroll bar has range to scroll.
    s.setMaxRow(2000);
    s.setMaxCol(100);
    s.setShowRowHeading(false);
    s.setShowColHeading(false);
    s.setFixedRows(2);
    s.setFixedCols(1);
    s.setPattern({1, 1, 2, 100}, 1, kGrey, kWhite); // frozen title rows
    s.setPattern({3, 2, 2000, 2}, 1, kRed, kWhite); // a data column
    // Scrolling to the end moves row 2000 into view. The two frozen rows must stay drawn at the
    // top.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&image);
    const QRect title = view.cellRect(1, 2);
    EXPECT_EQ(image.pixelColor(title.center()), toQColor(kGrey));
    const QRect data = view.cellRect(2000, 2);
    // The last row must be inside the viewport before its pixel is read; otherwise pixelColor
    // would read outside the image.
    ASSERT_TRUE(image.rect().contains(data.center()));
    EXPECT_EQ(image.pixelColor(data.center()), toQColor(kRed));
}

TEST(WorkbookTabBar, FollowsTheSheetsAndChoosesTheCurrentOne)
{
    Workbook book;
    WorkbookTabBar tabs(&book);
    SheetView view(&book);
    // The new sheet becomes sheet 1, so tab 0 shows its name. Tabs count from 0, sheets from 1.
    book.insertSheets(1);
    book.setSheetName(1, "тит30");
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(0), "тит30");
    EXPECT_EQ(tabs.currentIndex(), 0);
    book.sheet(2).setText(1, 1, "форма");
    // Choosing tab 1 makes sheet 2 current in the book, and the view follows, showing the text set
    // on sheet 2.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(book.currentSheetIndex(), 2);
    EXPECT_EQ(view.sheet().text(1, 1), "форма");
    book.deleteSheets(1);
    EXPECT_EQ(tabs.count(), 1);
}

// A view destroyed with the book it shows among its children, and a view outliving its book: the
// book's last signals must not reach a view half destroyed (the sanitizer build catches that), and
// a view whose book went keeps working on a book of its own.
TEST(SheetViewLifetime, BookAmongTheViewsChildrenAndBookGoneFirst)
{
    {
        // The book is a child of the view, so deleting parent destroys the book while the view is
        // itself being destroyed.
        auto* parent = new QWidget;
        auto* view = new SheetView(parent);
        auto* book = new Workbook(view);
        view->setWorkbook(book);
        book->currentSheet().setNumber(1, 1, 5);
        delete parent;
    }
    auto* book = new Workbook;
    SheetView view(book);
    book->currentSheet().setNumber(2, 2, 7);
    // The view outlives its book and must still accept edits on the sheet it then shows.
    delete book;
    view.sheet().setNumber(1, 1, 3);
    EXPECT_EQ(view.sheet().value(1, 1).number, 3);
}
