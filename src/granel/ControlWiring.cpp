/*
 * Connects the annual tab's control, continue and leave actions to a single ControlState, a
 * QObject child of the tab that keeps the sheet, the sheet window, the dialog and the runner
 * between runs. A control click commits the shared transaction and shows the run dialog with
 * correction mode off. If the dialog is accepted, the runner runs with a request built from the
 * session, and the shared transaction is committed again afterwards. Continue and leave reach the
 * runner only once it exists. The runner and the sheet window share the sheet model, and the
 * window's saver writes that sheet to a file in the control-sheets folder named in nastr.ini.
 */
#include "ControlWiring.h"

#include "annual/widgets/AnnualTab.h"
#include "common/NastrIni.h"
#include "control/ControlCorrectionHost.h"
#include "control/ControlRunner.h"
#include "control/ControlSheetFile.h"
#include "control/ControlSheetModel.h"
#include "control/widgets/ControlRunDialog.h"
#include "control/widgets/ControlSheetWindow.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"
#include "ui/widgets/WindowPlacement.h"

#include <QAction>
#include <QDate>
#include <QObject>

#include <memory>

namespace ControlWiring {
namespace {

// What the control button keeps between runs; lives as long as the annual tab.
class ControlState : public QObject
{
public:
    // m_window is constructed from m_sheet, which works because m_sheet is declared before it.
    ControlState(annual::AnnualTab* tab, shell::DataModule& dm, shell::Session& session,
                 ui::Prompter& prompter)
        : QObject(tab), m_tab(tab), m_dm(dm), m_session(session), m_prompter(prompter),
          m_progress(tab->gauge(), tab->memo()), m_window(m_sheet)
    {
        m_window.setSaver([this] { return save(); });
        m_window.setOwner(tab);
        m_window.setReportName(QStringLiteral("годовой отчет"));
    }

    void controlClicked()
    {
        // While disconnected, the message asks the user to open a table and nothing runs.
        if (!m_dm.connected()) {
            m_prompter.message(QStringLiteral("Откройте любую таблицу"));
            return;
        }
        try {
            // Work done before the click is committed whether or not the dialog is accepted.
            m_dm.commitShared();
            // The dialog object is reused between runs, so correction mode is switched off again
            // at each click.
            m_dialog.setUseCorrectionMode(false);
            m_dialog.adjustSize();
            ui::centreOver(&m_dialog, m_tab);
            if (m_dialog.exec() == QDialog::Accepted)
                runner().run(request());
            // Also runs when the dialog is cancelled; a db::Error from either commit or the run
            // skips the remaining steps and is shown.
            m_dm.commitShared();
        } catch (const db::Error& e) {
            m_prompter.message(e.message(), {}, ui::MessageKind::Error);
        }
    }

    void continueClicked()
    {
        // There is no runner before the first accepted run, so continue and leave do nothing until
        // then.
        if (m_runner)
            m_runner->continueControl();
    }
    void leaveClicked()
    {
        if (m_runner)
            m_runner->leaveCorrection();
    }

private:
    control::ControlRunner& runner()
    {
        // Created at the first accepted run and kept for later runs, continues and leaves.
        if (!m_runner) {
            m_runner = std::make_unique<control::ControlRunner>(m_dm.sharedTransaction(), m_prompter,
                                                                m_progress, m_sheet);
            m_runner->setDisplay(&m_window);
            m_runner->setCommit([this] { m_dm.commitShared(); });
            // The annual tab takes part in the error-correction mode once it offers the host.
            m_runner->setHost(dynamic_cast<control::ControlCorrectionHost*>(m_tab));
        }
        return *m_runner;
    }

    control::ControlRequest request()
    {
        control::ControlRequest r;
        r.kind = m_dialog.kind();
        r.useCorrectionMode = m_dialog.useCorrectionMode();
        r.idLpu = m_session.idLpu;
        r.year = m_session.yeary;
        r.layoutYear = m_session.layoutYear;
        r.form = m_session.form;
        // The table name is looked up only for a positive table key; otherwise it stays empty.
        if (m_session.idTabl > 0) {
            db::Statement st(m_dm.sharedTransaction(),
                             QStringLiteral("select tabl from tables where id_tabl = :t"));
            st.set("t", m_session.idTabl);
            r.table = st.scalar().toString();
        }
        return r;
    }

    std::optional<QString> save()
    {
        // The file name is made from the control-sheets folder, the year, the form, today's date
        // and the institution's trimmed name.
        const common::NastrIni nastr = common::NastrIni::read(m_dm.nastrIniPath(), m_dm.programDir());
        control::ControlSheetFileName n;
        n.folder = nastr.controlSheetsDir;
        n.year = m_session.yeary;
        n.form = m_session.form;
        n.date = QDate::currentDate();
        try {
            db::Statement st(m_dm.sharedTransaction(),
                             QStringLiteral("select name_lpu from lpu where id_lpu = :k"));
            st.set("k", m_session.idLpu);
            n.institution = st.scalar().toString().trimmed();
        } catch (const db::Error&) {
        }
        return control::ControlSheetFile::saveAnnual(m_sheet, n, m_prompter);
    }

    annual::AnnualTab* m_tab;
    shell::DataModule& m_dm;
    shell::Session& m_session;
    ui::Prompter& m_prompter;
    ui::WidgetProgress m_progress;
    control::ControlSheetModel m_sheet;
    control::ControlSheetWindow m_window;
    control::ControlRunDialog m_dialog;
    std::unique_ptr<control::ControlRunner> m_runner;
};

} // namespace

void connectAnnualTab(annual::AnnualTab* tab, shell::DataModule& dm, shell::Session& session,
                      ui::Prompter& prompter)
{
    // The state is created and parented to the tab even when none of the three actions is found;
    // each connection below is optional.
    auto* state = new ControlState(tab, dm, session, prompter);
    if (QAction* control = tab->action(QStringLiteral("ToolButton17")))
        QObject::connect(control, &QAction::triggered, state, [state] { state->controlClicked(); });
    if (QAction* next = tab->action(QStringLiteral("abcNext")))
        QObject::connect(next, &QAction::triggered, state, [state] { state->continueClicked(); });
    if (QAction* exit = tab->action(QStringLiteral("abcExit")))
        QObject::connect(exit, &QAction::triggered, state, [state] { state->leaveClicked(); });
}

} // namespace ControlWiring
