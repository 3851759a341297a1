// Where a program's secondary window opens: centred over the window it belongs to and wholly
// inside that window's screen, never at the screen's edge or partly off it.
#pragma once

class QWidget;

namespace ui {

// Moves the top-level window; without an owner, centres it on the primary screen.
void centreOver(QWidget* window, const QWidget* owner);

} // namespace ui
