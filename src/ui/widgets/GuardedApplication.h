// The programs' QApplication. An exception that escapes a window's event handler or slot (a database
// error while adding a user, a lost connection in a list's change handler) does not end the program:
// the recovery steps the program registered run first (the data module rolls its shared transaction
// back and starts a fresh one), then the error is shown in the error box and the program goes on
// with its next event.
//
//     ui::GuardedApplication app(argc, argv);
//     app.setPrompter(&prompter);
//     const int step = app.addRecovery([&] { dataModule.rollbackShared(); });
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <map>

namespace ui {

class Prompter;

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Where escaped errors are shown; null: a message box with the application's display name.
    void setPrompter(Prompter* prompter) { m_prompter = prompter; }
    // A step run after an error escaped, before it is shown; its own failures are swallowed.
    // Returns a handle for removeRecovery.
    int addRecovery(std::function<void()> step);
    void removeRecovery(int handle);

    // Recovers and shows the error of a caught exception.
    void handleEscaped(std::exception_ptr error);
    // The text shown for an exception: its message (database errors carry the server's text).
    static QString errorText(std::exception_ptr error);

    // The running GuardedApplication, or null under a plain QApplication.
    static GuardedApplication* guarded();

private:
    Prompter* m_prompter = nullptr;
    std::map<int, std::function<void()>> m_recovery;
    int m_nextHandle = 1;
    bool m_handling = false;
};

} // namespace ui
