/*
 * A modal form for one control rule: two free-text sides of up to 2000 characters each and a sign
 * picked from a given list. When editing, the caller fills it with setRule, then runs exec, and on
 * acceptance reads left, sign and right back.
 */
#include "admin/widgets/RuleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace admin {

RuleDialog::RuleDialog(bool editing, const QStringList& signs, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAddKontrolForm"));
    setWindowTitle(editing ? QStringLiteral("Редактирование условия контроля")
                           : QStringLiteral("Добавление нового условия контроля"));
    auto* layout = new QFormLayout(this);
    m_left = new QLineEdit(this);
    m_left->setObjectName(QStringLiteral("EditLeft"));
    m_left->setMaxLength(2000);
    m_sign = new QComboBox(this);
    m_sign->setObjectName(QStringLiteral("CBSign"));
    m_sign->addItems(signs);
    m_right = new QLineEdit(this);
    m_right->setObjectName(QStringLiteral("EditRight"));
    m_right->setMaxLength(2000);
    layout->addRow(QStringLiteral("Левое условие"), m_left);
    layout->addRow(QStringLiteral("Знак условия"), m_sign);
    layout->addRow(QStringLiteral("Правое условие"), m_right);
    auto* buttons = new QDialogButtonBox(this);
    // The buttons carry AcceptRole and RejectRole, so "Сохранить" accepts and "Отмена" rejects
    // through the button box signals.
    buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole)->setObjectName("BtnSave");
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("BtnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    // The dialog is 600 wide and no taller than the form needs.
    resize(600, minimumSizeHint().height());
}

void RuleDialog::setRule(const QString& left, const QString& sign, const QString& right)
{
    m_left->setText(left);
    const int index = m_sign->findText(sign);
    // A sign not in the list leaves the current choice, which is the first sign after
    // construction.
    if (index >= 0)
        m_sign->setCurrentIndex(index);
    m_right->setText(right);
}

QString RuleDialog::left() const
{
    return m_left->text();
}

QString RuleDialog::sign() const
{
    // Returns the chosen sign's text; it is empty only if signs was empty.
    return m_sign->currentText();
}

QString RuleDialog::right() const
{
    return m_right->text();
}

} // namespace admin
