#include "AnnualWiring.h"

#include "SelectionWiring.h"

#include "annual/AnnualTab.h"
#include "annual/AnnualTable.h"
#include "catalog/FormApproval.h"
#include "catalog/YearSelection.h"
#include "common/Platform.h"
#include "db/Error.h"
#include "sheet/SheetView.h"
#include "shell/ActionNames.h"
#include "shell/Session.h"
#include "shell/TForm1.h"
#include "shell/TdmMain.h"
#include "ui/Prompter.h"
#include "ui/WidgetProgress.h"

#include <QAction>
#include <QLabel>

#include <memory>

namespace granel {

namespace {

class AnnualWiring : public QObject
{
public:
    AnnualWiring(annual::AnnualTab& tab, shell::TdmMain& dm, shell::Session& session, ui::Prompter& prompter,
                 common::Platform& platform)
        : QObject(&tab), m_tab(tab), m_dm(dm), m_session(session), m_prompter(prompter), m_platform(platform),
          m_progress(tab.gauge(), tab.memo())
    {
        on("ToolButton9", [this] { open(); });
        on(shell::names::saveTable, [this] {
            m_session.unsaved = false;
            table().SaveTablYear();
        });
        on("ToolButton18", [this] { table().closeTable(); });
        on(shell::names::deleteTable, [this] { table().deleteTable(); });
        on("ToolButton26", [this] { table().MinusYear(); });
        on("ToolButton25", [this] { table().PlusYear(); });
        on("ToolButton20", [this] { table().sumSelection(); });
        on("ToolButton46", [this] {
            if (catalog::YearSelection* sel = selection())
                table().formDescription(sel->formText(), sel->yearText().trimmed().toInt());
        });
        QObject::connect(tab.sheetView(), &sheet::SheetView::keyPressed, this, [this] {
            if (m_table)
                m_table->keyPressed();
        });
    }

    // The question before the main window closes: true when it may close.
    bool canClose()
    {
        if (!m_table || m_session.tableMode == shell::TableMode::NoTable)
            return true;
        const bool closed = m_table->closeTable();
        show();
        return closed;
    }

private:
    void on(const char* name, std::function<void()> work)
    {
        QAction* a = m_tab.action(QLatin1String(name));
        if (!a)
            return;
        QObject::connect(a, &QAction::triggered, this, [this, work = std::move(work)] {
            if (!m_dm.connected())
                return;
            try {
                work();
            } catch (const db::Error& e) {
                m_progress.setMemo(QString());
                m_progress.setPosition(0);
                m_prompter.message(e.message(), {}, ui::MessageKind::Error);
            }
            show();
        });
    }

    annual::AnnualTable& table()
    {
        if (!m_table) {
            m_table = std::make_unique<annual::AnnualTable>(m_dm.pFIBDatabase1(), m_dm.pFIBTransaction1(),
                                                            m_session, m_prompter, m_progress, m_platform,
                                                            m_tab.sheetView()->workbook());
            m_table->setCommitbase([this] { m_dm.Commitbase(); });
        }
        return *m_table;
    }

    catalog::YearSelection* selection() const
    {
        SelectionWiring* wiring = SelectionWiring::find(&m_tab);
        return wiring ? &wiring->yearSelection() : nullptr;
    }

    void open()
    {
        catalog::YearSelection* sel = selection();
        if (!sel || sel->lpuText().trimmed().isEmpty()) {
            m_prompter.message(QStringLiteral("Не указано учреждение/свод"));
            return;
        }
        annual::OpenRequest request;
        request.year = sel->yearText().trimmed().toInt();
        request.form = sel->formText();
        request.table = sel->tablText();
        // The institution key and the catalogue year in force for the chosen texts.
        sel->SmenaLpuTabl_Year(sel->raionText(), sel->lpuText(), request.year, request.form.trimmed(),
                               QStringLiteral("form"), QStringLiteral("idlpu_year"), &request.idLpu,
                               &request.layoutYear);
        request.formApproved = SelectionWiring::find(&m_tab)->formApproval().isApproved(
            request.year, sel->lpuText(), request.form.trimmed());
        table().setRefreshLists([sel] { sel->CB1FormChange(sel->formText()); });
        if (table().OpenTablYear(request))
            table().MinusYear();
    }

    void show()
    {
        if (!m_table)
            return;
        m_tab.showView(m_table->view());
        // The selection bar's own table title, when it has one.
        if (auto* title = m_tab.findChild<QLabel*>(QStringLiteral("LNameTabl")))
            title->setText(m_table->view().title);
    }

    annual::AnnualTab& m_tab;
    shell::TdmMain& m_dm;
    shell::Session& m_session;
    ui::Prompter& m_prompter;
    common::Platform& m_platform;
    ui::WidgetProgress m_progress;
    std::unique_ptr<annual::AnnualTable> m_table;
};

} // namespace

void wireAnnualTab(annual::AnnualTab& tab, shell::TdmMain& dm, shell::Session& session,
                   ui::Prompter& prompter, common::Platform& platform, shell::TForm1& form1)
{
    auto* wiring = new AnnualWiring(tab, dm, session, prompter, platform);
    form1.canClose = [wiring] { return wiring->canClose(); };
}

} // namespace granel
