#include "ui/widgets/OrderlyRun.h"

#include "common/TerminationSignals.h"
#include "ui/widgets/GuardedApplication.h"

#include <QApplication>

namespace ui {

int runOrderly(QApplication& app, const std::function<bool()>& start, const std::function<void()>& end)
{
    common::TerminationSignals termination;
    // Exiting the application ends every event loop, those of open dialogs included, and makes
    // the dialogs opened after it return at once.
    QObject::connect(&termination, &common::TerminationSignals::terminationRequested, &app,
                     [] { QCoreApplication::exit(0); });
    int code = 0;
    bool started = false;
    try {
        started = start();
    } catch (...) {
        // A failure of the start nobody handled (a connection cut meanwhile): shown, then the end.
        if (auto* guarded = GuardedApplication::guarded())
            guarded->handleEscaped(std::current_exception());
        code = 1;
    }
    if (started && !common::TerminationSignals::requested())
        code = app.exec();
    end();
    return common::TerminationSignals::requested() ? 128 + common::TerminationSignals::signalNumber() : code;
}

} // namespace ui
