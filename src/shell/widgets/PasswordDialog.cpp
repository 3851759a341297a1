/*
 * Implements PasswordEntry as one modal dialog that shows the user's ФИО, a masked password field
 * and an optional confirmation field. The sign-in logic calls ask repeatedly on the same instance,
 * choosing each time whether to show the confirmation row and which fields to empty. The typed
 * values come back only when the dialog is accepted.
 */
#include "shell/widgets/PasswordDialog.h"

#include "common/Version.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(QStringLiteral("Ввод пароля"));
    auto* layout = new QVBoxLayout(this);
    auto* program = new QLabel(QStringLiteral("Гранель v") + common::programVersion(), this);
    QFont bold = program->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    program->setFont(bold);
    layout->addWidget(program);
    auto* form = new QFormLayout;
    m_fio = new QLabel(this);
    form->addRow(QStringLiteral("Имя пользователя:"), m_fio);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EditPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Пароль:"), m_password);
    m_confirmationLabel = new QLabel(QStringLiteral("Потверждение пароля:"), this);
    m_confirmation = new QLineEdit(this);
    m_confirmation->setObjectName(QStringLiteral("EditConfirmation"));
    m_confirmation->setEchoMode(QLineEdit::Password);
    form->addRow(m_confirmationLabel, m_confirmation);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    // OK is the default button, so pressing Enter in either field accepts the dialog.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

std::optional<PasswordInput> PasswordDialog::ask(const QString& fio, bool withConfirmation, Clear clear)
{
    // Any choice other than Nothing empties the password, and only Both also empties the
    // confirmation. Because the dialog is reused between attempts, whatever is not cleared is
    // shown again as it was typed.
    if (clear != Clear::Nothing)
        m_password->clear();
    if (clear == Clear::Both)
        m_confirmation->clear();
    m_fio->setText(fio);
    // The label and the field are hidden together, so no empty row is left in the form.
    m_confirmationLabel->setVisible(withConfirmation);
    m_confirmation->setVisible(withConfirmation);
    // Focus goes to the password each time, including on repeat attempts.
    m_password->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // The confirmation is returned empty when it was not asked for, even if the hidden field still
    // holds old text.
    return PasswordInput{m_password->text(), withConfirmation ? m_confirmation->text() : QString()};
}

} // namespace shell
