/*
 * Every exception that escapes QApplication::notify goes to handleEscaped. It runs the recovery
 * steps, then shows the error text through the prompter or, without one, logs it and opens a
 * critical box. m_handling marks a round in progress. An error that arrives meanwhile, such as one
 * from the box's own event loop, only goes to stderr.
 */
#include "ui/widgets/GuardedApplication.h"

#include "common/ErrorLog.h"
#include "ui/Prompter.h"

#include <QMessageBox>

#include <cstdio>
#include <stdexcept>

namespace ui {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

GuardedApplication::~GuardedApplication() = default;

GuardedApplication* GuardedApplication::guarded()
{
    return dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleEscaped(std::current_exception());
    }
    // An event whose handler threw is reported as not handled.
    return false;
}

int GuardedApplication::addRecovery(std::function<void()> step)
{
    // Handles count up from 1, so a removed handle is not handed out again.
    const int handle = m_nextHandle++;
    m_recovery.emplace(handle, std::move(step));
    return handle;
}

void GuardedApplication::removeRecovery(int handle)
{
    m_recovery.erase(handle);
}

QString GuardedApplication::errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Неизвестная ошибка");
}

void GuardedApplication::handleEscaped(std::exception_ptr error)
{
    const QString text = errorText(error);
    if (m_handling) {
        // An error while an earlier one is being shown: the box is already up.
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    m_handling = true;
    // std::map visits handles in ascending order, so steps run in the order they were added, and a
    // throwing step does not stop the rest.
    for (const auto& [handle, step] : m_recovery) {
        try {
            step();
        } catch (...) {
        }
    }
    try {
        if (m_prompter)
            m_prompter->message(text, {}, MessageKind::Error);
        else {
            common::ErrorLog::record(text);
            QMessageBox::critical(activeWindow(), applicationDisplayName(), text);
        }
    } catch (...) {
    }
    m_handling = false;
}

} // namespace ui
