// The annual tab "Годовой отчет": the selection bar, the tool bar, the annual sheet and, at the
// foot, the one-line status memo and the gauge; the sheet F2Book2 with the table title above it and
// the colour notes and the sum label under it. In the error-correction mode of control the tab is
// the run's host: it shows the continue and leave buttons (abcNext, abcExit), holds its table
// controls and selectors disabled while the mode lasts, and passes the table's part to the
// AnnualCorrection set on it.
#pragma once

#include "control/ControlCorrectionHost.h"

#include <QList>
#include <QPair>
#include <QPointer>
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

class AnnualCorrection;
struct AnnualView;

class AnnualTab : public QWidget, public control::ControlCorrectionHost
{
public:
    explicit AnnualTab(QWidget* parent = nullptr);
    ~AnnualTab() override;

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

    // The table's part of the error-correction mode (not owned; null: no table can be opened).
    void setCorrection(AnnualCorrection* correction) { m_correction = correction; }

    // ControlCorrectionHost.
    bool saveEnabled() const override;
    void setTableControlsEnabled(bool enabled) override;
    void setCorrectionControlsVisible(bool visible) override;
    bool openTable(const control::CorrectionTarget& target) override;
    void reduceToReportingPeriod() override;
    QList<int> tableRowNumbers() const override;
    void colourCells(const control::CellColouring& cells) override;
    QString tableSelectorText() const override;
    bool save() override;

private:
    // The table controls and selectors (open, control, close, sum, empty form, document, print,
    // delete, load, unload; year, district, institution, form and table), found by their names.
    QList<QObject*> tableControls(bool withOpen, bool withForm) const;
    // Disables a control for the mode, remembering the state it returns to.
    void hold(QObject* control);
    static bool enabledOf(const QObject* control);
    static void setEnabledOf(QObject* control, bool enabled);
    QAction* addAction(const char* name, const QString& label, const QString& hint,
                       const QKeySequence& shortcut = {});

    QToolBar* m_toolBar;
    QToolBar* m_currentBar = nullptr; // where addAction puts the next action
    QHBoxLayout* m_selectionBar;
    QVBoxLayout* m_sheetArea;
    QLineEdit* m_memo;
    QProgressBar* m_gauge;
    sheet::SheetView* m_sheetView;
    QLabel* m_tableTitle;
    QLabel* m_notes[2];
    QLabel* m_sumLabel;
    AnnualCorrection* m_correction = nullptr;
    // Controls held disabled by the error-correction mode, with the state they return to.
    QList<QPair<QPointer<QObject>, bool>> m_held;
};

} // namespace annual
