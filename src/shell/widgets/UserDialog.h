// The dialog "Добаввление пользователя" for adding or changing a user; it stays open until the
// entered values pass the checks and are written.
#pragma once

#include "shell/UserDirectory.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;

namespace shell {

class UserDialog : public QDialog
{
public:
    UserDialog(UserDirectory& directory, const UserForm& initial, QWidget* parent = nullptr);
    UserForm form() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write();

    UserDirectory& m_directory;
    std::optional<int> m_id;
    QLineEdit* m_fio;
    QLineEdit* m_login;
    QButtonGroup* m_group;
};

} // namespace shell
