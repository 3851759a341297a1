/*
 * Builds the annual and quarterly selection over the report database and places it in the windows.
 * The yearly bar goes into the annual tab and the approval panel into the users tab. The object is
 * a child of the annual tab, named so that find() can locate it. Each refresh of the yearly
 * selection copies the choice into the session. Lists are filled by firstShowing(), reached either
 * from the constructor or from the tab's first Show event seen by the event filter.
 */
#include "SelectionWiring.h"

#include "annual/widgets/AnnualTab.h"
#include "catalog/FormApproval.h"
#include "catalog/KvartalSelection.h"
#include "catalog/LpuDirectory.h"
#include "catalog/SelectionProcedures.h"
#include "catalog/SelectionStart.h"
#include "catalog/YearSelection.h"
#include "catalog/widgets/ApprovalPanel.h"
#include "catalog/widgets/LpuSearchDialog.h"
#include "catalog/widgets/YearSelectionBar.h"
#include "common/Platform.h"
#include "db/Error.h"
#include "shell/AccessRights.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "shell/widgets/UsersTab.h"
#include "ui/Prompter.h"

#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Set in the constructor and matched by find(), which looks only at direct children of the annual
// tab.
const char kObjectName[] = "SelectionWiring";

} // namespace

SelectionWiring* SelectionWiring::install(shell::DataModule& dm, shell::Session& session,
                                          common::Platform& platform, ui::Prompter& prompter,
                                          annual::AnnualTab* annualTab, shell::UsersTab* usersTab)
{
    return new SelectionWiring(dm, session, platform, prompter, annualTab, usersTab);
}

// A null tab gives null without a search.
SelectionWiring* SelectionWiring::find(QObject* annualTab)
{
    return annualTab ? annualTab->findChild<SelectionWiring*>(QLatin1String(kObjectName),
                                                              Qt::FindDirectChildrenOnly)
                     : nullptr;
}

// The annual tab becomes the QObject parent, so the wiring is destroyed with it. The constructor
// dereferences annualTab without a check, so it must not be null.
SelectionWiring::SelectionWiring(shell::DataModule& dm, shell::Session& session, common::Platform& platform,
                                 ui::Prompter& prompter, annual::AnnualTab* annualTab,
                                 shell::UsersTab* usersTab)
    : QObject(annualTab), m_dm(dm), m_session(session), m_prompter(prompter), m_annualTab(annualTab)
{
    setObjectName(QLatin1String(kObjectName));
    db::Database& database = dm.reportDatabase();
    // The procedures must exist before the year and quarter selections, which are given references
    // to them.
    m_procedures = std::make_unique<catalog::DbSelectionProcedures>(database);
    m_approval = std::make_unique<catalog::FormApproval>(database, prompter);
    m_directory = std::make_unique<catalog::LpuDirectory>(database);
    const QString machineKey = platform.machineKey();
    m_machineKey = machineKey;
    m_year = std::make_unique<catalog::YearSelection>(*m_procedures, prompter, machineKey);
    m_kvartal = std::make_unique<catalog::KvartalSelection>(*m_procedures, machineKey);
    m_year->setAccessGroup(session.accessGroup);
    // The test reads m_approval only when called, so it works as long as this object lives.
    m_year->setApprovalTest([this](int year, const QString& lpu, const QString& form) {
        return m_approval->isApproved(year, lpu, form);
    });
    // The main window keeps the annual choice for the tabs that open and save tables.
    m_year->addRefreshHandler([this] {
        m_session.yeary = m_year->bar().yearValue();
        m_session.form = m_year->bar().form.trimmed();
        m_session.idLpu = m_year->lastIdLpu();
        m_session.layoutYear = m_year->lastYearUpdate();
    });

    // The bar is parented to the annual tab and then added to its selection bar.
    m_bar = new catalog::YearSelectionBar(*m_year, annualTab);
    m_bar->setRaionLookup([this](int idLpu) { return m_directory->raionOf(idLpu); });
    m_bar->setSearchWindow([this](QWidget* parent) -> std::optional<catalog::YearSelectionBar::Choice> {
        catalog::LpuSearchDialog dialog(m_directory->actualList(), m_directory.get(), parent);
        // A cancelled dialog, or an accepted one with LPU id 0, leaves the current choice
        // unchanged.
        if (dialog.exec() != QDialog::Accepted || dialog.idLpu() == 0)
            return std::nullopt;
        return catalog::YearSelectionBar::Choice{dialog.idLpu(), dialog.nameLpu()};
    });
    annualTab->selectionBar()->addWidget(m_bar);

    // The users tab is optional; without it no approval panel is built.
    if (usersTab) {
        QGroupBox* box = usersTab->approvalBox();
        if (!box->layout())
            new QVBoxLayout(box);
        auto* panel = new catalog::ApprovalPanel(*m_year, *m_approval, box);
        box->layout()->addWidget(panel);
        // If the panel has no such checkbox nothing is changed; otherwise it is enabled only when
        // the access group may approve forms.
        if (auto* check = panel->findChild<QWidget*>(QStringLiteral("CheckBoxUtver")))
            check->setEnabled(shell::accessRightsFor(session.accessGroup).approveForms);
    }

    // A tab that is already visible sends no further Show event, so the first filling is done here
    // at once.
    annualTab->installEventFilter(this);
    if (annualTab->isVisible())
        firstShowing();
}

SelectionWiring::~SelectionWiring() = default;

bool SelectionWiring::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_annualTab && event->type() == QEvent::Show && !m_shown)
        firstShowing();
    // The event is passed on, so the tab still handles its own Show.
    return QObject::eventFilter(watched, event);
}

void SelectionWiring::firstShowing()
{
    // Without a connection m_shown stays false, so the next Show tries again.
    if (m_shown || !m_dm.connected())
        return;
    // Set before the date check, so a bad system date is reported once and never retried.
    m_shown = true;
    const catalog::DefaultYears years = catalog::SelectionStart::defaultYears(QDate::currentDate());
    if (!years.valid) {
        m_prompter.message(QStringLiteral("Ошибка в определении системного времени"), {},
                           ui::MessageKind::Error);
        return;
    }
    bool registered = false;
    try {
        // A database error during the lookup leaves registered false, and the defaults are filled
        // anyway.
        registered = m_directory->registeredLpu(m_machineKey).has_value();
    } catch (const db::Error&) {
    }
    catalog::SelectionStart::fillDefaults(years, *m_year, m_kvartal.get(), registered);
}
