/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal through a self-pipe. The handler only stores
 * the signal number, arms an alarm for the grace period and writes one byte; a QSocketNotifier on
 * the read end then calls onPipeReadable in the event loop. All state sits in file-level globals
 * shared by the handler, the object and the static functions, so one set of handlers serves the
 * whole process. HeldBack blocks the signals around code that may replace the handlers, then
 * reinstalls them before unblocking.
 */
#include "common/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace common {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
std::atomic<int> g_signal{0};
std::atomic<int> g_count{0};
int g_graceSeconds = 10;
bool g_installed = false;
bool g_defaultActions = false;

// Async-signal-safe: records the signal, wakes the event loop, arms the grace period; a second
// signal ends the process at once.
void onSignal(int signalNumber)
{
    // fetch_add returns the earlier count, so only the first signal passes. Any later one exits
    // with 128 plus its number, for example 143 for SIGTERM.
    if (g_count.fetch_add(1) > 0)
        ::_exit(128 + signalNumber);
    g_signal.store(signalNumber);
    // Past the grace period SIGALRM's default action ends the process.
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(unsigned(g_graceSeconds));
    const char byte = char(signalNumber);
    if (g_pipe[1] >= 0) [[maybe_unused]]
        const auto written = ::write(g_pipe[1], &byte, 1);
}

void installHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the handler resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(int graceSeconds, QObject* parent) : QObject(parent)
{
    g_graceSeconds = graceSeconds > 0 ? graceSeconds : 10;
    // The pipe is created once per process and reused by later objects. Both ends are
    // non-blocking, so neither the handler's write nor the draining read can stall. If pipe2
    // fails, no notifier is made, and requested() still reports the signal.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onPipeReadable);
    }
    installHandlers();
    g_installed = true;
}

TerminationSignals::~TerminationSignals()
{
    g_installed = false;
}

void TerminationSignals::reinstall()
{
    // Installed handlers take precedence over keepDefaultActions.
    if (g_installed)
        installHandlers();
    else if (g_defaultActions)
        keepDefaultActions();
}

TerminationSignals::HeldBack::HeldBack()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int s : kSignals)
        sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &m_previous);
}

TerminationSignals::HeldBack::~HeldBack()
{
    // The handlers go back before the mask is restored, so a signal held meanwhile reaches
    // onSignal instead of a handler installed while it was blocked.
    reinstall();
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

bool TerminationSignals::requested()
{
    return g_signal.load() != 0;
}

int TerminationSignals::signalNumber()
{
    return g_signal.load();
}

void TerminationSignals::keepDefaultActions()
{
    g_defaultActions = true;
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
}

void TerminationSignals::onPipeReadable()
{
    char buffer[16];
    // Every byte is drained so the notifier does not fire again for signals already seen.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    // Being static, the flag limits the emission to once per process, not once per object.
    static bool emitted = false;
    if (emitted || !requested())
        return;
    emitted = true;
    emit terminationRequested(signalNumber());
}

} // namespace common
