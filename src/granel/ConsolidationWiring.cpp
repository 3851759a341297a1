// The consolidation windows hooked into the annual tab and the main window.
#include "ConsolidationWiring.h"

#include "annual/AnnualTable.h"
#include "annual/OpenedTable.h"
#include "annual/widgets/AnnualTab.h"
#include "catalog/YearSelection.h"
#include "consolidation/ConsolidationContent.h"
#include "consolidation/Membership.h"
#include "consolidation/widgets/ConsolidationDialog.h"
#include "consolidation/widgets/HelpTab.h"
#include "consolidation/widgets/SwodContentWindow.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"
#include "shell/ActionNames.h"
#include "shell/DataModule.h"
#include "shell/widgets/MainWindow.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>

namespace granel {

void wireConsolidations(annual::AnnualTab& tab, shell::DataModule& dm, common::Platform& platform,
                        ui::Prompter& prompter, shell::MainWindow& form1)
{
    // When the action is missing it gets no tooltip or handler, but the help page below is still
    // added.
    if (QAction* button = tab.action(QString::fromLatin1(shell::names::recalculateConsolidations))) {
        button->setToolTip(QStringLiteral("Пересчет сводов"));
        QObject::connect(button, &QAction::triggered, &tab, [&tab, &dm, &platform, &prompter] {
            // The connection is checked at click time, not when the action is wired.
            if (!dm.connected()) {
                prompter.message(QStringLiteral("Нет соединения с базой данных"), {},
                                 ui::MessageKind::Warning);
                return;
            }
            // This progress lives only while the modal dialog runs and writes to the tab's gauge
            // and memo.
            ui::WidgetProgress progress(tab.gauge(), tab.memo());
            consolidation::ConsolidationDialog dialog(dm.reportDatabase(), progress, platform, &tab);
            dialog.exec();
        });
    }
    // The help tab is given the report database whether or not it is connected yet.
    form1.addPage(new consolidation::HelpTab(dm.reportDatabase()), QStringLiteral("Справка"));
}

void showConsolidatedFigure(annual::AnnualTab& tab, const annual::AnnualTable& table,
                            catalog::YearSelection& selection, shell::DataModule& dm,
                            common::Platform& platform, ui::Prompter& prompter, int row, int col,
                            const std::function<bool()>& openTable)
{
    // The open table's own year, key, form and table: the selection bar may show something else.
    const annual::OpenedTable& opened = table.opened();
    // A table that is not open has no figure to explain.
    if (!opened.isOpen())
        return;
    // The context limits the figure lookup to the table's data rows, firstDataRow through
    // lastDataRow.
    const consolidation::AnnualSheetContext context{opened.year,        opened.idLpu, opened.idTabl,
                                                    opened.form,        opened.table, table.firstDataRow(),
                                                    table.lastDataRow()};
    const auto figure =
        consolidation::annualFigureAt(tab.sheetView()->workbook().currentSheet(), context, row, col);
    // If the cell holds no figure, nothing is shown.
    if (!figure)
        return;
    QList<consolidation::Contributor> contributors;
    try {
        db::Transaction tr(dm.reportDatabase(), db::Transaction::readParameters());
        contributors = consolidation::readAnnualContributors(tr, *figure);
        tr.commit();
    } catch (const db::Error& e) {
        prompter.message(e.message(), {}, ui::MessageKind::Error);
        return;
    }
    consolidation::SwodContentWindow window(consolidation::contentCaption(*figure), contributors, platform,
                                            consolidation::SwodContentWindow::Kind::Annual, &tab);
    // Stays 0 unless the window asks to open an institution; a key of 0 or less ends the function
    // after the window closes.
    int chosenKey = 0;
    QString chosenName;
    QObject::connect(&window, &consolidation::SwodContentWindow::openInstitutionRequested, &window,
                     [&](int key, const QString& name) {
                         chosenKey = key;
                         chosenName = name;
                     });
    window.exec();
    if (chosenKey <= 0)
        return;
    // "Открыть МУ": the member's district and the member in the selectors, then the same table.
    try {
        db::Transaction tr(dm.reportDatabase(), db::Transaction::readParameters());
        // The district lookup has its own read transaction, committed before any selector changes.
        const QString district = consolidation::districtOf(tr, chosenKey);
        tr.commit();
        // An empty district leaves the district selector as it is.
        if (!district.isEmpty())
            selection.onDistrictChosen(district);
        selection.onInstitutionChosen(chosenName);
    } catch (const db::Error& e) {
        prompter.message(e.message(), {}, ui::MessageKind::Error);
        return;
    }
    // Called only after both selectors were set without error; its result is ignored here.
    openTable();
}

} // namespace granel
