// The query tab and the demography window in granel.
#include "QueryWiring.h"

#include "SelectionWiring.h"
#include "annual/widgets/AnnualTab.h"
#include "catalog/SelectionProcedures.h"
#include "catalog/YearSelection.h"
#include "common/Platform.h"
#include "demography/widgets/DemographyWindow.h"
#include "queries/Appendix5.h"
#include "queries/widgets/QueryTab.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "shell/widgets/BirthDeathDialog.h"
#include "shell/widgets/MainWindow.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTabWidget>

namespace granel {

// The environment variable wins only when it is non-empty. A platform without a documents location
// falls back to the home folder. The folder itself is not created here.
QString reportsFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("GRANEL_REPORTS_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("ОТЧЕТЫ"));
}

void wireQueryTab(shell::MainWindow& window, shell::DataModule& dm, shell::Session& session,
                  ui::Prompter& prompter, common::Platform& platform, SelectionWiring* selection)
{
    // The loop keeps the last page named TSQuery. If there is no such page, or it is already a
    // QueryTab, the call does nothing, so calling it again is harmless.
    QTabWidget* pages = window.pages();
    int index = -1;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->objectName() == QLatin1String("TSQuery"))
            index = i;
    if (index < 0 || dynamic_cast<queries::QueryTab*>(pages->widget(index)))
        return;

    queries::QueryTabContext c;
    c.database = &dm.reportDatabase();
    c.commit = [dm = &dm] { dm->commitShared(); };
    c.prompter = &prompter;
    c.programDir = session.programDir;
    c.reportsFolder = reportsFolder();
    c.machineKey = platform.machineKey();
    if (selection) {
        c.yearSelection = &selection->yearSelection();
        c.kvartalSelection = &selection->kvartalSelection();
    }
    // Only a raw pointer goes into the context; the connection made after the tab is created keeps
    // this shared pointer alive until the tab is destroyed.
    auto procedures = std::make_shared<catalog::DbSelectionProcedures>(dm.reportDatabase());
    c.procedures = procedures.get();
    // Read on each call. Without a selection it gives the current year; a bar year that is not a
    // number converts to 0.
    c.annualYear = [selection] {
        return selection ? selection->yearSelection().bar().year.trimmed().toInt()
                         : QDate::currentDate().year();
    };
    // A shared holder lets every copy of the lambda replace the same source. Each call builds a
    // new source and destroys the previous one, so only the latest pointer returned stays valid.
    auto source = std::make_shared<std::unique_ptr<queries::DbBirthDeathSource>>();
    QWidget* owner = &window;
    c.birthDeath = [source, dm = &dm, &prompter, owner]() -> queries::BirthDeathSource* {
        auto connectStep = [dm, &prompter, owner] {
            bool endProgram = false;
            const bool ok = dm->connectBirthDeath(
                prompter, [owner] { return shell::BirthDeathDialog::ask(owner); }, &endProgram);
            if (endProgram)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            return ok;
        };
        *source = std::make_unique<queries::DbBirthDeathSource>(
            dm->birthDeathDatabase(), [dm] { return dm->birthDeathPath(); }, connectStep);
        return source->get();
    };
    c.openFile = [&platform](const QString& path) { return platform.openWithDesktop(path); };

    auto* tab = new queries::QueryTab(c);
    // The procedures live as long as the tab.
    QObject::connect(tab, &QObject::destroyed, [procedures, source] {});
    // The new tab takes the placeholder's position and caption. The placeholder is deleted through
    // the event loop after it has been removed.
    const QString caption = pages->tabText(index);
    QWidget* placeholder = pages->widget(index);
    pages->removeTab(index);
    pages->insertTab(index, tab, caption);
    placeholder->deleteLater();
}

void wireDemography(annual::AnnualTab& annualTab, shell::DataModule& dm, ui::Prompter& prompter,
                    common::Platform& platform)
{
    QAction* action = annualTab.action(QStringLiteral("ToolButtonDemograf"));
    if (!action)
        return;
    // Shared by every call of the handler. exec() runs a nested event loop, so the button can fire
    // again while the window is still open.
    auto open = std::make_shared<bool>(false);
    QObject::connect(action, &QAction::triggered, &annualTab, [&annualTab, &dm, &prompter, &platform, open] {
        if (*open)
            return; // a press while the window is open does nothing
        *open = true;
        demography::DemographyContext c{&dm.reportDatabase(), &prompter, &platform, dm.programDir(),
                                        QDate::currentDate().year()};
        demography::DemographyWindow window(c, annualTab.window());
        window.exec();
        *open = false;
    });
}

} // namespace granel
