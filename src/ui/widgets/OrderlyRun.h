// The run of a desktop program from its first window to its last step, the same whether the
// person closed the main window or SIGTERM, SIGINT or SIGHUP arrived at any moment (a dialog
// open, a table open, a load running): every event loop ends, then `end` rolls back, releases the
// table locks, closes the databases and shuts the engine down, all while the application object
// still exists.
#pragma once

#include <functional>

class QApplication;

namespace ui {

// start builds the windows and signs in (false: the program ends); the event loop runs unless a
// signal already arrived. Returns the program's exit code: 128 + the signal's number after a
// termination signal.
int runOrderly(QApplication& app, const std::function<bool()>& start, const std::function<void()>& end);

} // namespace ui
