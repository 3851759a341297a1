/*
 * Draws the start-up splash and the picture it shares with the about window. SplashPicture paints
 * a diagonal gradient with a title and a subtitle that includes the program version. SplashWindow
 * stacks that picture above a thin progress bar running from 0 to 10. Each step advances the bar
 * and pumps pending events so the bar can be seen moving while start-up work blocks the event
 * loop.
 */
#include "shell/widgets/SplashWindow.h"

#include "common/Version.h"

#include <QApplication>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace shell {

SplashPicture::SplashPicture(QWidget* parent) : QWidget(parent)
{
    // The picture never shrinks below its 420 × 220 size hint.
    setMinimumSize(sizeHint());
}

void SplashPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(171, 214, 214));
    g.setColorAt(1, QColor(84, 140, 150));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    // The title sits 30 pixels below the top, and its rectangle stops 90 pixels above the bottom
    // so it stays clear of the subtitle.
    p.drawText(rect().adjusted(0, 30, 0, -90), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Гранель"));
    QFont sub = font();
    sub.setPointSize(10);
    p.setFont(sub);
    // The subtitle is aligned to the bottom 40 pixels above the edge, with 12-pixel side margins,
    // and wraps if the text is too wide.
    p.drawText(rect().adjusted(12, 0, -12, -40), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
               QStringLiteral("Статистическая отчётность медицинских учреждений\nверсия ") +
                   common::programVersion());
}

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TSplach"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SplashPicture(this));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(6);
    layout->addWidget(m_bar);
}

void SplashWindow::step(int count)
{
    // The bar is clamped at its maximum. For example, a position of 9 stepped by 3 becomes 10.
    m_bar->setValue(qMin(10, m_bar->value() + count));
    // repaint draws at once, and processEvents then handles other pending events but not clicks or
    // keys, so nothing can be used before start-up ends.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int SplashWindow::position() const
{
    return m_bar->value();
}

} // namespace shell
