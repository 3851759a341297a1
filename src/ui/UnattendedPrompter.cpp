/*
 * Messages and questions both go through echo, which keeps the text and, when a stream was given,
 * writes and flushes it.
 */
#include "ui/UnattendedPrompter.h"

#include <QTextStream>

namespace ui {

void UnattendedPrompter::echo(const QString& text)
{
    m_messages << text;
    if (m_echo) {
        *m_echo << text << "\n";
        m_echo->flush();
    }
}

void UnattendedPrompter::message(const QString& text, const QString&, MessageKind)
{
    echo(text);
}

Answer UnattendedPrompter::question(const QString& text, const QString&, Buttons buttons, Answer)
{
    echo(text);
    if (m_answer)
        return *m_answer;
    // Without a fixed answer, the result is No for YesNo and YesNoCancel and Cancel for any other
    // set of buttons.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::Cancel;
}

} // namespace ui
