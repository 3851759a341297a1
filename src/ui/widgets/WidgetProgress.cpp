#include "ui/widgets/WidgetProgress.h"

#include "common/TerminationSignals.h"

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
    if (!m_gauge || m_gauge->value() == position)
        return;
    // A position below the range (0 at the end of a run over 1..N) empties the gauge; Qt would
    // ignore it and leave the gauge full.
    if (position < m_gauge->minimum())
        m_gauge->reset();
    else
        m_gauge->setValue(position);
    repaint();
}

void WidgetProgress::setMemo(const QString& text)
{
    if (m_memo)
        m_memo->setText(text);
    repaint();
}

bool WidgetProgress::cancelled() const
{
    return common::TerminationSignals::requested();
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
