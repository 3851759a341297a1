// The unload window.
#include "exchange/widgets/UnloadDialog.h"

#include "exchange/Unloader.h"
#include "exchange/widgets/FolderPanel.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QToolBar>

namespace exchange {

// Unlike the annual load, the unload window starts at the current year itself.
UnloadDialog::UnloadDialog(const ExchangeDialogContext& context, QWidget* parent)
    : ExchangeDialog(context, QStringLiteral("Выгрузка базы данных"), context.currentYear, parent)
{
    setObjectName(QStringLiteral("TFormOut"));
    m_unload = toolBar()->addAction(QStringLiteral("Выгрузить"));
    m_unload->setObjectName(QStringLiteral("ButtonOut"));
    m_unload->setToolTip(QStringLiteral("Выгрузить данные"));
    connect(m_unload, &QAction::triggered, this, [this] { unloadChosenForms(); });
    // Home is set quietly as a placeholder until prepare picks the start folder.
    folderPanel()->setFolder(QDir::homePath(), true);
}

void UnloadDialog::prepare(const ExchangeDialogContext& context)
{
    // Committing first means the data written in the session so far is committed before the unload
    // reads it.
    if (context.commit)
        context.commit();
    setContext(context, context.currentYear);
    folderPanel()->setFolder(
        startFolder(context.lastUnloadPath ? context.lastUnloadPath() : QString(), context.formsFolder),
        true);
}

int UnloadDialog::openFor(const ExchangeDialogContext& context)
{
    prepare(context);
    return exec();
}

void UnloadDialog::unloadChosenForms()
{
    ui::WidgetProgress progress(gauge(), memo());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The unloader works on the database and the prompter, not on the shared transaction the load
    // uses.
    Unloader unloader(*context().database, *context().prompter, progress);
    struct CursorGuard
    {
        // The guard restores the wait cursor when the method leaves, including when run throws.
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } guard;
    const ExchangeRequest r = request();
    // The folder is remembered only when the exchange file or the copied tables reached it.
    if (unloader.run(r).done && context().setLastUnloadPath)
        context().setLastUnloadPath(r.folder);
    // The folder is reread so the new archive or tables appear in the file list.
    folderPanel()->refresh();
}

} // namespace exchange
