// The administration pages and the passport, assembled from the data module and the session.
#include "AdminWiring.h"

#include "SelectionWiring.h"
#include "admin/AnnualUpdateKinds.h"
#include "admin/InstitutionPassport.h"
#include "admin/widgets/AdminTab.h"
#include "admin/widgets/CataloguePage.h"
#include "admin/widgets/ControlRulePage.h"
#include "admin/widgets/FormDescriptionDialog.h"
#include "admin/widgets/InstitutionPage.h"
#include "admin/widgets/MonitoringPage.h"
#include "admin/widgets/PassportPanel.h"
#include "admin/widgets/UpdatePage.h"
#include "annual/widgets/AnnualTab.h"
#include "catalog/LpuDirectory.h"
#include "catalog/SelectionAfterPassport.h"
#include "catalog/YearSelection.h"
#include "catalog/widgets/LpuSearchDialog.h"
#include "common/Platform.h"
#include "shell/ActionNames.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "shell/widgets/SettingsTab.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QToolBar>

namespace granel {

namespace {

// "Выбор ЛПУ" over the institutions in use; the chosen key and name, nothing when cancelled.
std::optional<std::pair<int, QString>> chooseInstitution(shell::DataModule& dm, QWidget* parent)
{
    // The directory lives on the stack for the whole modal dialog that reads it.
    catalog::LpuDirectory directory(dm.reportDatabase());
    catalog::LpuSearchDialog dialog(directory.actualList(), &directory, parent);
    // A cancel and an accepted dialog with key 0 both count as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.idLpu() == 0)
        return std::nullopt;
    return std::make_pair(dialog.idLpu(), dialog.nameLpu());
}

// "Обновление для годового": the update files of "In" under the program folder.
void applyAnnualUpdate(shell::DataModule& dm, ui::Prompter& prompter)
{
    // Without a connection nothing is applied; the progress object discards all reports.
    if (!dm.connected())
        return;
    ui::NullProgress progress;
    admin::UpdateFileApplier applier(dm.reportDatabase(), dm.sharedTransaction(), prompter, progress,
                                     admin::annualUpdateKinds(), admin::annualScriptHandling());
    // Applies the update files of the "In" folder under the program directory, then commits the
    // shared transaction.
    applier.applyFolder(QDir(dm.programDir()).filePath(QStringLiteral("In")), admin::annualFolderMessages());
    dm.commitShared();
}

} // namespace

void wireAdminTab(admin::AdminTab& tab, shell::DataModule& dm, shell::Session& session,
                  ui::Prompter& prompter, common::Platform& platform, annual::AnnualTab& annualTab,
                  shell::SettingsTab& settingsTab, QWidget* window)
{
    // Without a connection no page is placed on the tab and no action is connected.
    if (!dm.connected())
        return;
    admin::AdminContext c;
    c.database = &dm.reportDatabase();
    c.main = &dm.sharedTransaction();
    // Each page that commits goes through this lambda, which commits the data module's shared
    // transaction.
    c.commit = [dmp = &dm] { dmp->commitShared(); };
    c.prompter = &prompter;
    c.platform = &platform;
    c.programDir = dm.programDir();
    c.machineKey = QString::number(platform.machineSerial());
    c.clientLibrary = dm.settings().library;
    // The annual year is read from the session at each call, so a later change of year is seen.
    c.annualYear = [s = &session] { return s->yeary; };

    auto* catalogue = new admin::CataloguePage(c);
    // The rule page asks the catalogue page for its form text when needed, not once here.
    auto* rules = new admin::ControlRulePage(c, [catalogue] { return catalogue->formText(); });
    tab.setPage(admin::AdminTab::controlCaption, rules);
    tab.setPage(admin::AdminTab::catalogueCaption, catalogue);
    tab.setPage(admin::AdminTab::updateCaption, new admin::UpdatePage(c));
    tab.setPage(admin::AdminTab::lpuCaption,
                new admin::InstitutionPage(c, [&dm, window]() -> std::optional<int> {
                    // The institution page needs only the chosen key; the passport below needs
                    // only the name.
                    if (auto chosen = chooseInstitution(dm, window))
                        return chosen->first;
                    return std::nullopt;
                }));
    tab.setPage(admin::AdminTab::monitoringCaption, new admin::MonitoringPage(c));

    // When the annual tab has no such action, the annual update is simply not offered.
    if (QAction* update = annualTab.action(QString::fromLatin1(shell::names::annualUpdate)))
        QObject::connect(update, &QAction::triggered, &annualTab,
                         [&dm, &prompter] { applyAnnualUpdate(dm, prompter); });

    // The passport: its institution is this workstation's (or the annual choice).
    auto* panel = new admin::PassportPanel(dm.sharedTransaction(), prompter, c.commit, c.machineKey,
                                           [&dm, window]() -> std::optional<QString> {
                                               // Institution choice for the passport, over the same
                                               // directory dialog.
                                               if (auto chosen = chooseInstitution(dm, window))
                                                   return chosen->second;
                                               return std::nullopt;
                                           });
    settingsTab.setPassportPanel(panel);
    // The passport starts from the annual selection's institution, or from an empty text when no
    // selection wiring is found.
    QString own;
    if (SelectionWiring* selection = SelectionWiring::find(&annualTab)) {
        own = selection->yearSelection().lpuText();
        // A stored passport may have moved this workstation to another institution: the annual and
        // quarterly selections show it; every save empties the query tab's institution list.
        QObject::connect(panel, &admin::PassportPanel::saved, panel,
                         [selection, commit = c.commit](const QString& name) {
                             // Refreshes the annual and quarterly selections with the saved name,
                             // then commits.
                             catalog::SelectionAfterPassport::refresh(selection->yearSelection(),
                                                                      &selection->kvartalSelection(), name);
                             commit();
                         });
        QObject::connect(panel, &admin::PassportPanel::saveEnded, panel, [selection] {
            catalog::SelectionAfterPassport::clearQueryInstitutions(selection->yearSelection());
        });
    }
    panel->fill(own);

    // "Загрузка форм", at most one at a time.
    QAction* descriptions = settingsTab.toolBar()->addAction(QStringLiteral("Загрузка форм"));
    descriptions->setObjectName(QStringLiteral("ToolButtonFormDescription"));
    // The shared QPointer is nulled when the dialog is destroyed at the end of the handler; a
    // trigger during exec finds it set and returns, and a later one opens a new dialog.
    auto open = std::make_shared<QPointer<admin::FormDescriptionDialog>>();
    QObject::connect(descriptions, &QAction::triggered, &settingsTab, [&dm, &prompter, window, open] {
        if (*open)
            return;
        admin::FormDescriptionDialog dialog(dm.reportDatabase(), prompter, window);
        *open = &dialog;
        dialog.exec();
    });
}

} // namespace granel
