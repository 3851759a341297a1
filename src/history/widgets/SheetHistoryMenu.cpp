/*
 * Gives a SheetView a custom context menu with two history actions. On each request it asks the
 * sources for the database, then for the targets of the cell under the cursor and of the whole
 * table. It enables each action only when its target exists and opens HistoryDialog for the one
 * chosen.
 */
#include "history/widgets/SheetHistoryMenu.h"

#include "history/widgets/HistoryDialog.h"
#include "sheet/widgets/SheetView.h"

#include <QMenu>

namespace history {

void installSheetHistoryMenu(sheet::SheetView* view, SheetHistorySources sources)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // sources is captured by value, so the lambda keeps its own copies of the three functions
    // after this call returns.
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view, sources](const QPoint& pos) {
        // With no database function or no connection, neither target source is called and both
        // actions stay disabled.
        db::Database* database = sources.database ? sources.database() : nullptr;
        int row = 0;
        int col = 0;
        std::optional<HistoryTarget> cell;
        // The cell source is consulted only when the position lies on a cell.
        if (database && view->cellAt(pos, row, col))
            cell = sources.cell(row, col);
        const std::optional<HistoryTarget> table = database ? sources.table() : std::nullopt;

        QMenu menu(view);
        QAction* ofFigure = menu.addAction(QStringLiteral("История значения"));
        ofFigure->setObjectName(QStringLiteral("historyOfFigure"));
        ofFigure->setEnabled(cell.has_value());
        QAction* ofTable = menu.addAction(QStringLiteral("История значений таблицы"));
        ofTable->setObjectName(QStringLiteral("historyOfTable"));
        ofTable->setEnabled(table.has_value());
        // A scroll area reports the position in its viewport.
        QAction* chosen = menu.exec(view->viewport()->mapToGlobal(pos));
        // chosen is null when the menu is dismissed; the dialog is parented to the view's
        // top-level window.
        if (chosen == ofFigure && cell)
            HistoryDialog::showFor(*database, cell->filter, cell->what, view->window());
        else if (chosen == ofTable && table)
            HistoryDialog::showFor(*database, table->filter, table->what, view->window());
    });
}

} // namespace history
