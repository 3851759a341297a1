// The progress of a long operation as a tab shows it: a gauge (range and position) and a one-line
// memo. The Qt implementation repaints after each call; NullProgress does nothing.
#pragma once

#include <QString>

namespace ui {

class Progress
{
public:
    virtual ~Progress() = default;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void setMemo(const QString& text) = 0;
    // True when the person asked to stop; long operations check it between steps.
    virtual bool cancelled() const { return false; }
};

class NullProgress final : public Progress
{
public:
    void setRange(int, int) override {}
    void setPosition(int) override {}
    void setMemo(const QString&) override {}
};

} // namespace ui
