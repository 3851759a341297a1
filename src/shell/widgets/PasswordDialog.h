// The password dialog "Ввод пароля": the stored password, or a first password with its
// confirmation. It stays on screen while the sign-in logic rejects what was typed.
#pragma once

#include "shell/SignIn.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace shell {

class PasswordDialog : public QDialog, public PasswordEntry
{
public:
    explicit PasswordDialog(QWidget* parent = nullptr);
    std::optional<PasswordInput> ask(const QString& fio, bool withConfirmation, Clear clear) override;

private:
    QLabel* m_fio;
    QLineEdit* m_password;
    QLabel* m_confirmationLabel;
    QLineEdit* m_confirmation;
};

} // namespace shell
