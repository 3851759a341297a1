/*
 * Lists users by login and by ФИО in two combo boxes kept in step. Choosing an entry in either box
 * looks the user up in UserDirectory, selects the matching entry in the other box and checks that
 * user's access group. The group radios are disabled and only display the group. Adding and
 * changing open UserDialog and refill the lists afterwards, and resetting a password passes the
 * two current selections to the directory. Database errors from lookups, changes and resets are
 * shown as error messages.
 */
#include "shell/widgets/UsersTab.h"

#include "db/Error.h"
#include "shell/AccessRights.h"
#include "shell/widgets/UserDialog.h"
#include "ui/widgets/QtPrompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace shell {

UsersTab::UsersTab(UserDirectory& directory, QWidget* parent) : QWidget(parent), m_directory(directory)
{
    setObjectName(QStringLiteral("TSUsers"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* lists = new QFormLayout;
    m_logins = new QComboBox(this);
    m_logins->setObjectName(QStringLiteral("PolzComboBox"));
    m_logins->setMinimumWidth(220);
    m_fios = new QComboBox(this);
    m_fios->setObjectName(QStringLiteral("FIOComboBox"));
    m_fios->setMinimumWidth(320);
    lists->addRow(QStringLiteral("Логин:"), m_logins);
    lists->addRow(QStringLiteral("ФИО:"), m_fios);
    top->addLayout(lists);
    top->setAlignment(lists, Qt::AlignTop);

    auto* groupBox = new QGroupBox(QStringLiteral("Уровни доступа"), this);
    groupBox->setObjectName(QStringLiteral("GROUP_DOSTUPRadioGroup"));
    auto* groupLayout = new QVBoxLayout(groupBox);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < accessGroupItems().size(); ++i) {
        auto* radio = new QRadioButton(accessGroupItems()[i], groupBox);
        m_group->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    // The whole group box is disabled, so groups can be changed only through UserDialog.
    groupBox->setEnabled(false);
    groupBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    top->addWidget(groupBox, 0, Qt::AlignTop);

    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Добавить"), this);
    auto* change = new QPushButton(QStringLiteral("Изменить"), this);
    auto* reset = new QPushButton(QStringLiteral("Сброс пароля"), this);
    buttons->addWidget(add);
    buttons->addWidget(change);
    buttons->addWidget(reset);
    buttons->addStretch();
    top->addLayout(buttons);
    top->addStretch();
    layout->addLayout(top);

    m_approval = new QGroupBox(QStringLiteral("Утверждение форм"), this);
    m_approval->setObjectName(QStringLiteral("ApprovalPanel"));
    layout->addWidget(m_approval);
    layout->addStretch();

    // textActivated fires only on a user's choice, not when the code sets the current index.
    connect(m_logins, &QComboBox::textActivated, this, &UsersTab::showLogin);
    connect(m_fios, &QComboBox::textActivated, this, &UsersTab::showFio);
    connect(add, &QPushButton::clicked, this, &UsersTab::addUser);
    connect(change, &QPushButton::clicked, this, &UsersTab::changeUser);
    connect(reset, &QPushButton::clicked, this, &UsersTab::resetPassword);
}

void UsersTab::fill(const QString& currentLogin)
{
    // The blockers keep the combo boxes from emitting signals while they are cleared and refilled.
    const QSignalBlocker b1(m_logins);
    const QSignalBlocker b2(m_fios);
    // The directory is reloaded first, so both lists show what is stored now.
    m_directory.load();
    m_logins->clear();
    m_logins->addItems(m_directory.logins());
    m_fios->clear();
    m_fios->addItems(m_directory.fios());
    // The login is trimmed and compared case-insensitively. If no entry matches, nothing is
    // selected here and the group radios keep their previous state.
    const int i = m_logins->findText(currentLogin.trimmed(), Qt::MatchFixedString);
    if (i >= 0) {
        m_logins->setCurrentIndex(i);
        showLogin(m_logins->currentText());
    }
}

void UsersTab::showGroup(int group)
{
    // Stored groups count from 1 and button ids from 0, so group 2 checks button 1. A group with
    // no button changes nothing.
    if (auto* b = m_group->button(group - 1))
        b->setChecked(true);
}

void UsersTab::showLogin(const QString& login)
{
    try {
        if (const auto found = m_directory.byLogin(login)) {
            // While the FIO box is updated its signals are blocked. If the ФИО is not in the list,
            // findText gives -1 and the box shows no selection.
            const QSignalBlocker b(m_fios);
            m_fios->setCurrentIndex(m_fios->findText(found->fio));
            showGroup(found->group);
        }
    } catch (const db::Error& e) {
        ui::QtPrompter(this).message(e.message(), {}, ui::MessageKind::Error);
    }
}

void UsersTab::showFio(const QString& fio)
{
    try {
        if (const auto found = m_directory.byFio(fio)) {
            const QSignalBlocker b(m_logins);
            m_logins->setCurrentIndex(m_logins->findText(found->login));
            showGroup(found->group);
        }
    } catch (const db::Error& e) {
        ui::QtPrompter(this).message(e.message(), {}, ui::MessageKind::Error);
    }
}

void UsersTab::addUser()
{
    UserDialog dialog(m_directory, UserForm{}, this);
    if (dialog.exec() == QDialog::Accepted)
        fill(dialog.form().login);
}

void UsersTab::changeUser()
{
    try {
        const auto found = m_directory.byLogin(m_logins->currentText());
        if (!found)
            return;
        // The stored 1-based group becomes the dialog's 0-based item index.
        UserDialog dialog(m_directory, UserForm{found->id, found->fio, found->login, found->group - 1}, this);
        if (dialog.exec() == QDialog::Accepted)
            fill(dialog.form().login);
    } catch (const db::Error& e) {
        ui::QtPrompter(this).message(e.message(), {}, ui::MessageKind::Error);
    }
}

void UsersTab::resetPassword()
{
    try {
        // The current text of both boxes is passed on; the directory decides what to do when they
        // name different users.
        m_directory.resetPassword(m_logins->currentText(), m_fios->currentText());
    } catch (const db::Error& e) {
        ui::QtPrompter(this).message(e.message(), {}, ui::MessageKind::Error);
    }
}

} // namespace shell
