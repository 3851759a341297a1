/*
 * Adds a "Сдача отчетов" action to the annual tab's tool bar, and to the quarterly tab's services
 * tool bar when that exists; both open a campaign status window for a year and period. A QObject
 * child of the annual tab checks the year and period, reads the status in its own read
 * transaction, and passes the same loader to the window so it can read again later. When the
 * window asks to open a table, the annual selection gets the district, institution and form, the
 * main window switches to the annual tab, and the tab's open action is triggered.
 */
#include "CampaignWiring.h"

#include "SelectionWiring.h"

#include "annual/widgets/AnnualTab.h"
#include "campaign/CampaignStatusReader.h"
#include "campaign/widgets/CampaignStatusWindow.h"
#include "catalog/KvartalSelection.h"
#include "catalog/YearSelection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "quarterly/widgets/QuarterlyTab.h"
#include "shell/DataModule.h"
#include "shell/widgets/MainWindow.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>

namespace granel {

namespace {

// Parented to the annual tab; m_selection may be null.
class CampaignWiring : public QObject
{
public:
    CampaignWiring(annual::AnnualTab& annualTab, shell::DataModule& dm, ui::Prompter& prompter,
                   shell::MainWindow& form1, SelectionWiring* selection)
        : QObject(&annualTab), m_annual(annualTab), m_dm(dm), m_prompter(prompter), m_form1(form1),
          m_selection(selection)
    {
    }

    // The year must lie in 1900..9999 and the period must be at least 0. For example, an empty
    // year field parses to 0 and gets the message "Укажите отчетный год".
    void show(int year, int period)
    {
        if (!m_dm.connected())
            return;
        if (year < 1900 || year > 9999) {
            m_prompter.message(QStringLiteral("Укажите отчетный год"));
            return;
        }
        if (period < 0) {
            m_prompter.message(QStringLiteral("Укажите отчетный период"));
            return;
        }
        // The same loader serves the first read and the window's later reads; each call opens,
        // reads and commits its own transaction.
        const auto load = [this, year, period] {
            db::Transaction tr(m_dm.reportDatabase(), db::Transaction::readParameters());
            campaign::CampaignStatus status = campaign::readCampaignStatus(tr, {year, period});
            tr.commit();
            return status;
        };
        campaign::CampaignStatus status;
        try {
            // If the first read fails, the error is shown and no window opens.
            status = load();
        } catch (const db::Error& e) {
            m_prompter.message(e.message(), {}, ui::MessageKind::Error);
            return;
        }
        // Owned by the main window and deleted when it closes; each click creates a new window.
        auto* window = new campaign::CampaignStatusWindow(load, m_prompter, &m_form1);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setStatus(status);
        connect(window, &campaign::CampaignStatusWindow::openTableRequested, this,
                [this](int, const QString& institution, const QString& district, const QString& form) {
                    openOnAnnualTab(institution, district, form);
                });
        window->show();
        window->raise();
    }

private:
    void openOnAnnualTab(const QString& institution, const QString& district, const QString& form)
    {
        // Without selection wiring the request is dropped.
        if (!m_selection)
            return;
        catalog::YearSelection& sel = m_selection->yearSelection();
        try {
            // The district is set before the institution; an empty district or form leaves that
            // selector untouched.
            if (!district.isEmpty())
                sel.onDistrictChosen(district);
            sel.onInstitutionChosen(institution);
            if (!form.isEmpty())
                sel.onFormChosen(form);
        } catch (const db::Error& e) {
            // A failure returns before the tab switch, so the open action is not triggered.
            m_prompter.message(e.message(), {}, ui::MessageKind::Error);
            return;
        }
        m_form1.pages()->setCurrentWidget(&m_annual);
        m_form1.raise();
        m_form1.activateWindow();
        // Triggering the open action runs the annual wiring's open(), which reads the selectors
        // set above.
        if (QAction* open = m_annual.action(QStringLiteral("ToolButton9")))
            open->trigger();
    }

    annual::AnnualTab& m_annual;
    shell::DataModule& m_dm;
    ui::Prompter& m_prompter;
    shell::MainWindow& m_form1;
    SelectionWiring* m_selection;
};

// Both actions share this caption and tooltip; only their object names differ.
QAction* addStatusAction(QToolBar* bar, const char* name)
{
    QAction* a = bar->addAction(QStringLiteral("Сдача отчетов"));
    a->setObjectName(QLatin1String(name));
    a->setToolTip(QStringLiteral("Сдача отчетов: кто сдал формы, кто прошел контроль, кто утвержден"));
    return a;
}

} // namespace

void wireCampaignStatus(annual::AnnualTab& annualTab, quarterly::QuarterlyTab& quarterlyTab,
                        shell::DataModule& dm, ui::Prompter& prompter, shell::MainWindow& form1,
                        SelectionWiring* selection)
{
    auto* wiring = new CampaignWiring(annualTab, dm, prompter, form1, selection);
    QAction* annualAction = addStatusAction(annualTab.toolBar(), "ToolButtonCampaign");
    QObject::connect(annualAction, &QAction::triggered, wiring, [wiring, selection] {
        // Without selection wiring the year is 0, which show() rejects with a message.
        wiring->show(selection ? selection->yearSelection().bar().yearValue() : 0, 0);
    });
    QToolBar* services = quarterlyTab.findChild<QToolBar*>(QStringLiteral("ToolBarKvartalServices"));
    // Without the services tool bar, only the annual action exists.
    if (!services)
        return;
    QAction* quarterlyAction = addStatusAction(services, "ToolButtonCampaignKvartal");
    QObject::connect(quarterlyAction, &QAction::triggered, wiring, [wiring, selection] {
        if (!selection)
            return;
        const catalog::KvartalBar& bar = selection->kvartalSelection().bar();
        const int period = catalog::KvartalSelection::kvartalNumber(bar.period);
        // A quarter number of 0 or less becomes -1, which show() rejects. The year text is trimmed
        // and parsed, giving 0 when it is not a number.
        wiring->show(bar.year.trimmed().toInt(), period > 0 ? period : -1);
    });
}

} // namespace granel
