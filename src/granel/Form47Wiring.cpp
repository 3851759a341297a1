// The form-47 tab in the main window.
#include "Form47Wiring.h"
#include "QueryWiring.h"

#include "catalog/SelectionProcedures.h"
#include "common/IniFile.h"
#include "common/OtchetSettings.h"
#include "common/Platform.h"
#include "form47/Form47Access.h"
#include "form47/widgets/Form47Tab.h"
#include "form47/widgets/MedstatPage.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "shell/widgets/MainWindow.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include <memory>

namespace granel {

// The last page named TS47 is taken. Nothing happens when it is absent or already a Form47Tab, so
// a second call changes nothing.
void wireForm47Tab(shell::MainWindow& window, shell::DataModule& dm, shell::Session& session,
                   ui::Prompter& prompter, common::Platform& platform)
{
    QTabWidget* pages = window.pages();
    int index = -1;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->objectName() == QLatin1String("TS47"))
            index = i;
    if (index < 0 || dynamic_cast<form47::Form47Tab*>(pages->widget(index)))
        return;
    auto procedures = std::make_shared<catalog::DbSelectionProcedures>(dm.reportDatabase());
    // The provider builds a new context each time it is called. It captures dm, session, prompter
    // and platform by reference, so they must outlive the tab. The copies of the provider hold the
    // shared procedures alive.
    auto provider = [&dm, &session, &prompter, &platform, procedures] {
        form47::Form47TabContext c;
        c.database = &dm.reportDatabase();
        c.shared = &dm.sharedTransaction();
        c.commit = [dm = &dm] { dm->commitShared(); };
        c.session = &session;
        c.prompter = &prompter;
        c.selection = procedures.get();
        c.programDir = session.programDir;
        c.identity = platform.computerAndUser().toLower();
        c.machineKey = platform.machineKey();
        const QString ini = dm.otchetIniPath();
        // The permitted workstations are read only when otchet.ini exists, and are left default
        // otherwise.
        if (QFileInfo::exists(ini))
            c.permitted = form47::permittedWorkstations(common::IniFile(ini));
        c.defaultYear = QDate::currentDate().year();
        return c;
    };
    auto* tab = new form47::Form47Tab(provider);
    const QString caption = pages->tabText(index);
    // The placeholder is removed, the tab is put at the same index with the same caption, and the
    // placeholder is then deleted later by the event loop.
    QWidget* placeholder = pages->widget(index);
    pages->removeTab(index);
    pages->insertTab(index, tab, caption);
    placeholder->deleteLater();
}

// The page is found by its caption text on the tab widget named TSAdmin. Nothing happens when
// either is missing or the page is already a MedstatPage.
void wireMedstatPage(shell::MainWindow& window, shell::DataModule& dm, shell::Session& session,
                     ui::Prompter& prompter, common::Platform& platform)
{
    const QString caption = QStringLiteral("Выгрузка в медстат / Формирование 47");
    auto* admin = window.findChild<QTabWidget*>(QStringLiteral("TSAdmin"));
    if (!admin)
        return;
    int index = -1;
    for (int i = 0; i < admin->count(); ++i)
        if (admin->tabText(i) == caption)
            index = i;
    if (index < 0 || dynamic_cast<form47::MedstatPage*>(admin->widget(index)))
        return;
    form47::MedstatPageContext c;
    c.database = &dm.reportDatabase();
    c.prompter = &prompter;
    const common::OtchetSettings& settings = dm.settings();
    c.medstatDir = common::localPathFromConfig(settings.medstatDir, session.programDir);
    c.rulesPath = common::resolveProgramRelative(settings.rules47Path, session.programDir);
    const QString ini = dm.otchetIniPath();
    if (QFileInfo::exists(ini))
        c.territory = common::IniFile(ini).value(QStringLiteral("Settings"),
                                                 QStringLiteral("MedstatTerritory"), QString());
    c.outputFolder = reportsFolder();
    c.openFile = [&platform](const QString& path) { return platform.openWithDesktop(path); };
    auto* page = new form47::MedstatPage(c);
    QWidget* placeholder = admin->widget(index);
    admin->removeTab(index);
    admin->insertTab(index, page, caption);
    placeholder->deleteLater();
    // Visibility is set after the swap, at the same index, from mayUseMedstatPage for this
    // machine's key.
    admin->setTabVisible(index, form47::mayUseMedstatPage(dm.reportDatabase(), platform.machineKey()));
}

} // namespace granel
