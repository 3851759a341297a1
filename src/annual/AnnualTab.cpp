#include "annual/AnnualTab.h"

#include "shell/ActionNames.h"

#include <QAction>
#include <QHBoxLayout>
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
    m_selectionBar = new QHBoxLayout;
    layout->addLayout(m_selectionBar);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBarYear"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);
    // Every action of the tab, with its hint; their work is connected by the subsystem that owns it.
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

    auto* foot = new QHBoxLayout;
    m_memo = new QLineEdit(this);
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
    auto* a = m_toolBar->addAction(label);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

QAction* AnnualTab::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

} // namespace annual
