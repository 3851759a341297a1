// The load window.
#include "exchange/widgets/LoadDialog.h"

#include "exchange/Loader.h"
#include "exchange/widgets/ArchiveInspectionDialog.h"
#include "exchange/widgets/FolderPanel.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>

namespace exchange {

// initialYear is computed before the base constructor runs, because the base shows the year
// through setContext.
LoadDialog::LoadDialog(const ExchangeDialogContext& context, QWidget* parent)
    : ExchangeDialog(context, QStringLiteral("Загрузка базы данных"), initialYear(context), parent)
{
    setObjectName(QStringLiteral("TFormLoad"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    m_load = toolBar()->addAction(QStringLiteral("Загрузить"));
    m_load->setObjectName(QStringLiteral("ButtonLoad"));
    m_load->setToolTip(QStringLiteral("Загрузить данные"));
    m_check = toolBar()->addAction(QStringLiteral("Проверка выгрузки"));
    m_check->setObjectName(QStringLiteral("ButtonCheck"));
    connect(m_load, &QAction::triggered, this, [this] { loadChosenForms(); });
    connect(m_check, &QAction::triggered, this, [this] { inspectArchive(); });
    // Home is set quietly as a placeholder; prepare replaces it with the start folder.
    folderPanel()->setFolder(QDir::homePath(), true);
    applyAccessGroup();
}

int LoadDialog::initialYear(const ExchangeDialogContext& context)
{
    // For example, currentYear 2024 gives 2023 for the annual load and 2024 for the quarterly
    // load.
    return context.report == Report::Annual ? context.currentYear - 1 : context.currentYear;
}

void LoadDialog::applyAccessGroup()
{
    // Group 4 loads only the forms offered to it, never all forms.
    if (context().accessGroup == 4)
        allForms()->setChecked(false);
    allForms()->setEnabled(context().accessGroup != 4);
}

void LoadDialog::prepare(const ExchangeDialogContext& context)
{
    // The shared transaction is committed before anything else, as openFor promises.
    if (context.commit)
        context.commit();
    setContext(context, initialYear(context));
    applyAccessGroup();
    // startFolder returns an existing folder or home, so the quiet flag only guards against home
    // itself being unreadable.
    folderPanel()->setFolder(
        startFolder(context.lastLoadPath ? context.lastLoadPath() : QString(), context.formsFolder), true);
}

int LoadDialog::openFor(const ExchangeDialogContext& context)
{
    prepare(context);
    return exec();
}

void LoadDialog::loadChosenForms()
{
    // The progress object writes into this window's gauge and memo for the duration of the load.
    ui::WidgetProgress progress(gauge(), memo());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor when the method leaves, including when run throws.
    struct CursorGuard
    {
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } guard;
    const ExchangeRequest r = request();
    Loader loader(*context().transaction, *context().prompter, progress);
    const LoadResult result = loader.run(r);
    // The folder is remembered only when at least one form was selected for loading.
    if (result.selected > 0 && context().setLastLoadPath)
        context().setLastLoadPath(r.folder);
    // The folder is reread so the file list reflects the folder after the load.
    folderPanel()->refresh();
}

void LoadDialog::inspectArchive()
{
    // The inspection window starts in the panel's current folder and runs modally on the stack.
    ArchiveInspectionDialog check(context(), folderPanel()->folder(), this);
    check.exec();
}

} // namespace exchange
