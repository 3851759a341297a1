// Ending a program on SIGTERM, SIGINT or SIGHUP at any moment. The handlers replace those the
// database engine installs (which would only cut the connections and leave the program running);
// the signal reaches the event loop through a pipe, so the program ends its work in order: its
// transactions are rolled back, its table locks released and the engine shut down. A program that
// does not end within the grace period, or a second signal, ends the process at once.
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace common {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; `graceSeconds` bounds the orderly end after the first signal.
    explicit TerminationSignals(int graceSeconds = 10, QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Installs the handlers again (or the default actions, see keepDefaultActions).
    static void reinstall();

    // Holds the termination signals back while the database engine attaches: the engine puts
    // handlers of its own in place on its first attachment, which would cut every connection
    // instead of ending the program. On leaving the scope the program's handlers are installed
    // again and a signal that arrived meanwhile is delivered to them.
    class HeldBack
    {
    public:
        HeldBack();
        ~HeldBack();
        HeldBack(const HeldBack&) = delete;
        HeldBack& operator=(const HeldBack&) = delete;

    private:
        sigset_t m_previous;
    };

    // True once a termination signal arrived (long operations stop between their steps).
    static bool requested();
    // The signal that arrived (0 when none).
    static int signalNumber();

    // For a program without an event loop (the command-line companion): the signals end the
    // process as their default action does, now and after the engine installed its handlers.
    static void keepDefaultActions();

signals:
    // Emitted in the event loop once, for the first signal.
    void terminationRequested(int signalNumber);

private:
    void onPipeReadable();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace common
