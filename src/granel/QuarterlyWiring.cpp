/*
 * Wires the quarterly tab. It gives the tab its database context, connects its control buttons to
 * a QuarterlyControl, puts a history menu on its grid, and connects its load and unload buttons to
 * an ExchangeWiring in quarterly mode. QuarterlyControl owns the control sheet model, the window
 * that shows it and the runner that fills it. The runner commits through the shared transaction
 * and asks the tab, as host, about correction. Nothing is wired while the data module is not
 * connected.
 */
#include "QuarterlyWiring.h"

#include "ExchangeWiring.h"
#include "SelectionWiring.h"

#include "catalog/KvartalSelection.h"
#include "common/NastrIni.h"
#include "common/Platform.h"
#include "control/ControlRunner.h"
#include "control/ControlSheetFile.h"
#include "control/ControlSheetModel.h"
#include "control/widgets/ControlSheetWindow.h"
#include "db/Error.h"
#include "history/widgets/SheetHistoryMenu.h"
#include "quarterly/FigureHistoryTarget.h"
#include "quarterly/QuarterlyTable.h"
#include "quarterly/widgets/QuarterlyTab.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QDate>

#include <memory>

namespace granel {

namespace {

// Control from the quarterly tab: runs of the open table's institution, year and period.
class QuarterlyControl : public QObject
{
public:
    // m_sheet is declared before m_window, so it exists when the window is built on it. The runner
    // is made after the window so it can be given the window as its display.
    QuarterlyControl(quarterly::QuarterlyTab& tab, shell::DataModule& dm, ui::Prompter& prompter)
        : QObject(&tab), m_tab(tab), m_dm(dm), m_prompter(prompter), m_progress(tab.gauge(), tab.memo()),
          m_window(m_sheet)
    {
        m_window.setSaver([this] { return save(); });
        m_window.setOwner(&tab);
        m_window.setReportName(QStringLiteral("квартальный отчет"));
        m_runner = std::make_unique<control::ControlRunner>(m_dm.sharedTransaction(), m_prompter, m_progress,
                                                            m_sheet);
        m_runner->setDisplay(&m_window);
        m_runner->setCommit([this] { m_dm.commitShared(); });
        m_runner->setHost(&m_tab);
    }

    // An idTabl of 0 means no table is open, and nothing runs. The request is filled from the open
    // table, not from the selection bar.
    void run()
    {
        const quarterly::QuarterlyTable* table = m_tab.table();
        if (!table || table->table().idTabl == 0)
            return;
        const quarterly::OpenTable& t = table->table();
        control::ControlRequest r;
        r.mode = control::ReportMode::Kvartal;
        r.idLpu = t.idLpu;
        r.lpuName = t.lpuName;
        r.year = t.year;
        r.period = t.period;
        r.periodText = t.periodText;
        // The quarterly button runs at once; the person is asked at the first failure whether to
        // correct it.
        r.useCorrectionMode = true;
        try {
            m_runner->run(r);
        } catch (const db::Error& e) {
            m_prompter.message(e.message(), {}, ui::MessageKind::Error);
        }
    }
    // Continues the run after the person has corrected a failure; database errors are shown, not
    // thrown.
    void continueControl()
    {
        try {
            m_runner->continueControl();
        } catch (const db::Error& e) {
            m_prompter.message(e.message(), {}, ui::MessageKind::Error);
        }
    }
    void leave() { m_runner->leaveCorrection(); }

private:
    // The file name comes from the control-sheet folder in nastr.ini, plus the last request's
    // year, period text and institution, and today's date.
    std::optional<QString> save()
    {
        const common::NastrIni nastr = common::NastrIni::read(m_dm.nastrIniPath(), m_dm.programDir());
        const control::ControlRequest& r = m_runner->lastRequest();
        control::ControlSheetFileName n;
        n.folder = nastr.controlSheetsDir;
        n.year = r.year;
        n.periodText = r.periodText;
        n.institution = r.lpuName;
        n.date = QDate::currentDate();
        return control::ControlSheetFile::saveQuarterly(m_sheet, n, m_prompter);
    }

    quarterly::QuarterlyTab& m_tab;
    shell::DataModule& m_dm;
    ui::Prompter& m_prompter;
    ui::WidgetProgress m_progress;
    control::ControlSheetModel m_sheet;
    control::ControlSheetWindow m_window;
    std::unique_ptr<control::ControlRunner> m_runner;
};

} // namespace

// Returns before any wiring when not connected. Access group 1 is passed to the tab as a flag, and
// a null selection gives it no quarterly selection.
void wireQuarterlyTab(quarterly::QuarterlyTab& tab, shell::DataModule& dm, shell::Session& session,
                      ui::Prompter& prompter, common::Platform& platform, SelectionWiring* selection)
{
    if (!dm.connected())
        return;
    tab.setContext({&dm.reportDatabase(), &dm.sharedTransaction(), [&dm] { dm.commitShared(); }, &prompter,
                    &platform, session.fio, session.programDir, session.accessGroup == 1},
                   selection ? &selection->kvartalSelection() : nullptr);

    auto* control = new QuarterlyControl(tab, dm, prompter);
    QObject::connect(tab.action(QStringLiteral("ToolButton4")), &QAction::triggered, control,
                     [control] { control->run(); });
    QObject::connect(tab.action(QStringLiteral("abcNextKvartal")), &QAction::triggered, control,
                     [control] { control->continueControl(); });
    QObject::connect(tab.action(QStringLiteral("abcExitKvartal")), &QAction::triggered, control,
                     [control] { control->leave(); });

    // The sheet's context menu: the history of the figure under the cursor or of the table.
    history::installSheetHistoryMenu(
        tab.grid(), {[&tab](int row, int col) -> std::optional<history::HistoryTarget> {
                         // Called each time the menu opens, so it follows the table open at that
                         // moment; with no table there is no target.
                         const quarterly::QuarterlyTable* t = tab.table();
                         if (!t)
                             return std::nullopt;
                         return quarterly::figureHistoryTarget(*t, tab.grid()->workbook().currentSheet(), row,
                                                               col);
                     },
                     [&tab]() -> std::optional<history::HistoryTarget> {
                         const quarterly::QuarterlyTable* t = tab.table();
                         return t ? quarterly::tableHistoryTarget(*t) : std::nullopt;
                     },
                     [&dm]() -> db::Database* { return dm.connected() ? &dm.reportDatabase() : nullptr; }});

    // The exchange windows in quarterly mode, offering the quarterly tab's institution.
    auto* exchange = new ExchangeWiring(dm, session, platform, prompter, &tab);
    // The open table's institution when a table is open (idTabl above 0), otherwise the selection
    // bar's trimmed choice, otherwise empty. context() then replaces a name that is not in its
    // list with the first one.
    exchange->setQuarterlyInstitution([&tab, selection]() -> QString {
        if (const quarterly::QuarterlyTable* t = tab.table(); t && t->table().idTabl > 0)
            return t->table().lpuName;
        return selection ? selection->kvartalSelection().bar().lpu.trimmed() : QString();
    });
    QObject::connect(tab.action(QStringLiteral("ToolButton35")), &QAction::triggered, exchange,
                     [exchange] { exchange->openLoad(exchange::Report::Quarterly); });
    QObject::connect(tab.action(QStringLiteral("ToolButton38")), &QAction::triggered, exchange,
                     [exchange] { exchange->openUnload(exchange::Report::Quarterly); });
}

} // namespace granel
