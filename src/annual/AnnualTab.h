// The annual tab "Годовой отчет": the selection bar, the tool bar, the annual sheet and, at the
// foot, the one-line status memo and the gauge; the sheet F2Book2 with the table title above it and
// the colour notes and the sum label under it.
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QToolBar;
class QVBoxLayout;

namespace sheet {
class SheetView;
}

namespace annual {

struct AnnualView;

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
    // The annual sheet F2Book2 (it owns its workbook), the table title, the colour notes and the
    // sum label.
    sheet::SheetView* sheetView() const { return m_sheetView; }
    QLabel* tableTitle() const { return m_tableTitle; }
    QLabel* sumLabel() const { return m_sumLabel; }
    // Shows what the open table asks for around the sheet and switches its buttons.
    void showView(const AnnualView& view);
    QProgressBar* gauge() const { return m_gauge; }

private:
    QAction* addAction(const char* name, const QString& label, const QString& hint,
                       const QKeySequence& shortcut = {});

    QToolBar* m_toolBar;
    QHBoxLayout* m_selectionBar;
    QVBoxLayout* m_sheetArea;
    QLineEdit* m_memo;
    QProgressBar* m_gauge;
    sheet::SheetView* m_sheetView;
    QLabel* m_tableTitle;
    QLabel* m_notes[2];
    QLabel* m_sumLabel;
};

} // namespace annual
