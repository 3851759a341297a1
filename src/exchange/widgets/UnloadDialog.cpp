// The unload window.
#include "exchange/widgets/UnloadDialog.h"

#include "exchange/widgets/FolderPanel.h"
#include "exchange/Unloader.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QToolBar>

namespace exchange {

UnloadDialog::UnloadDialog(const ExchangeDialogContext& context, QWidget* parent)
    : ExchangeDialog(context, QStringLiteral("Выгрузка базы данных"), context.currentYear, parent)
{
    setObjectName(QStringLiteral("TFormOut"));
    m_unload = toolBar()->addAction(QStringLiteral("Выгрузить"));
    m_unload->setObjectName(QStringLiteral("ButtonOut"));
    m_unload->setToolTip(QStringLiteral("Выгрузить данные"));
    connect(m_unload, &QAction::triggered, this, [this] { ButtonOutClick(); });
    folderPanel()->setFolder(QDir::homePath(), true);
}

int UnloadDialog::openFor(const ExchangeDialogContext& context)
{
    if (context.commit)
        context.commit();
    setContext(context, context.currentYear);
    return exec();
}

void UnloadDialog::ButtonOutClick()
{
    ui::WidgetProgress progress(gauge(), memo());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Unloader unloader(*context().database, *context().prompter, progress);
    struct CursorGuard
    {
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } guard;
    unloader.run(request());
    folderPanel()->refresh();
}

} // namespace exchange
