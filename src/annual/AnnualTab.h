// The annual tab "Годовой отчет": the selection bar, the tool bar, the annual sheet and, at the
// foot, the one-line status memo and the gauge.
#pragma once

#include <QWidget>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QToolBar;
class QVBoxLayout;

namespace annual {

class AnnualTab : public QWidget
{
public:
    explicit AnnualTab(QWidget* parent = nullptr);

    QToolBar* toolBar() const { return m_toolBar; }
    // The action with the given object name (ToolButton9, ToolButton16, ...), or null.
    QAction* action(const QString& name) const;
    // Where the selection bar and the sheet go.
    QHBoxLayout* selectionBar() const { return m_selectionBar; }
    QVBoxLayout* sheetArea() const { return m_sheetArea; }
    QLineEdit* memo() const { return m_memo; }
    QProgressBar* gauge() const { return m_gauge; }

private:
    QAction* addAction(const char* name, const QString& label, const QString& hint,
                       const QKeySequence& shortcut = {});

    QToolBar* m_toolBar;
    QHBoxLayout* m_selectionBar;
    QVBoxLayout* m_sheetArea;
    QLineEdit* m_memo;
    QProgressBar* m_gauge;
};

} // namespace annual
