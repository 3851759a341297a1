// The tab "Управление пользователями": logins and ФИО, the user's access group, adding and
// changing users and resetting passwords. The form approval panel sits at its foot.
#pragma once

#include "shell/UserDirectory.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;

namespace shell {

class UsersTab : public QWidget
{
public:
    UsersTab(UserDirectory& directory, QWidget* parent = nullptr);

    // Refills both lists and selects the user with the given login.
    void fill(const QString& currentLogin);
    // The place of the approval panel.
    QGroupBox* approvalBox() const { return m_approval; }

private:
    void showLogin(const QString& login);
    void showFio(const QString& fio);
    void showGroup(int group);
    void addUser();
    void changeUser();
    void resetPassword();

    UserDirectory& m_directory;
    QComboBox* m_logins;
    QComboBox* m_fios;
    QButtonGroup* m_group;
    QGroupBox* m_approval;
    bool m_filling = false;
};

} // namespace shell
