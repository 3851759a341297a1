/*
 * Builds the quarterly tab and routes each tool button to the open QuarterlyTable through
 * guarded(). That helper turns database errors into a message and then lets showView() align the
 * panel and buttons with the table's view. Buttons and selector widgets are found again by object
 * name, so the names set here are the keys of every lookup. For the error-correction mode, hold()
 * saves each control's enabled state in m_held and disables it. While a control is held,
 * showView() updates the saved state instead, and setTableControlsEnabled(true) restores every
 * held control.
 */
#include "quarterly/widgets/QuarterlyTab.h"

#include "admin/UpdateFileApplier.h"
#include "catalog/KvartalSelection.h"
#include "catalog/widgets/KvartalSelectors.h"
#include "consolidation/widgets/SwodContentWindow.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "quarterly/QuarterlyTable.h"
#include "quarterly/QuarterlyUpdateKinds.h"
#include "sheet/widgets/SheetView.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace quarterly {

QuarterlyTab::QuarterlyTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TS2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // This area stays empty until setContext() adds the selectors, which then sit above the tool
    // bars.
    m_selectorArea = new QVBoxLayout;
    layout->addLayout(m_selectorArea);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBarKvartal"));
    auto* services = new QToolBar(this);
    services->setObjectName(QStringLiteral("ToolBarKvartalServices"));
    for (QToolBar* bar : {tools, services}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
    }
    addAction(tools, "ToolButton2", QStringLiteral("Открыть"), QStringLiteral("Открыть таблицу"));
    addAction(tools, "ToolButton3", QStringLiteral("Сохранить"), QStringLiteral("Сохранить изменения"));
    addAction(tools, "ToolButton5", QStringLiteral("Закрыть"), QStringLiteral("Закрыть таблицу"));
    addAction(tools, "ToolButton33", QStringLiteral("Удалить"), QStringLiteral("Удаление открытой таблицы"));
    tools->addSeparator();
    addAction(tools, "ToolButton12", QStringLiteral("Все кварталы"), QStringLiteral("Все кварталы"));
    addAction(tools, "ToolButton13", QStringLiteral("Только текущий"), QStringLiteral("Только текущий"));
    addAction(tools, "ToolButton7", QStringLiteral("Σ"), QStringLiteral("Сумма значений выделенных ячеек"));
    tools->addSeparator();
    addAction(tools, "ToolButton4", QStringLiteral("Контроль"), QStringLiteral("Контроль"));
    // The two correction-mode buttons stay hidden until setCorrectionControlsVisible(true).
    addAction(tools, "abcNextKvartal", QStringLiteral("Продолжить КОНТРОЛЬ "),
              QStringLiteral("Сохранить таблицу и продолжить контроль"))
        ->setVisible(false);
    addAction(tools, "abcExitKvartal", QStringLiteral("Выйти из РЕЖИМА ИСПРАВЛЕНИЯ"),
              QStringLiteral("Выйти из режима исправления ошибок"))
        ->setVisible(false);
    addAction(services, "ToolButton35", QStringLiteral("Загрузка"),
              QStringLiteral("Загрузка данных с диска"));
    addAction(services, "ToolButton38", QStringLiteral("Выгрузка"),
              QStringLiteral("Выгрузка данных на диск"));
    services->addSeparator();
    addAction(services, "ToolButton8", QStringLiteral("Пустая форма"),
              QStringLiteral("Получение пустой формы"));
    addAction(services, "ToolButton10", QStringLiteral("Отчетная форма"),
              QStringLiteral("Формирование отчетной формы"));
    services->addSeparator();
    addAction(services, "ToolButton43", QStringLiteral("Обновление  для квартального  "),
              QStringLiteral("Обновление  для квартального  "));
    // Until a table is open only opening, loading, unloading and the update are offered.
    for (const char* name : {"ToolButton3", "ToolButton5", "ToolButton33", "ToolButton7", "ToolButton4",
                             "ToolButton8", "ToolButton10", "ToolButton12", "ToolButton13"})
        action(QLatin1String(name))->setEnabled(false);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel9"));
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new sheet::SheetView(m_panel);
    m_grid->setObjectName(QStringLiteral("XLGrid1"));
    m_grid->setEnterMovesRight(true);
    panelLayout->addWidget(m_grid);
    // The panel stays hidden until showView() sees the view's grid flag set. The stretch factor 1
    // lets it take the spare height.
    m_panel->setVisible(false);
    layout->addWidget(m_panel, 1);
    layout->addStretch(0);

    auto* foot = new QHBoxLayout;
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo4"));
    m_memo->setReadOnly(true);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge2"));
    m_gauge->setValue(0);
    foot->addWidget(m_memo, 2);
    foot->addWidget(m_gauge, 1);
    layout->addLayout(foot);
    // The progress object writes into the gauge and memo and is passed by reference to the table
    // and the update applier. Since it is declared before m_table, it is destroyed after the
    // table.
    m_progress = std::make_unique<ui::WidgetProgress>(m_gauge, m_memo);

    connect(action(QStringLiteral("ToolButton2")), &QAction::triggered, this, [this] { openClicked(); });
    connect(action(QStringLiteral("ToolButton3")), &QAction::triggered, this, [this] { saveClicked(); });
    connect(action(QStringLiteral("ToolButton5")), &QAction::triggered, this, [this] { closeClicked(); });
    connect(action(QStringLiteral("ToolButton33")), &QAction::triggered, this, [this] { deleteClicked(); });
    connect(action(QStringLiteral("ToolButton7")), &QAction::triggered, this, [this] { sumClicked(); });
    connect(action(QStringLiteral("ToolButton12")), &QAction::triggered, this,
            [this] { allPeriodsClicked(); });
    connect(action(QStringLiteral("ToolButton13")), &QAction::triggered, this,
            [this] { onlyCurrentClicked(); });
    connect(action(QStringLiteral("ToolButton43")), &QAction::triggered, this, [this] { updateClicked(); });
    connect(m_grid, &sheet::SheetView::cellDoubleClicked, this,
            [this](int row, int col) { gridDoubleClicked(row, col); });
}

QuarterlyTab::~QuarterlyTab()
{
    // The QPointer becomes null once the breakdown window has been destroyed elsewhere, so only a
    // window that is still alive gets deleted.
    if (m_breakdown)
        delete m_breakdown.data();
}

void QuarterlyTab::setContext(const QuarterlyTabContext& context, catalog::KvartalSelection* selection)
{
    m_context = context;
    m_selection = selection;
    // Each call replaces the previous table object with a new one bound to the grid's workbook.
    m_table = std::make_unique<QuarterlyTable>(*context.shared, *context.prompter, *m_progress,
                                               m_grid->workbook(), context.fio);
    if (context.commit)
        m_table->setCommitShared(context.commit);
    m_table->setReadOnly(context.readOnly);
    if (selection) {
        // The refresh callback re-resolves the institution from the selector bar's current values.
        // It turns the period text into a quarter number with kvartalNumber() and the year text
        // into an integer.
        m_table->setRefreshLists([this] {
            const catalog::KvartalBar& bar = m_selection->bar();
            m_selection->resolveQuarterlyInstitution(
                catalog::KvartalSelection::kvartalNumber(bar.period), bar.raion, bar.lpu,
                bar.year.trimmed().toInt(), bar.table, QStringLiteral("kvartal"), QStringLiteral("Квартал"));
        });
        auto* selectors = new catalog::KvartalSelectors(*selection, this);
        m_selectorArea->addWidget(selectors);
        // A new period choice switches save and delete by the open table, never by the choice.
        if (auto* period = selectors->findChild<QComboBox*>(QStringLiteral("ComboBox2")))
            connect(period, &QComboBox::textActivated, this, [this] { showView(); });
    }
    // Read-only access disables loading and the update. showView() never touches these two, so
    // they stay off.
    if (context.readOnly)
        for (const char* name : {"ToolButton35", "ToolButton43"})
            action(QLatin1String(name))->setEnabled(false);
}

QAction* QuarterlyTab::addAction(QToolBar* bar, const char* name, const QString& label, const QString& hint)
{
    QAction* a = bar->addAction(label);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    return a;
}

QAction* QuarterlyTab::action(const QString& name) const
{
    // The search covers the whole child tree, so it finds actions on either tool bar. A name not
    // set in the constructor returns null.
    return findChild<QAction*>(name);
}

template <typename Work> void QuarterlyTab::guarded(Work work)
{
    // Without a table from setContext(), nothing runs and the view is not refreshed.
    if (!m_table)
        return;
    try {
        work();
    } catch (const db::Error& e) {
        // A failed step may leave progress half done, so the memo and gauge are cleared before the
        // error is shown.
        m_progress->setMemo(QString());
        m_progress->setPosition(0);
        m_context.prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
    // This runs after success and after a caught db::Error alike, so button states follow the
    // table even when the step failed. Any other exception type skips it.
    showView();
}

void QuarterlyTab::showView()
{
    if (!m_table)
        return;
    const QuarterlyView& v = m_table->view();
    const OpenTable& t = m_table->table();
    m_panel->setVisible(v.gridVisible);
    auto apply = [this](const char* name, const std::optional<bool>& on) {
        // An empty optional leaves the control as it is.
        if (!on)
            return;
        QAction* a = action(QLatin1String(name));
        // A control held by the error-correction mode gets its state back when the mode ends.
        for (auto& held : m_held)
            if (held.first.data() == a) {
                held.second = *on;
                return;
            }
        a->setEnabled(*on);
    };
    const bool open = v.gridVisible;
    // With the grid hidden, save, delete, sum, control and the two document buttons are forced off
    // whatever the view says. Close always follows the view, and the two period buttons follow
    // whether the grid is shown.
    apply("ToolButton3", open ? v.saveEnabled : std::optional<bool>(false));
    apply("ToolButton33", open ? v.deleteEnabled : std::optional<bool>(false));
    apply("ToolButton5", v.closeEnabled);
    apply("ToolButton7", open ? v.sumEnabled : std::optional<bool>(false));
    apply("ToolButton4", open ? v.controlEnabled : std::optional<bool>(false));
    apply("ToolButton8", open ? v.documentsEnabled : std::optional<bool>(false));
    apply("ToolButton10", open ? v.documentsEnabled : std::optional<bool>(false));
    apply("ToolButton12", std::optional<bool>(open));
    apply("ToolButton13", std::optional<bool>(open));
    if (open)
        m_grid->setFocus();
    Q_UNUSED(t);
}

bool QuarterlyTab::openClicked()
{
    if (!m_selection || !m_table)
        return false;
    const catalog::KvartalBar& bar = m_selection->bar();
    // Without an institution or consolidation chosen, nothing is opened. The year text goes
    // through toInt(), so a blank or non-numeric year becomes 0.
    if (bar.lpu.trimmed().isEmpty()) {
        m_context.prompter->message(QStringLiteral("Не указано учреждение/свод"));
        return false;
    }
    return open({bar.year.trimmed().toInt(), bar.period, bar.lpu, bar.table});
}

bool QuarterlyTab::open(const OpenRequest& request)
{
    bool opened = false;
    // opened stays false if openTable() throws a db::Error.
    guarded([&] { opened = m_table->openTable(request); });
    return opened;
}

void QuarterlyTab::saveClicked()
{
    guarded([this] { m_table->saveQuarter(); });
}

void QuarterlyTab::closeClicked()
{
    guarded([this] { m_table->closeTable(); });
}

void QuarterlyTab::deleteClicked()
{
    guarded([this] { m_table->deleteTable(); });
}

void QuarterlyTab::sumClicked()
{
    guarded([this] { m_table->fixedSums(); });
}

void QuarterlyTab::allPeriodsClicked()
{
    guarded([this] { m_table->allPeriods(); });
}

void QuarterlyTab::onlyCurrentClicked()
{
    guarded([this] { m_table->showChosenPeriodOnly(); });
}

void QuarterlyTab::updateClicked()
{
    // The update needs the database itself, not just the shared transaction.
    if (!m_table || !m_context.database)
        return;
    guarded([this] {
        admin::UpdateFileApplier applier(*m_context.database, *m_context.shared, *m_context.prompter,
                                         *m_progress, quarterlyUpdateKinds());
        // The folder is In under the program folder. The gauge is reset here only after success;
        // after a caught error, guarded() resets it.
        applier.applyFolder(QDir(m_context.programDir).filePath(QStringLiteral("In")),
                            quarterlyFolderMessages());
        m_progress->setPosition(0);
    });
}

void QuarterlyTab::gridDoubleClicked(int row, int col)
{
    // An open breakdown window blocks a second one. Without a platform or database, a double click
    // does nothing.
    if (!m_table || m_breakdown || !m_context.platform || !m_context.database)
        return;
    const std::optional<Breakdown> b = m_table->breakdownAt(row, col);
    // Cells without a consolidated figure give no breakdown and are ignored.
    if (!b)
        return;
    guarded([&] {
        // The contributors are read in a transaction of their own, which is committed before the
        // window opens.
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        QList<consolidation::Contributor> rows;
        for (const Contributor& c : QuarterlyTable::contributors(tr, *b))
            rows.append({c.idLpu, c.name, c.value});
        tr.commit();
        // The window is kept in a QPointer, so once it is destroyed the next double click can open
        // another.
        m_breakdown =
            consolidation::SwodContentWindow::showQuarterly(b->caption, rows, *m_context.platform, this);
    });
}

// --- the error-correction mode ---

QList<QObject*> QuarterlyTab::tableControls(bool withOpen) const
{
    // Edit1 and ComboBox2 to ComboBox4 are found as widgets, and names with neither an action nor
    // a widget are skipped. The save button is in neither list, so it keeps following showView()
    // during the mode.
    QStringList names = {
        QStringLiteral("ToolButton4"),  QStringLiteral("ToolButton5"),  QStringLiteral("ToolButton7"),
        QStringLiteral("ToolButton8"),  QStringLiteral("ToolButton10"), QStringLiteral("ToolButton33"),
        QStringLiteral("ToolButton35"), QStringLiteral("ToolButton38"), QStringLiteral("Edit1"),
        QStringLiteral("ComboBox2"),    QStringLiteral("ComboBox3"),    QStringLiteral("ComboBox4")};
    // Open and all periods are added only when the whole table area is locked, not when the
    // correction mode starts.
    if (withOpen)
        names << QStringLiteral("ToolButton2") << QStringLiteral("ToolButton12");
    QList<QObject*> out;
    for (const QString& name : names) {
        if (QAction* a = action(name))
            out << a;
        else if (auto* w = findChild<QWidget*>(name))
            out << w;
    }
    return out;
}

void QuarterlyTab::hold(QObject* control)
{
    // A control that is already held keeps its first saved state, so holding it twice cannot save
    // a disabled state over the real one.
    for (const auto& held : m_held)
        if (held.first.data() == control)
            return;
    bool enabled = false;
    if (auto* a = qobject_cast<QAction*>(control))
        enabled = a->isEnabled();
    else if (auto* w = qobject_cast<QWidget*>(control))
        enabled = w->isEnabled();
    // The state is saved before disabling, so a control that was already off comes back off.
    m_held.append({QPointer<QObject>(control), enabled});
    if (auto* a = qobject_cast<QAction*>(control))
        a->setEnabled(false);
    else if (auto* w = qobject_cast<QWidget*>(control))
        w->setEnabled(false);
}

bool QuarterlyTab::saveEnabled() const
{
    const QAction* save = action(QStringLiteral("ToolButton3"));
    // Returns true only when the save button is enabled and an open table is shown. The save
    // button is never held, so this reflects the table's view even in the correction mode.
    return save && save->isEnabled() && m_table && m_table->table().isOpen() && m_table->view().gridVisible;
}

void QuarterlyTab::setTableControlsEnabled(bool enabled)
{
    if (!enabled) {
        for (QObject* control : tableControls(true))
            hold(control);
        return;
    }
    // m_held is emptied before restoring, so later showView() calls change the controls directly
    // again. A control destroyed while held comes back null from its QPointer and is skipped by
    // both casts.
    const auto held = std::exchange(m_held, {});
    for (const auto& [control, state] : held) {
        if (auto* a = qobject_cast<QAction*>(control.data()))
            a->setEnabled(state);
        else if (auto* w = qobject_cast<QWidget*>(control.data()))
            w->setEnabled(state);
    }
}

void QuarterlyTab::setCorrectionControlsVisible(bool visible)
{
    for (const char* name : {"abcNextKvartal", "abcExitKvartal"})
        action(QLatin1String(name))->setVisible(visible);
    // Showing the mode's buttons holds the table controls except open and all periods. Hiding them
    // releases nothing; that is left to setTableControlsEnabled(true).
    if (visible)
        for (QObject* control : tableControls(false))
            hold(control);
}

bool QuarterlyTab::openTable(const control::CorrectionTarget& target)
{
    if (!m_table || !m_context.shared)
        return false;
    QString name;
    guarded([&] {
        // The table name is looked up by id. If the query fails, guarded() shows the error and
        // name stays empty, so the method returns false.
        db::Statement st(*m_context.shared,
                         QStringLiteral("select name from tables_kvartal where id_tabl = :t"));
        st.set(QStringLiteral("t"), target.idTabl);
        name = st.scalar().toString().trimmed();
    });
    if (name.isEmpty())
        return false;
    const OpenTable& t = m_table->table();
    // The selector names the table corrected, whether it is opened now or already on screen.
    if (m_selection)
        m_selection->selectTable(name);
    // The failing table is the one on screen: it stays as it is, with what was typed.
    if (t.isOpen() && m_table->view().gridVisible && t.idTabl == target.idTabl)
        return true;
    OpenRequest request;
    // A table opened earlier supplies its year, period and institution, so the corrected table
    // opens for the same report. Otherwise the selector bar supplies them, and with neither, a
    // default request is passed.
    if (t.idTabl > 0) {
        request = {t.year, t.periodText, t.lpuName, name};
    } else if (m_selection) {
        const catalog::KvartalBar& bar = m_selection->bar();
        request = {bar.year.trimmed().toInt(), bar.period, bar.lpu, name};
    }
    return open(request);
}

void QuarterlyTab::reduceToReportingPeriod()
{
    if (m_table)
        m_table->showChosenPeriodOnly();
}

QList<int> QuarterlyTab::tableRowNumbers() const
{
    return m_table ? m_table->rowNumbers() : QList<int>{};
}

void QuarterlyTab::colourCells(const control::CellColouring& cells)
{
    if (!m_table)
        return;
    const QColor c = cells.colour;
    // The colour is packed with red in the low byte, green in the next and blue in the third. For
    // example, red 255, green 128 and blue 0 give 255 + 128·256 = 33023.
    m_table->colourCells(cells.rowNumbers, cells.column,
                         unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16));
    // This repaints the grid's viewport at once so the new cell colours show.
    m_grid->viewport()->update();
}

QString QuarterlyTab::tableSelectorText() const
{
    // Once a table has been opened, its name takes precedence over the selector's text.
    if (m_table && m_table->table().idTabl > 0)
        return m_table->table().tableName;
    return m_selection ? m_selection->bar().table : QString();
}

bool QuarterlyTab::save()
{
    bool ok = false;
    // Unlike saveClicked(), this reports the result. ok stays false when saving throws a
    // db::Error.
    guarded([&] { ok = m_table->saveQuarter(); });
    return ok;
}

} // namespace quarterly
