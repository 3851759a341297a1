/*
 * Builds the annual tab: a vertical layout with an empty selection bar on top, a tool bar of
 * text-only actions, the sheet area and a foot with the status memo and the gauge. Each action
 * gets only an object name, a label, a hint and an optional shortcut; other code finds it by that
 * name through action() and connects its work. The sheet area stacks the table title, the sheet
 * view, two colour notes and the sum label, and the sheet and the notes start hidden. showView
 * then copies an AnnualView onto these widgets and switches the buttons it names.
 */
#include "annual/AnnualTab.h"

#include "annual/AnnualTable.h"
#include "sheet/SheetView.h"
#include "shell/ActionNames.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace annual {

AnnualTab::AnnualTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TS1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Left empty here; the selection widgets are added by whoever reaches it through
    // selectionBar().
    m_selectionBar = new QHBoxLayout;
    layout->addLayout(m_selectionBar);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBarYear"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);
    // Every action of the tab, with its hint; their work is connected by the subsystem that owns it.
    addAction("ToolButton9", QStringLiteral("Открыть"), QStringLiteral("Открыть таблицу (Ctrl + O)"),
              QKeySequence(Qt::CTRL | Qt::Key_O));
    // Names from shell::names are the ones showView looks up to switch buttons; the rest are plain
    // literals.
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
    addAction(shell::names::recalculateConsolidations, QStringLiteral("Своды"),
              QStringLiteral("Пересчёт сводов"));
    addAction(shell::names::loadFromDisk, QStringLiteral("Загрузка"),
              QStringLiteral("Загрузка данных с диска"));
    addAction("ToolButtonOutYear", QStringLiteral("Выгрузка"), QStringLiteral("Выгрузка данных на диск"));
    addAction(shell::names::annualUpdate, QStringLiteral("Обновление"),
              QStringLiteral("Обновление для годового"));
    m_toolBar->addSeparator();
    addAction("ToolButton21", QStringLiteral("Пустая форма"), QStringLiteral("Получение пустой формы"));
    addAction("ToolButton22", QStringLiteral("Документ"), QStringLiteral("Формирование отчетной формы"));
    addAction("ToolButton23", QStringLiteral("Печать"), QStringLiteral("Печать таблицы"));
    addAction("ToolButton46", QStringLiteral("О форме"), QStringLiteral("Сведения о форме"));
    addAction("ToolButtonDemograf", QStringLiteral("Демография"), QStringLiteral("Демография"));
    m_toolBar->addSeparator();
    addAction("ToolButton60", QStringLiteral("?"), QStringLiteral("Справка"));
    addAction("ToolButton61", QStringLiteral("Модернизация"),
              QStringLiteral("Отчёт по программе модернизации"));

    m_sheetArea = new QVBoxLayout;
    layout->addLayout(m_sheetArea, 1);
    m_tableTitle = new QLabel(QStringLiteral(" т."), this);
    m_tableTitle->setObjectName(QStringLiteral("LTableTitle"));
    m_tableTitle->setWordWrap(true);
    m_sheetArea->addWidget(m_tableTitle);
    // The sheet fills the tab, so it follows every resize of the window.
    m_sheetView = new sheet::SheetView(this);
    m_sheetView->setObjectName(QStringLiteral("F2Book2"));
    // Stays hidden until a view with sheetVisible set arrives through showView.
    m_sheetView->hide();
    m_sheetArea->addWidget(m_sheetView, 1);
    auto* notes = new QHBoxLayout;
    // LNote1 and LNote2, index 0 teal and index 1 red, both hidden until showView gives them text.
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
    // Selectable so the shown sum can be copied out of the label.
    m_sumLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sumLabel->hide();
    notes->addWidget(m_sumLabel);
    m_sheetArea->addLayout(notes);

    auto* foot = new QHBoxLayout;
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QLatin1String(shell::names::statusMemo));
    m_memo->setReadOnly(true);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QLatin1String(shell::names::gauge));
    // The memo has stretch 1, so it takes all the width the capped gauge leaves.
    m_gauge->setMaximumWidth(260);
    m_gauge->setTextVisible(false);
    foot->addWidget(m_memo, 1);
    foot->addWidget(m_gauge);
    layout->addLayout(foot);
}

// The shortcut is set only when given, and with window context, so the key works anywhere in the
// window holding the tab, not just while the tool bar has focus.
QAction* AnnualTab::addAction(const char* name, const QString& label, const QString& hint,
                              const QKeySequence& shortcut)
{
    auto* a = m_toolBar->addAction(label);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

// A note is visible only when the view has that many notes; value(i) gives an empty text past the
// end, so a view with one note shows only the teal one.
void AnnualTab::showView(const AnnualView& view)
{
    m_sheetView->setVisible(view.sheetVisible);
    m_tableTitle->setText(view.title);
    for (int i = 0; i < 2; ++i) {
        m_notes[i]->setText(view.notes.value(i));
        m_notes[i]->setVisible(i < view.notes.size());
    }
    m_sumLabel->setText(view.sumText);
    m_sumLabel->setVisible(view.sumVisible);
    // A button whose optional is empty keeps its state, and a name with no action is skipped.
    auto apply = [this](const char* name, const std::optional<bool>& on) {
        if (on)
            if (QAction* a = action(QLatin1String(name)))
                a->setEnabled(*on);
    };
    apply(shell::names::saveTable, view.saveEnabled);
    apply(shell::names::deleteTable, view.deleteEnabled);
    apply(shell::names::loadFromDisk, view.loadEnabled);
    // Focus moves to the sheet only when it is shown, so typed keys reach it at once.
    if (view.sheetVisible)
        m_sheetView->setFocus();
}

// findChild searches recursively, so it finds the actions the tool bar holds; it gives the first
// match or null.
QAction* AnnualTab::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

} // namespace annual
