// The quarterly tab "Квартальный отчет" (object name TS2): the selectors (year, period, district,
// institution, table), the tool bar, the grid XLGrid1 on the panel Panel9 (hidden until a table is
// open) and, at the foot, the memo Memo4 and the gauge Gauge2. The tab drives the open quarterly
// table (open, save, close, delete, sums, all periods, only the chosen one, the breakdown of a
// consolidated figure on double click, the update files of "In") and is the host of control's
// error-correction mode for quarterly runs (abcNextKvartal, abcExitKvartal).
//
// Control, loading and unloading are connected by the program (their windows live there); the tab
// gives them the open table (openTable()).
//
//     quarterly::QuarterlyTab tab;
//     tab.setContext({&db, &sharedTransaction, commit, &prompter, &platform, fio, programDir, readOnly},
//                    &kvartalSelection);
#pragma once

#include "control/ControlCorrectionHost.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QProgressBar;
class QToolBar;
class QVBoxLayout;

namespace catalog {
class KvartalSelection;
}
namespace common {
class Platform;
}
namespace db {
class Database;
class Transaction;
} // namespace db
namespace sheet {
class SheetView;
}
namespace ui {
class Prompter;
class WidgetProgress;
} // namespace ui

namespace quarterly {

class QuarterlyTable;
struct OpenRequest;
struct OpenTable;

struct QuarterlyTabContext
{
    db::Database* database = nullptr;
    db::Transaction* shared = nullptr; // the program's shared read-write transaction
    std::function<void()> commit;      // commitShared
    ui::Prompter* prompter = nullptr;
    common::Platform* platform = nullptr;
    QString fio;           // owner of the table locks
    QString programDir;    // holds the folder "In"
    bool readOnly = false; // access group "Только чтение": no save, delete, load or update
};

class QuarterlyTab : public QWidget, public control::ControlCorrectionHost
{
public:
    explicit QuarterlyTab(QWidget* parent = nullptr);
    ~QuarterlyTab() override;

    // Gives the tab its database and selection; before this the buttons do nothing.
    void setContext(const QuarterlyTabContext& context, catalog::KvartalSelection* selection);

    QAction* action(const QString& name) const;
    sheet::SheetView* grid() const { return m_grid; }
    QWidget* panel() const { return m_panel; }
    QLineEdit* memo() const { return m_memo; }
    QProgressBar* gauge() const { return m_gauge; }
    // The open table, or null before the first opening.
    QuarterlyTable* table() const { return m_table.get(); }

    // The buttons.
    bool openClicked();
    void saveClicked();
    void closeClicked();
    void deleteClicked();
    void sumClicked();
    void allPeriodsClicked();
    void onlyCurrentClicked();
    void updateClicked();
    // A double click on the grid.
    void gridDoubleClicked(int row, int col);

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
    QAction* addAction(QToolBar* bar, const char* name, const QString& label, const QString& hint);
    bool open(const OpenRequest& request);
    void showView();
    template <typename Work> void guarded(Work work);
    QList<QObject*> tableControls(bool withOpen) const;
    void hold(QObject* control);

    QuarterlyTabContext m_context;
    catalog::KvartalSelection* m_selection = nullptr;
    QVBoxLayout* m_selectorArea;
    QWidget* m_panel;
    sheet::SheetView* m_grid;
    QLineEdit* m_memo;
    QProgressBar* m_gauge;
    std::unique_ptr<ui::WidgetProgress> m_progress;
    std::unique_ptr<QuarterlyTable> m_table;
    QPointer<QWidget> m_breakdown; // one breakdown window at a time
    QList<QPair<QPointer<QObject>, bool>> m_held;
};

} // namespace quarterly
