/*
 * Builds the control sheet: three family radios, fields for the year, the left part, the sign, the
 * right part and the error text, and two buttons. Adding checks the year, then passes the whole
 * sheet to a RuleEditor created for that click, together with the shared transaction and commit.
 * The family comes from the checked radio, and the form number comes from the catalogue page
 * through formText. The other button opens the rule editing dialog modally.
 */
#include "admin/widgets/ControlRulePage.h"

#include "admin/RuleEditor.h"
#include "admin/widgets/RuleEditorDialog.h"
#include "ui/Prompter.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace admin {

ControlRulePage::ControlRulePage(const AdminContext& context, std::function<QString()> formText,
                                 QWidget* parent)
    : QWidget(parent), m_context(context), m_formText(std::move(formText))
{
    setObjectName(QStringLiteral("TSKontrol"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>Добавить условия контроля</b>"), this));
    auto* kinds = new QGroupBox(QStringLiteral("ВИД КОНТРОЛЯ"), this);
    auto* kindsLayout = new QHBoxLayout(kinds);
    m_family = new QButtonGroup(this);
    // Each radio's id in the group is the int value of its RuleFamily, so addRule converts
    // checkedId() straight back. InForm is checked at start and the group is exclusive, so one
    // family is always chosen.
    const QList<QPair<QString, RuleFamily>> families{{QStringLiteral("Внутриформенный"), RuleFamily::InForm},
                                                     {QStringLiteral("Межформенный"), RuleFamily::InterForm},
                                                     {QStringLiteral("Межгодовой"), RuleFamily::InterYear}};
    for (const auto& [caption, family] : families) {
        auto* radio = new QRadioButton(caption, kinds);
        m_family->addButton(radio, int(family));
        kindsLayout->addWidget(radio);
    }
    m_family->button(int(RuleFamily::InForm))->setChecked(true);
    layout->addWidget(kinds);
    auto* form = new QFormLayout;
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("EditKontrolYear"));
    m_year->setMaxLength(4);
    m_left = new QLineEdit(this);
    m_left->setObjectName(QStringLiteral("EditKontrolLeft"));
    m_sign = new QLineEdit(this);
    m_sign->setObjectName(QStringLiteral("EditKontrolSign"));
    // The sign field accepts at most two characters.
    m_sign->setMaxLength(2);
    m_right = new QLineEdit(this);
    m_right->setObjectName(QStringLiteral("EditKontrolRight"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("EditKontrolText"));
    form->addRow(QStringLiteral("Год:"), m_year);
    form->addRow(QStringLiteral("Левая часть усл."), m_left);
    form->addRow(QStringLiteral("Знак"), m_sign);
    form->addRow(QStringLiteral("Правая часть усл."), m_right);
    form->addRow(QStringLiteral("Текст сообщ. об ошибке:"), m_text);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Добавить"), this);
    add->setObjectName(QStringLiteral("BtnAddKontrol"));
    auto* edit = new QPushButton(QStringLiteral("Редактировать контроль"), this);
    edit->setObjectName(QStringLiteral("BtnEditKontrol"));
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(add, &QPushButton::clicked, this, &ControlRulePage::addRule);
    connect(edit, &QPushButton::clicked, this, &ControlRulePage::openEditor);
}

// Each time the sheet is shown, the year field is overwritten with the annual tab's year, losing
// any typed value. This happens only when that function is set and returns a positive year;
// otherwise the field keeps its text.
void ControlRulePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_context.annualYear && m_context.annualYear() > 0)
        m_year->setText(QString::number(m_context.annualYear()));
}

void ControlRulePage::addRule()
{
    bool ok = false;
    // Empty or non-numeric text fails here and gives the warning. Text such as "0" parses, so year
    // 0 still goes on to the editor.
    const int year = m_year->text().trimmed().toInt(&ok);
    if (!ok) {
        m_context.prompter->message(QStringLiteral("Не указан год"), QStringLiteral("Сообщение"),
                                    ui::MessageKind::Warning);
        return;
    }
    RuleEditor editor(*m_context.database, *m_context.prompter);
    // Without a formText function the form text passed is empty. The editor's result is not used
    // here, and the sheet's fields are left as they are.
    editor.addSheetRule(*m_context.main, m_context.commit, year, RuleFamily(m_family->checkedId()),
                        m_formText ? m_formText() : QString(), m_left->text(), m_sign->text(),
                        m_right->text(), m_text->text());
}

void ControlRulePage::openEditor()
{
    // A new dialog is built from the context on each click and lives only while exec() runs.
    RuleEditorDialog dialog(m_context, this);
    dialog.exec();
}

} // namespace admin
