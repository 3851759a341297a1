// The splash window shown while the program starts, and reused without its progress bar as the
// about window's picture.
#pragma once

#include <QWidget>

class QProgressBar;

namespace shell {

// The picture of the splash and the about window.
class SplashPicture : public QWidget
{
public:
    explicit SplashPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {420, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class SplashWindow : public QWidget
{
public:
    SplashWindow();
    // Progress runs from 1 to 10 over the start.
    void step(int count = 1);
    int position() const;

private:
    QProgressBar* m_bar;
};

} // namespace shell
