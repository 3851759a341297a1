// The institution search window and the widened drop-down, offscreen.
#include "catalog/widgets/LpuSearchDialog.h"
#include "catalog/widgets/WideComboBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>

#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Delivers only a key press, synchronously, to the given widget; no key release follows.
void key(QWidget* w, Qt::Key k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Inserting one character at a time makes the field report each intermediate text, so the filter
// runs once per key.
void type(QLineEdit* field, const QString& text)
{
    for (QChar c : text)
        field->insert(QString(c)); // one change per key, as typed
}

// One consolidation row (key 20, empty list) and three institutions; two of the names contain
// "областная" in lower case.
QList<LpuRow> rows()
{
    return {{20, "Областные учреждения", ""},
            {150100, "ГБУ \"Тальская областная клиническая больница\"", ":4:9:20:"},
            {150200, "ГБУ \"Тальская областная детская больница\"", ":4:9:20:"},
            {220100, "ГБУЗ \"Березовская центральная районная больница\"", ":5:9:22:"}};
}

TEST(LpuSearchDialogTest, FiltersAsTypedAndCounts)
{
    LpuSearchDialog dialog(rows(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Выбор ЛПУ");
    EXPECT_EQ(dialog.searchField()->placeholderText(), LpuSearchDialog::prompt());
    EXPECT_EQ(dialog.shownCount(), 4);
    EXPECT_TRUE(dialog.statusLine()->currentMessage().isEmpty());

    type(dialog.searchField(), "ОБЛАСТНАЯ"); // case does not matter
    EXPECT_EQ(dialog.shownCount(), 2);
    EXPECT_EQ(dialog.statusLine()->currentMessage(), "Найдено: 2 ЛПУ.");
    // The field's background is remembered while there are matches, so the no-match colour can be
    // shown to differ.
    const QColor found = dialog.searchField()->palette().color(QPalette::Base);

    // insert() appends at the cursor, so the field now holds "ОБЛАСТНАЯxyz", which matches no row.
    type(dialog.searchField(), "xyz");
    EXPECT_EQ(dialog.shownCount(), 0);
    EXPECT_EQ(dialog.statusLine()->currentMessage(), "Найдено: 0 ЛПУ.");
    EXPECT_NE(dialog.searchField()->palette().color(QPalette::Base), found);

    // Clearing the field shows all four rows again and empties the status line.
    dialog.searchField()->clear();
    EXPECT_EQ(dialog.shownCount(), 4);
    EXPECT_TRUE(dialog.statusLine()->currentMessage().isEmpty());
}

TEST(LpuSearchDialogTest, EnterChoosesTheCurrentRow)
{
    LpuSearchDialog dialog(rows(), nullptr);
    dialog.show();
    type(dialog.searchField(), "березов");
    ASSERT_EQ(dialog.shownCount(), 1);
    // Down moves from the search field into the list, and Return pressed in the list accepts the
    // current row.
    key(dialog.searchField(), Qt::Key_Down);
    key(dialog.list(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.idLpu(), 220100);
    EXPECT_EQ(dialog.nameLpu(), "ГБУЗ \"Березовская центральная районная больница\"");
}

TEST(LpuSearchDialogTest, DoubleClickChoosesAndEscapeCloses)
{
    {
        LpuSearchDialog dialog(rows(), nullptr);
        dialog.show();
        type(dialog.searchField(), "детская");
        // Column 1 of the first filtered row, which after typing "детская" is the children's
        // hospital.
        const QModelIndex index = dialog.list()->model()->index(0, 1);
        dialog.list()->setCurrentIndex(index);
        emit dialog.list()->doubleClicked(index);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.idLpu(), 150200);
    }
    {
        LpuSearchDialog dialog(rows(), nullptr);
        dialog.show();
        key(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

// Busy-waits while processing events, so the dialog's timers can fire during the wait.
void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The first wait lets no earlier click timer still be pending. A lone click does not choose, a
// click after 350 ms counts as a new first click, and only a second click right after it accepts.
TEST(LpuSearchDialogTest, TwoClicksWithin300MillisecondsChoose)
{
    catalog::LpuSearchDialog dialog(rows(), nullptr);
    const QModelIndex index = dialog.list()->model()->index(1, 1);
    waitMs(350);
    emit dialog.list()->clicked(index);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    waitMs(350);
    emit dialog.list()->clicked(index); // the first click's timer has run out: no choice yet
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    emit dialog.list()->clicked(index);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Each case passes items, font metrics, the box width and a visible-item count.
TEST(WideComboBoxTest, DropDownFitsTheLongestItem)
{
    const QFont font;
    const QFontMetrics m(font);
    const QString longItem = "ГБУЗ \"Березовская центральная районная больница\"";
    const int w = m.horizontalAdvance(longItem);
    // All items visible: +8; with a scroll bar: +25; narrow items keep the box width.
    EXPECT_EQ(WideComboBox::droppedWidth({"a", longItem}, m, 100, 8), w + 8);
    // Four items with only two visible need a scroll bar, so the width is the longest text plus
    // 25.
    EXPECT_EQ(WideComboBox::droppedWidth({"a", "b", "c", longItem}, m, 100, 2), w + 25);
    // When the widest item is narrower than the box, the drop-down keeps the 300 pixel box width.
    EXPECT_EQ(WideComboBox::droppedWidth({"a", "b"}, m, 300, 8), 300);
    EXPECT_EQ(WideComboBox::droppedWidth({}, m, 120, 8), 120);
}

} // namespace
