/*
 * Anchors the window on the owner's outermost window. It centres on that window when it is
 * visible, and otherwise on its screen's available area. It then keeps the corner inside that
 * area, using a frame size capped at the area's size.
 */
#include "ui/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

void centreOver(QWidget* window, const QWidget* owner)
{
    if (!window)
        return;
    // Over the program's own window, not over a dialog of it that happens to be active.
    const QWidget* top = owner ? owner->window() : nullptr;
    // A dialog's parent chain leads up to the main window, so windows opened from nested dialogs
    // still centre over the main one.
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    QScreen* screen = top && top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = top && top->isVisible() ? top->frameGeometry().center() : area.center();
    QSize size = window->frameGeometry().size();
    if (!area.isEmpty())
        size = size.boundedTo(area.size());
    QPoint corner = centre - QPoint(size.width() / 2, size.height() / 2);
    if (!area.isEmpty()) {
        // Example: area x 0..1919, frame 800 wide, centre x 1900; corner 1500 is clamped to 1919 -
        // 800 + 1 = 1120.
        corner.setX(std::clamp(corner.x(), area.left(), area.right() - size.width() + 1));
        corner.setY(std::clamp(corner.y(), area.top(), area.bottom() - size.height() + 1));
    }
    window->move(corner);
}

} // namespace ui
