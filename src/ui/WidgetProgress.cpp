/*
 * Passes range, position and memo to whichever of the gauge and line edit exist, then repaints
 * both and runs pending non-input events, so each change shows while long work holds the main
 * thread.
 */
#include "ui/WidgetProgress.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

namespace ui {

WidgetProgress::WidgetProgress(QProgressBar* gauge, QLineEdit* memo) : m_gauge(gauge), m_memo(memo) {}

void WidgetProgress::setRange(int minimum, int maximum)
{
    if (m_gauge)
        m_gauge->setRange(minimum, maximum);
    repaint();
}

void WidgetProgress::setPosition(int position)
{
    // An unchanged position skips both the repaint and the event processing.
    if (m_gauge && m_gauge->value() != position) {
        m_gauge->setValue(position);
        repaint();
    }
}

void WidgetProgress::setMemo(const QString& text)
{
    if (m_memo)
        m_memo->setText(text);
    repaint();
}

void WidgetProgress::repaint()
{
    if (m_gauge)
        m_gauge->repaint();
    if (m_memo)
        m_memo->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace ui
