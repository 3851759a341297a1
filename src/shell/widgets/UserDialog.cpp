/*
 * Edits one user's ФИО, login and access group in a modal dialog, starting from a UserForm. The
 * record id is carried through untouched. The access groups are radio buttons whose ids are their
 * positions in accessGroupItems. Pressing "Записать" hands the current form to UserDirectory::save
 * and closes the dialog only when that succeeds. An event filter on the two text fields turns
 * Enter into a move to the next field.
 */
#include "shell/widgets/UserDialog.h"

#include "shell/AccessRights.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace shell {

UserDialog::UserDialog(UserDirectory& directory, const UserForm& initial, QWidget* parent)
    : QDialog(parent), m_directory(directory), m_id(initial.id)
{
    setObjectName(QStringLiteral("UserDialog"));
    setWindowTitle(QStringLiteral("Добаввление пользователя"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ФИО пользователя:"), this));
    m_fio = new QLineEdit(initial.fio, this);
    m_fio->setObjectName(QStringLiteral("EditFio"));
    layout->addWidget(m_fio);
    layout->addWidget(new QLabel(QStringLiteral("Логин пользователя:"), this));
    m_login = new QLineEdit(initial.login, this);
    m_login->setObjectName(QStringLiteral("EditLogin"));
    layout->addWidget(m_login);
    auto* box = new QGroupBox(QStringLiteral("Уровень доступа"), this);
    auto* boxLayout = new QVBoxLayout(box);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < accessGroupItems().size(); ++i) {
        auto* radio = new QRadioButton(accessGroupItems()[i], box);
        m_group->addButton(radio, i);
        boxLayout->addWidget(radio);
        // An initial item index that matches no button leaves every button unchecked, and form()
        // then reports -1 as the group item.
        radio->setChecked(i == initial.groupItem);
    }
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Записать"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // "Записать" does not accept directly; write decides whether the dialog closes.
    connect(ok, &QPushButton::clicked, this, &UserDialog::write);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves to the next field instead of closing the dialog.
    m_fio->installEventFilter(this);
    m_login->installEventFilter(this);
    setMinimumWidth(380);
}

UserForm UserDialog::form() const
{
    return {m_id, m_fio->text(), m_login->text(), m_group->checkedId()};
}

bool UserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key press is consumed here, so the dialog's button handling never sees it.
            focusNextChild();
            return true;
        }
    }
    // Every other event goes on to the base handler unchanged.
    return QDialog::eventFilter(watched, event);
}

void UserDialog::write()
{
    // When save returns false the dialog stays open with the values as entered, so they can be
    // corrected.
    if (m_directory.save(form()))
        accept();
}

} // namespace shell
