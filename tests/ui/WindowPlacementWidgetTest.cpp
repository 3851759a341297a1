// Secondary windows open centred over their owner and inside the owner's screen.
#include "ui/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowPlacementTest, CentredOverTheOwnerAndInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area.left() + 100, area.top() + 80, 400, 300);
    owner.show();
    QWidget window;
    window.resize(200, 100);
    ui::centreOver(&window, &owner);
    const QPoint offset = window.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2); // halves of odd sizes round

    // An owner at the screen's edge: the window stays wholly on the screen.
    owner.move(area.topLeft());
    window.resize(area.width() / 2 + 50, 100);
    ui::centreOver(&window, &owner);
    EXPECT_GE(window.frameGeometry().left(), area.left());
    EXPECT_GE(window.frameGeometry().top(), area.top());
    EXPECT_LE(window.frameGeometry().right(), area.right());
}

// Opened from a dialog of the program (the control run's choice), the window is centred over the
// program's own window, not over the dialog.
TEST(WindowPlacementTest, CentredOverTheProgramWindowWhenTheOwnerIsItsDialog)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(area.left() + 10, area.top() + 10, 600, 400);
    main.show();
    QWidget dialog(&main, Qt::Dialog);
    dialog.setGeometry(area.left() + 400, area.top() + 300, 200, 100);
    dialog.show();
    QWidget window;
    window.resize(300, 200);
    ui::centreOver(&window, &dialog);
    const QPoint offset = window.frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
}
