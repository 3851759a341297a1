// The form-47 wizard window.
#include "form47/widgets/Master47Dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace form47 {

// The paragraphs are shown joined by newlines in the label at the top of the dialog.
QStringList Master47Dialog::ruleTexts()
{
    return {
        QStringLiteral(
            "1. Формула может состоять из нескольких блоков, каждый блок обрамляется знаками процента: "
            "%БЛОК 1%БЛОК 2%...%. Закрывающий знак процента обязателен."),
        QStringLiteral(
            "2. Блок начинается с диапазона граф в скобках: начальная графа, знак минус, конечная графа. "
            "Одна графа записывается диапазоном с равными концами, например (5-5)."),
        QStringLiteral("3. Остальная часть блока - идентификатор одного ЛПУ или свода либо сумма и разность "
                       "нескольких идентификаторов, соединённых знаками + и -."),
        QStringLiteral(
            "4. Если все графы рассчитываются по одному и тому же ЛПУ, своду или списку, формула - "
            "это просто идентификатор или список, без знаков процента."),
        QStringLiteral("Пример: %(3-4)9-2510100+150100%(6-10)850100% означает: для граф с 3 по 4 - "
                       "9(свод по области с ФКЗ) минус 2510100 плюс 150100; для граф с 6 по 10 - 850100."),
    };
}

// Starts with algorithm 0, so step 1 (the column range) is disabled and step 2 (the list) is
// enabled. Only the Close button is connected here, and it rejects the dialog.
Master47Dialog::Master47Dialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TMaster47"));
    setWindowTitle(QStringLiteral("Мастер составления списка ЛПУ для заполнения условий формирования ф.47"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* rules = new QLabel(ruleTexts().join(QLatin1Char('\n')), this);
    rules->setObjectName(QStringLiteral("LabelRules"));
    rules->setWordWrap(true);
    layout->addWidget(rules);

    m_names = new QPlainTextEdit(this);
    m_names->setObjectName(QStringLiteral("MemoNames"));
    // The names memo starts with a template of the block syntax and stays editable, unlike the
    // keys memo.
    m_names->setPlainText(
        QStringLiteral("БЛОК 1 [%(начальная графа - конечная графа) идентификатор ЛПУ1 [+,-]\n"
                       "идентификатор ЛПУ 2 ... %]  БЛОК 2 ...."));
    m_names->setMaximumHeight(60);
    layout->addWidget(m_names);
    layout->addWidget(new QLabel(
        QStringLiteral("...то же самое, но записываются не наименования ЛПУ а их идентификаторы ID_LPU:"),
        this));
    m_keys = new QPlainTextEdit(this);
    m_keys->setObjectName(QStringLiteral("MemoKeys"));
    m_keys->setReadOnly(true);
    m_keys->setMaximumHeight(60);
    layout->addWidget(m_keys);

    auto* algorithm = new QGroupBox(QStringLiteral("Выберите подходящий алгоритм заполнения ячейки"), this);
    algorithm->setObjectName(QStringLiteral("RGAlgorithm"));
    auto* algorithmLayout = new QVBoxLayout(algorithm);
    m_algorithm = new QButtonGroup(this);
    const QStringList items = {QStringLiteral("1. Один список для всех граф"),
                               QStringLiteral("2. Делим по графам %БЛОК1%...")};
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], algorithm);
        m_algorithm->addButton(radio, i);
        algorithmLayout->addWidget(radio);
    }
    layout->addWidget(algorithm);

    auto* steps = new QHBoxLayout;
    m_step1 = new QGroupBox(QStringLiteral("ШАГ 1."), this);
    m_step1->setObjectName(QStringLiteral("PanelStep1"));
    auto* step1 = new QHBoxLayout(m_step1);
    step1->addWidget(new QLabel(QStringLiteral("Графы с"), m_step1));
    // Both column fields start at 3 and take at most two characters.
    m_firstColumn = new QLineEdit(QStringLiteral("3"), m_step1);
    m_firstColumn->setMaxLength(2);
    step1->addWidget(m_firstColumn);
    step1->addWidget(new QLabel(QStringLiteral("по"), m_step1));
    m_lastColumn = new QLineEdit(QStringLiteral("3"), m_step1);
    m_lastColumn->setMaxLength(2);
    step1->addWidget(m_lastColumn);
    steps->addWidget(m_step1);

    m_step2 = new QGroupBox(QStringLiteral("ШАГ 2."), this);
    m_step2->setObjectName(QStringLiteral("PanelStep2"));
    auto* step2 = new QVBoxLayout(m_step2);
    step2->addWidget(new QLabel(QStringLiteral("Выбираем из списка ЛПУ, участвующие в расчёте:  "), m_step2));
    m_list = new QListWidget(m_step2);
    m_list->setObjectName(QStringLiteral("CheckListLpu"));
    step2->addWidget(m_list);
    steps->addWidget(m_step2, 1);
    layout->addLayout(steps);

    auto* done = new QPushButton(QStringLiteral("ГОТОВО - записать ФОРМУЛУ в ячейку"), this);
    done->setObjectName(QStringLiteral("ButtonDone"));
    layout->addWidget(done);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A click on a radio switches the enabled step. The call after setChecked is needed because
    // setChecked does not emit idClicked.
    connect(m_algorithm, &QButtonGroup::idClicked, this, [this](int id) { chooseAlgorithm(id); });
    m_algorithm->button(0)->setChecked(true);
    chooseAlgorithm(0);
    resize(760, 640);
}

// Replaces the whole list; each item is made checkable and starts unchecked.
void Master47Dialog::setInstitutions(const QStringList& items)
{
    m_list->clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void Master47Dialog::chooseAlgorithm(int index)
{
    // Guarded because button() returns null for an id with no button, such as -1.
    if (m_algorithm->button(index))
        m_algorithm->button(index)->setChecked(true);
    // Only index 1 enables step 1; any other index, including one with no button, enables step 2.
    const bool split = index == 1;
    // findChildren is recursive and includes the labels, so everything inside a step changes
    // together while the group box itself stays enabled.
    for (QWidget* w : m_step1->findChildren<QWidget*>())
        w->setEnabled(split);
    for (QWidget* w : m_step2->findChildren<QWidget*>())
        w->setEnabled(!split);
}

bool Master47Dialog::columnStepEnabled() const
{
    // The first column field stands for the whole of step 1, since chooseAlgorithm enables all its
    // children together.
    return m_firstColumn->isEnabled();
}

bool Master47Dialog::listStepEnabled() const
{
    // The list stands for the whole of step 2, for the same reason.
    return m_list->isEnabled();
}

} // namespace form47
