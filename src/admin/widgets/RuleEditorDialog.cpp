/*
 * Lists the control rules for a kind, form, year and sign, filters them by text, and lets the user
 * edit or add rules through RuleDialog. showRules reads the full list into m_listed; applyFilter
 * narrows it by the two search fields into m_shown and rebuilds the grid. Grid row i is therefore
 * m_shown[i], and editRow relies on that. After a stored edit or insert, the years list is reread,
 * the year shown before is restored when still present, and the list is read again. Export writes
 * m_shown, the filtered rows, to a workbook.
 */
#include "admin/widgets/RuleEditorDialog.h"

#include "admin/widgets/RuleDialog.h"
#include "db/Error.h"
#include "office/DataSetExport.h"
#include "sheet/SheetError.h"
#include "ui/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace admin {

RuleEditorDialog::RuleEditorDialog(const AdminContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_editor(*context.database, *context.prompter)
{
    setObjectName(QStringLiteral("TKontrolEditForm"));
    setWindowTitle(QStringLiteral("Редактирование контроля"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("CBKind"));
    m_kind->addItems({QStringLiteral("Внутриформенный контроль"), QStringLiteral("Межформенный контроль")});
    QFont bold = m_kind->font();
    bold.setBold(true);
    m_kind->setFont(bold);
    m_kind->setStyleSheet(QStringLiteral("QComboBox { background-color: #a9eda9; }"));
    m_byLeft = new QCheckBox(QStringLiteral("Сортировать по номеру таблицы левого условия"), this);
    m_byLeft->setObjectName(QStringLiteral("CBSortLeft"));
    top->addWidget(m_kind);
    top->addWidget(m_byLeft);
    top->addStretch();
    layout->addLayout(top);

    auto* lists = new QHBoxLayout;
    m_forms = new QComboBox(this);
    m_forms->setObjectName(QStringLiteral("CBForm"));
    m_years = new QComboBox(this);
    m_years->setObjectName(QStringLiteral("CBYear"));
    m_signs = new QComboBox(this);
    m_signs->setObjectName(QStringLiteral("CBUsl"));
    lists->addWidget(new QLabel(QStringLiteral("Форма:"), this));
    lists->addWidget(m_forms, 3);
    lists->addWidget(new QLabel(QStringLiteral("Год:"), this));
    lists->addWidget(m_years);
    lists->addWidget(new QLabel(QStringLiteral("Условие:"), this));
    lists->addWidget(m_signs);
    auto* show = new QPushButton(QStringLiteral("Показать"), this);
    show->setObjectName(QStringLiteral("BtnShow"));
    auto* excel = new QPushButton(QStringLiteral("Excel"), this);
    excel->setObjectName(QStringLiteral("BtnExcel"));
    m_add = new QPushButton(QStringLiteral("Добавить условие"), this);
    m_add->setObjectName(QStringLiteral("BtnAddRule"));
    lists->addWidget(show);
    lists->addWidget(excel);
    lists->addWidget(m_add);
    layout->addLayout(lists);

    auto* search = new QGroupBox(QStringLiteral("Поиск"), this);
    auto* searchLayout = new QHBoxLayout(search);
    m_leftSearch = new QLineEdit(search);
    m_leftSearch->setObjectName(QStringLiteral("EditSearchLeft"));
    m_rightSearch = new QLineEdit(search);
    m_rightSearch->setObjectName(QStringLiteral("EditSearchRight"));
    searchLayout->addWidget(new QLabel(QStringLiteral("Левое условие"), search));
    searchLayout->addWidget(m_leftSearch);
    searchLayout->addWidget(new QLabel(QStringLiteral("Правое условие"), search));
    searchLayout->addWidget(m_rightSearch);
    layout->addWidget(search);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Левое условие"),
                                        QStringLiteral("Усл."), QStringLiteral("Правое условие")});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GridRules"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The user cannot resize the code column; only sizeColumns sets it.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    layout->addWidget(m_grid, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    layout->addWidget(m_status);

    // A database error while loading the lists is shown, and the dialog stays open with whatever
    // lists were filled before it.
    try {
        for (const auto& [number, name] : m_editor.forms())
            m_forms->addItem(name, number);
        for (int y : m_editor.years())
            m_years->addItem(QString::number(y));
        // The last year and the last sign start chosen.
        m_years->setCurrentIndex(m_years->count() - 1);
        m_signs->addItems(m_editor.signs());
        m_signs->setCurrentIndex(m_signs->count() - 1);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
    }
    // Inter-form control, index 1, disables the form list and adding rules; listing still works.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        m_forms->setEnabled(inForm());
        m_add->setEnabled(inForm());
    });
    // This is connected after the initial fill, so adding the first form, which makes it current,
    // does not run fillYears.
    connect(m_forms, &QComboBox::currentIndexChanged, this, [this] { fillYears(); });
    connect(show, &QPushButton::clicked, this, &RuleEditorDialog::showRules);
    connect(excel, &QPushButton::clicked, this, &RuleEditorDialog::exportRules);
    connect(m_add, &QPushButton::clicked, this, &RuleEditorDialog::addRule);
    // The search fields filter the list already read, on each keystroke, without a new query.
    connect(m_leftSearch, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(m_rightSearch, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { editRow(index.row()); });
    resize(900, 600);
}

bool RuleEditorDialog::inForm() const
{
    return m_kind->currentIndex() == 0;
}

int RuleEditorDialog::year() const
{
    // An empty years list gives 0 here.
    return m_years->currentText().toInt();
}

int RuleEditorDialog::form() const
{
    // With no form in the list, currentData is invalid and this gives 0.
    return m_forms->currentData().toInt();
}

QStringList RuleEditorDialog::dialogSigns() const
{
    QStringList signs;
    // The all-signs entry is only a filter value, so it is left out of the signs a rule can be
    // saved with.
    for (int i = 0; i < m_signs->count(); ++i)
        if (m_signs->itemText(i) != RuleEditor::allSigns)
            signs << m_signs->itemText(i);
    return signs;
}

// The years that hold rules of the chosen form, the last one chosen.
void RuleEditorDialog::fillYears()
{
    try {
        // The years are read before the list is cleared, so on an error the old years stay.
        const QList<int> years = m_editor.years(form());
        m_years->clear();
        for (int y : years)
            m_years->addItem(QString::number(y));
        // Nothing is connected to the years list, so choosing the last year does not reread any
        // rules.
        m_years->setCurrentIndex(m_years->count() - 1);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
    }
}

void RuleEditorDialog::showRules()
{
    try {
        // On an error m_listed is kept, so the grid still shows the previous result.
        m_listed = m_editor.list(inForm(), year(), form(), m_signs->currentText(), m_byLeft->isChecked());
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
        return;
    }
    applyFilter();
}

void RuleEditorDialog::applyFilter()
{
    // Filtering always starts from m_listed, so clearing a search field brings rows back without a
    // query.
    m_shown = RuleEditor::filter(m_listed, m_leftSearch->text(), m_rightSearch->text());
    m_model->removeRows(0, m_model->rowCount());
    for (const RuleRow& r : m_shown)
        m_model->appendRow({new QStandardItem(r.kod), new QStandardItem(r.left), new QStandardItem(r.sign),
                            new QStandardItem(r.right)});
    // The count is of the filtered rows, not of all the rows read.
    m_status->setText(QStringLiteral("Условий контроля: ") + QString::number(m_shown.size()));
    sizeColumns();
}

// The two side columns share what the code and sign columns leave, less 18 each; no column is
// narrower than its caption (before the first showing the grid is still narrow).
void RuleEditorDialog::sizeColumns()
{
    const QHeaderView* header = m_grid->horizontalHeader();
    const int code = std::max(90, header->sectionSizeHint(0));
    const int sign = std::max(40, header->sectionSizeHint(2));
    m_grid->setColumnWidth(0, code);
    m_grid->setColumnWidth(2, sign);
    // For example, a viewport of 800 with code 90 and sign 40 gives rest 670. Each side column is
    // then max(60, 317, caption hints), which is 317 when the captions fit.
    const int rest = m_grid->viewport()->width() - code - sign;
    // The 60 is the floor while the viewport is still narrow and rest / 2 - 18 falls below it.
    const int side = std::max({60, rest / 2 - 18, header->sectionSizeHint(1), header->sectionSizeHint(3)});
    m_grid->setColumnWidth(1, side);
    m_grid->setColumnWidth(3, side);
}

void RuleEditorDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // This reruns on every resize so the side columns keep filling the grid's width.
    sizeColumns();
}

void RuleEditorDialog::editRow(int row)
{
    // Rows outside m_shown, such as -1 from an invalid index, are ignored.
    if (row < 0 || row >= m_shown.size())
        return;
    // The rule is copied because showRules below replaces m_shown.
    const RuleRow rule = m_shown[row];
    RuleDialog dialog(true, dialogSigns(), this);
    dialog.setRule(rule.left, rule.sign, rule.right);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A false result means nothing was stored, so the lists are left as they were.
    if (!m_editor.updateRule(year(), rule.kod, dialog.left(), dialog.sign(), dialog.right()))
        return;
    // fillYears picks the last year, so the year in use is saved first and put back if the form
    // still has it. For example, with years 5, 6 and 7 and 6 chosen, fillYears picks 7 and this
    // restores 6.
    const int shownYear = year();
    fillYears();
    const int index = m_years->findText(QString::number(shownYear));
    if (index >= 0)
        m_years->setCurrentIndex(index);
    showRules();
}

void RuleEditorDialog::addRule()
{
    RuleDialog dialog(false, dialogSigns(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new rule goes into the year in use; a false result leaves everything as it was.
    if (!m_editor.insertRule(year(), dialog.left(), dialog.sign(), dialog.right()))
        return;
    const int shownYear = year();
    fillYears();
    const int index = m_years->findText(QString::number(shownYear));
    if (index >= 0)
        m_years->setCurrentIndex(index);
    showRules();
}

void RuleEditorDialog::exportRules()
{
    office::DataSetTable table;
    table.fieldNames = {QStringLiteral("kod"), QStringLiteral("leftusl"), QStringLiteral("usl"),
                        QStringLiteral("rightusl")};
    // kod is written as a number through toLongLong; a code that is not a number becomes 0.
    for (const RuleRow& r : m_shown)
        table.rows << QVariantList{r.kod.toLongLong(), r.left, r.sign, r.right};
    const QString title = QStringLiteral("Контроль по форме: ") + m_forms->currentText() +
                          QStringLiteral(" за ") + m_years->currentText() + QStringLiteral(" год");
    try {
        office::exportToWorkbook(table,
                                 {QStringLiteral("Код"), QStringLiteral("Левое условие"),
                                  QStringLiteral("Знак условия"), QStringLiteral("Правое условие")},
                                 title, m_context.platform);
    } catch (const sheet::SheetError& e) {
        // The exception text from what() is read as UTF-8 for the message.
        m_context.prompter->message(QString::fromUtf8(e.what()), QStringLiteral("Сообщение"),
                                    ui::MessageKind::Error);
    }
}

} // namespace admin
