/*
 * Connects the annual tab's actions, key presses, context menu and double clicks to one annual
 * table that is created only when first needed. A QObject child of the tab holds that table and
 * also answers the main window's close question. Each action runs only while the data module is
 * connected. A db::Error from an action is shown through the prompter after the progress memo and
 * gauge are cleared, and the view and title are then refreshed. table() creates both the table and
 * its error-correction companion, and the companion waits until a year selection exists. The
 * wiring object is stored in a dynamic property of the tab, which is how annualTableOf finds it
 * from the tab alone.
 */
#include "AnnualWiring.h"

#include "ConsolidationWiring.h"
#include "SelectionWiring.h"

#include "annual/AnnualCorrection.h"
#include "annual/AnnualTable.h"
#include "annual/FigureHistoryTarget.h"
#include "annual/OpenFromSelection.h"
#include "annual/widgets/AnnualTab.h"
#include "catalog/FormApproval.h"
#include "catalog/YearSelection.h"
#include "common/Platform.h"
#include "db/Error.h"
#include "history/widgets/SheetHistoryMenu.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"
#include "shell/ActionNames.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "shell/widgets/MainWindow.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QLabel>

#include <memory>

namespace granel {

namespace {

// Name of the dynamic property that holds the wiring object on the tab; set by the constructor and
// read by annualTableOf.
const char* kWiringProperty = "granelAnnualWiring";

// Parented to the tab, so it is deleted with the tab, and the table and correction objects it owns
// go with it.
class AnnualWiring : public QObject
{
public:
    AnnualWiring(annual::AnnualTab& tab, shell::DataModule& dm, shell::Session& session,
                 ui::Prompter& prompter, common::Platform& platform)
        : QObject(&tab), m_tab(tab), m_dm(dm), m_session(session), m_prompter(prompter), m_platform(platform),
          m_progress(tab.gauge(), tab.memo())
    {
        // Stored as a QObject* so that annualTableOf can dynamic_cast it back and reject a
        // property that holds anything else.
        tab.setProperty(kWiringProperty, QVariant::fromValue<QObject*>(this));
        // on() skips actions the tab does not have, so each of these connections is optional.
        on("ToolButton9", [this] { open(); });
        // Each of these calls table(), so the first click on any of them creates the table, even
        // when nothing has been opened yet.
        on(shell::names::saveTable, [this] { table().saveClicked(); });
        on("ToolButton18", [this] { table().closeTable(); });
        on(shell::names::deleteTable, [this] { table().deleteTable(); });
        on("ToolButton26", [this] { table().showReportingYearOnly(); });
        on("ToolButton25", [this] { table().showBothYears(); });
        on("ToolButton20", [this] { table().sumSelection(); });
        on("ToolButton46", [this] {
            // The description needs a selection; the year text is trimmed and parsed, and text
            // that is not a number gives 0.
            if (catalog::YearSelection* sel = selection())
                table().formDescription(sel->formText(), sel->yearText().trimmed().toInt());
        });
        QObject::connect(tab.sheetView(), &sheet::SheetView::keyPressed, this, [this] {
            // Key presses made before the table exists are ignored and do not create it.
            if (m_table)
                m_table->keyPressed();
        });
        // The sheet's context menu: the history of the figure under the cursor or of the table.
        history::installSheetHistoryMenu(
            tab.sheetView(),
            {[this](int row, int col) -> std::optional<history::HistoryTarget> {
                 // Returns nullopt until the table exists, so the history menu never creates a
                 // table.
                 if (!m_table)
                     return std::nullopt;
                 return annual::figureHistoryTarget(*m_table, m_tab.sheetView()->workbook().currentSheet(),
                                                    row, col);
             },
             [this]() -> std::optional<history::HistoryTarget> {
                 return m_table ? annual::tableHistoryTarget(*m_table) : std::nullopt;
             },
             [this]() -> db::Database* { return m_dm.connected() ? &m_dm.reportDatabase() : nullptr; }});
        // A double click on a consolidation's figure shows the members that make it up.
        QObject::connect(
            tab.sheetView(), &sheet::SheetView::cellDoubleClicked, this, [this](int row, int col) {
                catalog::YearSelection* sel = selection();
                // All three must be present; unlike the actions, a double click never creates the
                // table.
                if (!m_table || !sel || !m_dm.connected())
                    return;
                // The callback reopens the table from the selectors that showConsolidatedFigure
                // has just changed, shows it, and returns the result of the open.
                showConsolidatedFigure(m_tab, *m_table, *sel, m_dm, m_platform, m_prompter, row, col, [this] {
                    const bool opened = open();
                    show();
                    return opened;
                });
            });
    }

    // The question before the main window closes: true when it may close.
    bool canClose()
    {
        // If no table was ever created, or the session says no table is open, there is nothing to
        // close and the window may close.
        if (!m_table || m_session.tableMode == shell::TableMode::NoTable)
            return true;
        // Closes with the Program reason; the result decides whether the main window may close.
        const bool closed = m_table->closeTable(annual::AnnualTable::Closing::Program);
        // The view is refreshed even when closing was refused.
        show();
        return closed;
    }

    annual::AnnualTable* existingTable() const { return m_table.get(); }

private:
    // Every action connected this way gets the same wrapper: the connection check, the db::Error
    // handling and a final show().
    void on(const char* name, std::function<void()> work)
    {
        QAction* a = m_tab.action(QLatin1String(name));
        if (!a)
            return;
        QObject::connect(a, &QAction::triggered, this, [this, work = std::move(work)] {
            // While disconnected the click does nothing at all, not even show().
            if (!m_dm.connected())
                return;
            try {
                work();
            } catch (const db::Error& e) {
                // Resets the memo and gauge, because the failed work may have stopped partway
                // through.
                m_progress.setMemo(QString());
                m_progress.setPosition(0);
                m_prompter.message(e.message(), {}, ui::MessageKind::Error);
            }
            // Also runs after a caught error, so the view shows whatever state the failed work
            // left.
            show();
        });
    }

    // The first call builds the table on the report database, the shared transaction and the
    // sheet's workbook; later calls return the same object.
    annual::AnnualTable& table()
    {
        if (!m_table) {
            m_table = std::make_unique<annual::AnnualTable>(m_dm.reportDatabase(), m_dm.sharedTransaction(),
                                                            m_session, m_prompter, m_progress, m_platform,
                                                            m_tab.sheetView()->workbook());
            // Commits requested by the table go through the data module's shared commit.
            m_table->setCommitShared([this] { m_dm.commitShared(); });
        }
        // The error-correction mode of control opens its table the way the open button does.
        if (!m_correction)
            if (catalog::YearSelection* sel = selection()) {
                // Built at most once, and only after a selection exists. Its callbacks return the
                // current table (null before it exists) and reopen the table through open().
                m_correction = std::make_unique<annual::AnnualCorrection>(
                    m_dm.sharedTransaction(), *sel, m_tab.sheetView()->workbook(), m_prompter,
                    [this] { return m_table.get(); },
                    [this] {
                        const bool opened = open();
                        show();
                        return opened;
                    });
                // The tab gets a raw pointer, while m_correction keeps ownership for the lifetime
                // of the wiring.
                m_tab.setCorrection(m_correction.get());
            }
        return *m_table;
    }

    catalog::YearSelection* selection() const
    {
        // Looked up again on each call; the result is null when the tab has no selection wiring.
        SelectionWiring* wiring = SelectionWiring::find(&m_tab);
        return wiring ? &wiring->yearSelection() : nullptr;
    }

    bool open()
    {
        catalog::YearSelection* sel = selection();
        if (!sel) {
            m_prompter.message(QStringLiteral("Не указано учреждение/свод"));
            return false;
        }
        // With a selection present, openFromSelection decides the result and uses the selection
        // wiring's form approval.
        return annual::openFromSelection(table(), *sel, &SelectionWiring::find(&m_tab)->formApproval(),
                                         m_prompter);
    }

    void show()
    {
        // Does nothing before the table exists.
        if (!m_table)
            return;
        m_tab.showView(m_table->view());
        // The selection bar's own table title, when it has one.
        if (auto* title = m_tab.findChild<QLabel*>(QStringLiteral("LNameTabl"))) {
            title->setText(m_table->view().title);
            title->setToolTip(m_table->view().title);
        }
    }

    annual::AnnualTab& m_tab;
    shell::DataModule& m_dm;
    shell::Session& m_session;
    ui::Prompter& m_prompter;
    common::Platform& m_platform;
    ui::WidgetProgress m_progress;
    std::unique_ptr<annual::AnnualTable> m_table;
    std::unique_ptr<annual::AnnualCorrection> m_correction;
};

} // namespace

annual::AnnualTable* annualTableOf(QObject* tab)
{
    // A null tab, a missing property or a property that is not an AnnualWiring all end in a null
    // result.
    auto* wiring =
        tab ? dynamic_cast<AnnualWiring*>(tab->property(kWiringProperty).value<QObject*>()) : nullptr;
    return wiring ? wiring->existingTable() : nullptr;
}

void wireAnnualTab(annual::AnnualTab& tab, shell::DataModule& dm, shell::Session& session,
                   ui::Prompter& prompter, common::Platform& platform, shell::MainWindow& form1)
{
    // The tab becomes its QObject parent and deletes it.
    auto* wiring = new AnnualWiring(tab, dm, session, prompter, platform);
    // Any earlier canClose of the main window is replaced by this wiring's answer.
    form1.canClose = [wiring] { return wiring->canClose(); };
    wireConsolidations(tab, dm, platform, prompter, form1);
}

} // namespace granel
