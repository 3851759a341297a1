/*
 * Builds the annual tab's widgets and toolbar actions and forwards the error-correction mode's
 * requests to the correction object. Actions and widgets are looked up by object name, so the
 * names set here are what the rest relies on. showView applies a view's visibility and enable
 * states. The correction mode disables controls through hold, which records each control's prior
 * state so that setTableControlsEnabled(true) can restore it. Requests that need a table go to
 * m_correction and give a neutral result when it is absent.
 */
#include "annual/widgets/AnnualTab.h"

#include "annual/AnnualCorrection.h"
#include "annual/AnnualTable.h"
#include "sheet/widgets/SheetView.h"
#include "shell/ActionNames.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace annual {

AnnualTab::AnnualTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TS1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_selectionBar = new QHBoxLayout;
    layout->addLayout(m_selectionBar);

    // Two rows of tools: the open table and its control on the first, exchange, documents and
    // services on the second, so that every button stays in sight on an ordinary screen.
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBarYear"));
    auto* services = new QToolBar(this);
    services->setObjectName(QStringLiteral("ToolBarYearServices"));
    for (QToolBar* bar : {m_toolBar, services}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
    }
    // Every action of the tab, with its hint; their work is connected by the subsystem that owns it.
    m_currentBar = m_toolBar;
    addAction("ToolButton9", QStringLiteral("Открыть"), QStringLiteral("Открыть таблицу (Ctrl + O)"),
              QKeySequence(Qt::CTRL | Qt::Key_O));
    addAction(shell::names::saveTable, QStringLiteral("Сохранить"),
              QStringLiteral("Сохранить изменения (Ctrl + S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction("ToolButton18", QStringLiteral("Закрыть"), QStringLiteral("Закрыть таблицу"));
    addAction(shell::names::deleteTable, QStringLiteral("Удалить"), QStringLiteral("Удаление таблицы"));
    m_toolBar->addSeparator();
    addAction("ToolButton26", QStringLiteral("Тек. год"), QStringLiteral("Только текущий год (F3)"),
              QKeySequence(Qt::Key_F3));
    addAction("ToolButton25", QStringLiteral("Всё"), QStringLiteral("Показать всё (F4)"),
              QKeySequence(Qt::Key_F4));
    addAction("ToolButton20", QStringLiteral("Σ"), QStringLiteral("Сумма значений выделенных ячеек"));
    m_toolBar->addSeparator();
    addAction("ToolButton17", QStringLiteral("Контроль"), QStringLiteral("Контроль"));
    // The error-correction mode of control: continue after saving, leave the mode.
    addAction("abcNext", QStringLiteral("Продолжить КОНТРОЛЬ "),
              QStringLiteral("Сохранить таблицу и продолжить контроль"))
        ->setVisible(false);
    // Like abcNext, this starts hidden; setCorrectionControlsVisible finds both buttons by these
    // names.
    addAction("abcExit", QStringLiteral("Выйти из РЕЖИМА ИСПРАВЛЕНИЯ"),
              QStringLiteral("Выйти из режима исправления ошибок"))
        ->setVisible(false);

    m_currentBar = services;
    addAction(shell::names::recalculateConsolidations, QStringLiteral("Своды"),
              QStringLiteral("Пересчёт сводов"));
    addAction(shell::names::loadFromDisk, QStringLiteral("Загрузка"),
              QStringLiteral("Загрузка данных с диска"));
    addAction("ToolButtonOutYear", QStringLiteral("Выгрузка"), QStringLiteral("Выгрузка данных на диск"));
    addAction(shell::names::annualUpdate, QStringLiteral("Обновление"),
              QStringLiteral("Обновление для годового"));
    services->addSeparator();
    addAction("ToolButton21", QStringLiteral("Пустая форма"), QStringLiteral("Получение пустой формы"));
    addAction("ToolButton22", QStringLiteral("Документ"), QStringLiteral("Формирование отчетной формы"));
    addAction("ToolButton23", QStringLiteral("Печать"), QStringLiteral("Печать таблицы"));
    addAction("ToolButton46", QStringLiteral("О форме"), QStringLiteral("Сведения о форме"));
    addAction("ToolButtonDemograf", QStringLiteral("Демография"), QStringLiteral("Демография"));
    services->addSeparator();
    addAction("ToolButton60", QStringLiteral("Справка"), QStringLiteral("Справка"));
    addAction("ToolButton61", QStringLiteral("Модернизация"),
              QStringLiteral("Отчёт по программе модернизации"));

    m_sheetArea = new QVBoxLayout;
    layout->addLayout(m_sheetArea, 1);
    m_tableTitle = new QLabel(this); // filled when a table is shown
    m_tableTitle->setObjectName(QStringLiteral("LTableTitle"));
    m_tableTitle->setWordWrap(true);
    m_sheetArea->addWidget(m_tableTitle);
    // The sheet fills the tab, so it follows every resize of the window.
    m_sheetView = new sheet::SheetView(this);
    m_sheetView->setObjectName(QStringLiteral("F2Book2"));
    // Hidden until showView reports a visible sheet.
    m_sheetView->hide();
    m_sheetArea->addWidget(m_sheetView, 1);
    auto* notes = new QHBoxLayout;
    // Two note labels, each with its own text colour; showView fills and shows them from the
    // view's notes.
    for (int i = 0; i < 2; ++i) {
        m_notes[i] = new QLabel(this);
        m_notes[i]->setObjectName(QStringLiteral("LNote%1").arg(i + 1));
        m_notes[i]->hide();
        notes->addWidget(m_notes[i]);
    }
    m_notes[0]->setStyleSheet(QStringLiteral("color: #008080"));
    m_notes[1]->setStyleSheet(QStringLiteral("color: #ff0000"));
    notes->addStretch(1);
    m_sumLabel = new QLabel(QStringLiteral("СУММА = 0"), this);
    m_sumLabel->setObjectName(QStringLiteral("LSumma"));
    m_sumLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sumLabel->hide();
    notes->addWidget(m_sumLabel);
    m_sheetArea->addLayout(notes);
    // Takes the room of a hidden sheet, so that the title stays at the top.
    m_sheetArea->addStretch(0);

    auto* foot = new QHBoxLayout;
    m_memo = new QLineEdit(this);
    // The memo and gauge are named from shell::names constants, so lookups by those names reach
    // them.
    m_memo->setObjectName(QLatin1String(shell::names::statusMemo));
    m_memo->setReadOnly(true);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QLatin1String(shell::names::gauge));
    m_gauge->setMaximumWidth(260);
    m_gauge->setTextVisible(false);
    foot->addWidget(m_memo, 1);
    foot->addWidget(m_gauge);
    layout->addLayout(foot);
}

QAction* AnnualTab::addAction(const char* name, const QString& label, const QString& hint,
                              const QKeySequence& shortcut)
{
    auto* a = m_currentBar->addAction(label);
    // The object name is what action() and tableControls search for later.
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    // Shortcuts get window context, so they work wherever focus is in the window, not only on the
    // toolbar. An empty key sequence leaves the action without a shortcut.
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

void AnnualTab::showView(const AnnualView& view)
{
    m_sheetView->setVisible(view.sheetVisible);
    // The title is shown once: in the selection bar's LNameTabl when the bar has one, else above
    // the sheet.
    auto* barTitle = findChild<QLabel*>(QStringLiteral("LNameTabl"));
    // findChild searches all descendants, so an LNameTabl label placed in the selection bar is
    // found. Without it, the label above the sheet is shown instead.
    if (barTitle)
        barTitle->setText(view.title);
    m_tableTitle->setText(view.title);
    m_tableTitle->setVisible(!barTitle);
    // Notes past the second are ignored; value(i) gives empty text for a missing note, and that
    // label is hidden.
    for (int i = 0; i < 2; ++i) {
        m_notes[i]->setText(view.notes.value(i));
        m_notes[i]->setVisible(i < view.notes.size());
    }
    m_sumLabel->setText(view.sumText);
    m_sumLabel->setVisible(view.sumVisible);
    // A control held by the error-correction mode takes the new state when the mode ends.
    auto apply = [this](const char* name, const std::optional<bool>& on) {
        // An empty optional leaves the action as it is. Suppose save is held with a recorded state
        // of true and a view disables save: the held state becomes false, so ending the mode
        // leaves save disabled instead of re-enabling it.
        QAction* a = on ? action(QLatin1String(name)) : nullptr;
        if (!a)
            return;
        for (auto& [held, state] : m_held)
            if (held.data() == a) {
                state = *on;
                return;
            }
        a->setEnabled(*on);
    };
    apply(shell::names::saveTable, view.saveEnabled);
    apply(shell::names::deleteTable, view.deleteEnabled);
    apply(shell::names::loadFromDisk, view.loadEnabled);
    // Focus goes to the sheet so that typing reaches it straight after a table is shown.
    if (view.sheetVisible)
        m_sheetView->setFocus();
}

QAction* AnnualTab::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

AnnualTab::~AnnualTab() = default;

// Objects that are neither an action nor a widget read as disabled, and setEnabledOf leaves them
// untouched.
bool AnnualTab::enabledOf(const QObject* control)
{
    if (const auto* a = qobject_cast<const QAction*>(control))
        return a->isEnabled();
    if (const auto* w = qobject_cast<const QWidget*>(control))
        return w->isEnabled();
    return false;
}

void AnnualTab::setEnabledOf(QObject* control, bool enabled)
{
    if (auto* a = qobject_cast<QAction*>(control))
        a->setEnabled(enabled);
    else if (auto* w = qobject_cast<QWidget*>(control))
        w->setEnabled(enabled);
}

QList<QObject*> AnnualTab::tableControls(bool withOpen, bool withForm) const
{
    // Names are looked up as actions first, then as widgets. A name matching neither is skipped,
    // so a missing selection-bar widget only shortens the list.
    QStringList names = {QStringLiteral("ToolButton17"),
                         QStringLiteral("ToolButton18"),
                         QStringLiteral("ToolButton20"),
                         QStringLiteral("ToolButton21"),
                         QStringLiteral("ToolButton22"),
                         QStringLiteral("ToolButton23"),
                         QLatin1String(shell::names::deleteTable),
                         QLatin1String(shell::names::loadFromDisk),
                         QStringLiteral("ToolButtonOutYear"),
                         QStringLiteral("E1Year"),
                         QStringLiteral("CB1Raion"),
                         QStringLiteral("CB1LPU"),
                         QStringLiteral("btnYearlyFindLPU")};
    // Only setTableControlsEnabled(false) passes withOpen, so the correction mode's own hold
    // leaves the open button alone.
    if (withOpen)
        names.prepend(QStringLiteral("ToolButton9"));
    if (withForm)
        names << QStringLiteral("CB1Form") << QStringLiteral("CB1Tabl");
    QList<QObject*> out;
    for (const QString& name : names) {
        if (QAction* a = action(name))
            out << a;
        else if (auto* w = findChild<QWidget*>(name))
            out << w;
    }
    return out;
}

void AnnualTab::hold(QObject* control)
{
    // A control already held keeps its first recorded state; recording it again would store the
    // disabled state and restore it disabled.
    for (const auto& held : m_held)
        if (held.first.data() == control)
            return;
    // The QPointer turns null if the control is destroyed while held, and the restore then skips
    // it.
    m_held.append({QPointer<QObject>(control), enabledOf(control)});
    setEnabledOf(control, false);
}

bool AnnualTab::saveEnabled() const
{
    const QAction* save = action(QLatin1String(shell::names::saveTable));
    // Without a table laid out there is nothing to correct, whatever the button shows.
    return save && save->isEnabled() && m_correction && m_correction->tableOpen();
}

void AnnualTab::setTableControlsEnabled(bool enabled)
{
    // Disabling holds every table control, including the open button and the form and table boxes;
    // a second call changes nothing.
    if (!enabled) {
        for (QObject* control : tableControls(true, true))
            hold(control);
        return;
    }
    // Every control goes back to the state it had (or was given) before the mode held it, so the
    // rights of the user's group and of the open table stay as they were.
    const auto held = std::exchange(m_held, {});
    // exchange empties m_held before restoring, so the list is clear for the next hold and the
    // loop walks a copy.
    for (const auto& [control, state] : held)
        if (control)
            setEnabledOf(control, state);
}

void AnnualTab::setCorrectionControlsVisible(bool visible)
{
    for (const char* name : {"abcNext", "abcExit"})
        if (QAction* a = action(QLatin1String(name)))
            a->setVisible(visible);
    // The form and table stay those of the table corrected until the mode ends; leaving it shows
    // the table in its own colours again.
    if (visible) {
        // Hiding the buttons does not release held controls; only setTableControlsEnabled(true)
        // restores them.
        for (QObject* control : tableControls(false, true))
            hold(control);
    } else if (m_correction) {
        // The viewport is repainted so that the cleared colours disappear at once.
        m_correction->clearColours();
        m_sheetView->viewport()->update();
    }
}

bool AnnualTab::openTable(const control::CorrectionTarget& target)
{
    // Without a correction object nothing can be opened, so the mode receives false.
    if (!m_correction)
        return false;
    return m_correction->openTable(target);
}

void AnnualTab::reduceToReportingPeriod()
{
    if (m_correction)
        m_correction->reduceToReportingPeriod();
}

QList<int> AnnualTab::tableRowNumbers() const
{
    // This and tableSelectorText return an empty list or text when no correction object exists.
    return m_correction ? m_correction->tableRowNumbers() : QList<int>{};
}

void AnnualTab::colourCells(const control::CellColouring& cells)
{
    if (m_correction)
        m_correction->colourCells(cells);
    // The viewport repaints even when there is no correction object.
    m_sheetView->viewport()->update();
}

QString AnnualTab::tableSelectorText() const
{
    return m_correction ? m_correction->tableSelectorText() : QString();
}

bool AnnualTab::save()
{
    // False when there is no correction object; otherwise the correction's own save result.
    return m_correction && m_correction->save();
}

} // namespace annual
