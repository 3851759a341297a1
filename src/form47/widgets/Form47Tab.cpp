// The form-47 tab.
#include "form47/widgets/Form47Tab.h"

#include "db/Error.h"
#include "form47/ConditionsLoad.h"
#include "form47/Form47Access.h"
#include "form47/Form47Computation.h"
#include "form47/Form47Swod.h"
#include "form47/widgets/Master47Dialog.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"
#include "shell/Session.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace form47 {

namespace {

// Used twice: as the text of the label that stands in for the content, and as the message shown
// when access is refused.
const QString kDenied = QStringLiteral("Эта вкладка недоступна");

} // namespace

// Builds the whole widget tree without touching the database. The context is fetched later by
// ensureContext, so until the tab is first shown or a button is used, m_context is empty, m_sheet
// is null and the table list is empty. The workbook is created here because the sheet view below
// needs it straight away.
Form47Tab::Form47Tab(ContextProvider provider, QWidget* parent)
    : QWidget(parent), m_provider(std::move(provider)), m_book(std::make_unique<sheet::Workbook>())
{
    setObjectName(QStringLiteral("TS47"));
    auto* outer = new QVBoxLayout(this);
    m_denied = new QLabel(kDenied, this);
    m_denied->setObjectName(QStringLiteral("LabelDenied47"));
    m_denied->setAlignment(Qt::AlignCenter);
    // The denial label starts hidden; showEvent switches between it and m_content.
    m_denied->hide();
    outer->addWidget(m_denied);
    m_content = new QWidget(this);
    outer->addWidget(m_content, 1);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QToolBar(m_content);
    tools->setObjectName(QStringLiteral("ToolBar47"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    const QList<std::pair<QString, QString>> buttons = {
        {QStringLiteral("ToolButtonOpen47"), QStringLiteral("Открыть таблицу")},
        {QStringLiteral("ToolButtonSave47"), QStringLiteral("Сохранить изменения")},
        {QStringLiteral("ToolButtonClose47"), QStringLiteral("Закрыть таблицу")},
        {QStringLiteral("ToolButtonSwod47"), QStringLiteral("РАССЧЕТ СВОДА 47")},
        {QStringLiteral("ToolButtonPlus47"), QStringLiteral("Все кварталы")},
        {QStringLiteral("ToolButtonMinus47"), QStringLiteral("Только текущий")},
        {QStringLiteral("ToolButtonLoad47"), QStringLiteral("Обновить/Добавить условия формир.47")},
        {QStringLiteral("ToolButtonMaster47"), QStringLiteral("Мастер составления ф.47")},
    };
    // The conditions buttons get a row of their own: in one row the last buttons hid behind the
    // overflow mark on a narrow screen.
    auto* conditionTools = new QToolBar(m_content);
    conditionTools->setObjectName(QStringLiteral("ToolBar47Conditions"));
    conditionTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(conditionTools);
    // Every action goes into m_actions, and action() finds it by object name, so the names in this
    // list must match the ones passed to action() in the connects below.
    for (const auto& [name, hint] : buttons) {
        // Only the load and wizard buttons go to the second toolbar; every other button goes to
        // the first.
        QToolBar* bar =
            name == QLatin1String("ToolButtonLoad47") || name == QLatin1String("ToolButtonMaster47")
                ? conditionTools
                : tools;
        QAction* a = bar->addAction(hint);
        a->setObjectName(name);
        a->setToolTip(hint);
        m_actions << a;
    }

    auto* selectors = new QHBoxLayout;
    selectors->addWidget(new QLabel(QStringLiteral("Год:"), m_content));
    m_year = new QLineEdit(m_content);
    m_year->setObjectName(QStringLiteral("EYear47"));
    m_year->setMaxLength(4);
    m_year->setMaximumWidth(60);
    selectors->addWidget(m_year);
    auto* variantBox = new QGroupBox(QStringLiteral("Свод"), m_content);
    variantBox->setObjectName(QStringLiteral("RG6"));
    auto* variantLayout = new QVBoxLayout(variantBox);
    m_variants = new QButtonGroup(this);
    const QStringList variantItems = {QStringLiteral("Область-подчинение (без ФКЗ ЛМИ)"),
                                      QStringLiteral("Область-территория (с ФКЗ ЛМИ) ")};
    for (int i = 0; i < variantItems.size(); ++i) {
        auto* radio = new QRadioButton(variantItems[i], variantBox);
        // The button ids 0 and 1 are what variant() maps to 47 and 48, so this order of items must
        // stay in step with that mapping.
        m_variants->addButton(radio, i);
        variantLayout->addWidget(radio);
    }
    m_variants->button(0)->setChecked(true);
    selectors->addWidget(variantBox);
    m_tableBox = new QGroupBox(QStringLiteral("Для таблицы (ф.47)"), m_content);
    m_tableBox->setObjectName(QStringLiteral("RGTabl47"));
    m_tableGrid = new QGridLayout(m_tableBox);
    // The table radio buttons are added by refillTables; each button's id is its index in
    // m_tableNumbers.
    m_tableButtons = new QButtonGroup(this);
    selectors->addWidget(m_tableBox, 1);
    layout->addLayout(selectors);

    auto* progressRow = new QHBoxLayout;
    m_gauge = new QProgressBar(m_content);
    m_gauge->setObjectName(QStringLiteral("Gauge47"));
    m_gauge->setTextVisible(false);
    m_memo = new QLineEdit(m_content);
    m_memo->setObjectName(QStringLiteral("Memo47"));
    m_memo->setReadOnly(true);
    progressRow->addWidget(m_gauge);
    progressRow->addWidget(m_memo, 1);
    layout->addLayout(progressRow);
    // The gauge and memo are driven through this object, which is handed by reference to the
    // sheet, the swod computation and the conditions load. It is therefore created here, before
    // ensureContext can build m_sheet.
    m_progress = std::make_unique<ui::WidgetProgress>(m_gauge, m_memo);

    m_panel = new QWidget(m_content);
    m_panel->setObjectName(QStringLiteral("Panel47"));
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_openCaption = new QLabel(m_panel);
    m_openCaption->setObjectName(QStringLiteral("LabelOpen47"));
    panelLayout->addWidget(m_openCaption);
    m_view = new sheet::SheetView(m_book.get(), m_panel);
    m_view->setObjectName(QStringLiteral("F1Book47"));
    panelLayout->addWidget(m_view, 1);
    // Stays hidden until openClicked opens a table; sheetShown reports this state.
    m_panel->hide();
    layout->addWidget(m_panel, 1);
    // While no table is open the choices keep their own height at the top.
    layout->addStretch(0);

    connect(action(QStringLiteral("ToolButtonOpen47")), &QAction::triggered, this, [this] { openClicked(); });
    connect(action(QStringLiteral("ToolButtonSave47")), &QAction::triggered, this, [this] { saveClicked(); });
    connect(action(QStringLiteral("ToolButtonClose47")), &QAction::triggered, this,
            [this] { closeClicked(); });
    connect(action(QStringLiteral("ToolButtonSwod47")), &QAction::triggered, this, [this] { swodClicked(); });
    // The Plus and Minus buttons do nothing until ensureContext has created m_sheet.
    connect(action(QStringLiteral("ToolButtonPlus47")), &QAction::triggered, this, [this] {
        if (m_sheet)
            m_sheet->showBothYears();
    });
    connect(action(QStringLiteral("ToolButtonMinus47")), &QAction::triggered, this, [this] {
        if (m_sheet)
            m_sheet->showEditedYearOnly();
    });
    connect(action(QStringLiteral("ToolButtonLoad47")), &QAction::triggered, this, [this] { loadClicked(); });
    connect(action(QStringLiteral("ToolButtonMaster47")), &QAction::triggered, this,
            [this] { masterClicked(); });
    // Leaving the year box rebuilds the table list for the year now typed.
    connect(m_year, &QLineEdit::editingFinished, this, [this] { refillTables(); });
}

Form47Tab::~Form47Tab()
{
    // Closing the window moves the focus out of the year box while this is being destroyed: its
    // editingFinished must not reach the tab any more.
    disconnect(m_year, nullptr, this, nullptr);
}

QAction* Form47Tab::action(const QString& objectName) const
{
    // Linear search over the added actions; nullptr when no action has that name.
    for (QAction* a : m_actions)
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

int Form47Tab::variant() const
{
    // checkedId is -1 when no button is checked, and that also gives 47.
    return m_variants->checkedId() == 1 ? 48 : 47;
}

void Form47Tab::setVariant(int variant)
{
    // Any value other than 48 selects the first button, variant 47.
    m_variants->button(variant == 48 ? 1 : 0)->setChecked(true);
}

int Form47Tab::chosenTable() const
{
    const int id = m_tableButtons->checkedId();
    // Maps the checked id back to a table number. It gives 0 when no button is checked (id -1) or
    // the list is empty, and openClicked treats 0 as "no tables for this year".
    return id >= 0 && id < m_tableNumbers.size() ? m_tableNumbers[id] : 0;
}

void Form47Tab::chooseTable(int tabl)
{
    const int index = int(m_tableNumbers.indexOf(tabl));
    // An unknown table number leaves the current choice as it is.
    if (index >= 0)
        m_tableButtons->button(index)->setChecked(true);
}

bool Form47Tab::sheetShown() const
{
    // isHidden rather than isVisible, so the answer does not depend on whether the tab itself is
    // on screen.
    return !m_panel->isHidden();
}

bool Form47Tab::contentAvailable() const
{
    return !m_content->isHidden();
}

bool Form47Tab::ensureContext()
{
    // Once a context has been stored, the provider is never asked again.
    if (m_context)
        return true;
    Form47TabContext c = m_provider ? m_provider() : Form47TabContext();
    // If any required pointer is missing, nothing is stored and false is returned, so the next
    // call asks the provider again.
    if (!c.database || !c.shared || !c.session || !c.prompter)
        return false;
    m_context = c;
    m_sheet = std::make_unique<Form47Sheet>(*c.shared, *c.session, *c.prompter, *m_progress, *m_book);
    if (c.commit)
        m_sheet->setCommitShared(c.commit);
    // The year field starts one below the default year; for example, defaultYear 2024 gives 2023.
    // This overwrites any year typed before the context existed.
    m_year->setText(QString::number(c.defaultYear - 1));
    refillTables();
    return true;
}

void Form47Tab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!ensureContext())
        return;
    // Access is checked again on every show, not only the first.
    const bool allowed =
        mayUseForm47Tab(m_context->identity, m_context->permitted, m_context->session->accessGroup);
    m_content->setVisible(allowed);
    m_denied->setVisible(!allowed);
    if (!allowed)
        m_context->prompter->message(kDenied);
}

// Callers must have a context. On text that is not an integer, the error quotes the untrimmed text
// and nullopt is returned.
std::optional<int> Form47Tab::yearValue()
{
    bool ok = false;
    const int year = m_year->text().trimmed().toInt(&ok);
    if (!ok) {
        m_context->prompter->message(QStringLiteral("'%1' не является целым числом").arg(m_year->text()), {},
                                     ui::MessageKind::Error);
        return std::nullopt;
    }
    // The list follows the year box when it is left; a year typed and acted on straight away (a
    // toolbar button takes no focus) gets its tables here.
    if (year != m_tablesYear)
        refillTables();
    return year;
}

void Form47Tab::refillTables()
{
    if (!m_context)
        return;
    // Each old button is taken out of the group before it is deleted, so the group never holds a
    // deleted button; deleting the widget also removes it from the grid.
    for (QAbstractButton* b : m_tableButtons->buttons()) {
        m_tableButtons->removeButton(b);
        delete b;
    }
    m_tableNumbers.clear();
    // Reset before reading, so a bad year or a failed query leaves it 0, and yearValue will then
    // try the query again.
    m_tablesYear = 0;
    bool ok = false;
    const int year = m_year->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    try {
        m_tableNumbers = Form47Computation::tablesOfYear(*m_context->database, year);
        // Set only after the query succeeds; on a db::Error the list stays empty and no buttons
        // are made.
        m_tablesYear = year;
    } catch (const db::Error& e) {
        m_context->prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
    for (int i = 0; i < m_tableNumbers.size(); ++i) {
        auto* radio = new QRadioButton(QString::number(m_tableNumbers[i]), m_tableBox);
        m_tableButtons->addButton(radio, i);
        // Ten buttons per grid row: index 23 goes to row 2, column 3.
        m_tableGrid->addWidget(radio, i / 10, i % 10);
    }
    // The first table is chosen by default.
    if (!m_tableNumbers.isEmpty())
        m_tableButtons->button(0)->setChecked(true);
}

void Form47Tab::updateOpenCaption()
{
    // The caption is empty while there is no sheet or no table is open.
    const std::optional<SheetKey> key = m_sheet ? m_sheet->openKey() : std::nullopt;
    m_openCaption->setText(key ? QStringLiteral("Условия формирования ф.47: таблица %1, %2 год, свод %3")
                                     .arg(key->tabl)
                                     .arg(key->year)
                                     .arg(key->variant)
                               : QString());
}

void Form47Tab::openClicked()
{
    if (!ensureContext())
        return;
    const std::optional<int> year = yearValue();
    if (!year)
        return;
    if (chosenTable() == 0) {
        m_context->prompter->message(QStringLiteral("Нет таблиц ф.47 за %1 год").arg(*year));
        return;
    }
    try {
        // The panel is shown only when openConditions reports success. A database error is shown
        // and leaves the panel as it was, while the caption is updated in either case.
        if (m_sheet->openConditions({*year, variant(), chosenTable()})) {
            m_panel->show();
            m_view->setFocus();
        }
    } catch (const db::Error& e) {
        m_context->prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
    updateOpenCaption();
}

void Form47Tab::saveClicked()
{
    if (!ensureContext() || !m_sheet->isOpen())
        return;
    // Pushes any edit still in progress into the workbook, so the value being typed is included in
    // the save.
    m_view->commitEdit();
    // The sheet is saved under the year, variant and table it was opened with.
    m_sheet->saveConditions();
}

void Form47Tab::closeClicked()
{
    if (!ensureContext())
        return;
    // Hidden before closing, so the panel stays hidden even when close throws.
    m_panel->hide();
    try {
        m_sheet->close();
    } catch (const db::Error& e) {
        m_context->prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
    updateOpenCaption();
}

void Form47Tab::swodClicked()
{
    if (!ensureContext())
        return;
    const std::optional<int> year = yearValue();
    if (!year)
        return;
    // When a commit function was given, the shared changes are committed before the computation
    // starts.
    if (m_context->commit)
        m_context->commit();
    Form47Swod swod(*m_context->database, *m_context->prompter, *m_progress);
    // Computes every listed table of the year, not only the chosen one. yearValue has just
    // refreshed m_tableNumbers for this year, unless that query failed.
    swod.computeListedTables(*year, variant(), m_tableNumbers);
}

void Form47Tab::loadClicked()
{
    if (!ensureContext())
        return;
    ConditionsLoad load(*m_context->shared, *m_context->prompter, *m_progress);
    if (m_context->commit)
        load.setCommitShared(m_context->commit);
    load.run(m_context->programDir);
}

void Form47Tab::masterClicked()
{
    if (!ensureContext())
        return;
    Master47Dialog dialog(this);
    if (m_context->selection) {
        bool ok = false;
        // A year that does not parse is passed to the selection as 0.
        const int year = m_year->text().trimmed().toInt(&ok);
        try {
            // On a database error the message is shown and the dialog still opens, with an empty
            // list.
            dialog.setInstitutions(wizardInstitutions(*m_context->selection, QString(), ok ? year : 0,
                                                      m_context->machineKey, *m_progress));
        } catch (const db::Error& e) {
            m_context->prompter->message(e.message(), {}, ui::MessageKind::Error);
        }
    }
    dialog.exec();
}

} // namespace form47
