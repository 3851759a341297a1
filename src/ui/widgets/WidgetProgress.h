// Progress shown in a tab's gauge and one-line memo; repaints after every change so that long work
// on the main thread stays visible. Either widget may be absent.
#pragma once

#include "ui/Progress.h"

#include <QPointer>

class QProgressBar;
class QLineEdit;

namespace ui {

class WidgetProgress final : public Progress
{
public:
    WidgetProgress(QProgressBar* gauge, QLineEdit* memo);

    void setRange(int minimum, int maximum) override;
    void setPosition(int position) override;
    void setMemo(const QString& text) override;
    // A termination signal stops the operation between its steps.
    bool cancelled() const override;

private:
    void repaint();

    QPointer<QProgressBar> m_gauge;
    QPointer<QLineEdit> m_memo;
};

} // namespace ui
