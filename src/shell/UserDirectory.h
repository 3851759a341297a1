// The users tab: the lists of logins and ФИО, a user's group, adding and changing users, and
// resetting a password.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class Prompter;
}

namespace shell {

struct UserForm
{
    std::optional<int> id; // set when changing an existing user
    QString fio;
    QString login;
    int groupItem = -1; // index of the chosen "Уровень доступа" item; -1 none
};

class UserDirectory
{
public:
    UserDirectory(db::Database& database, ui::Prompter& prompter);

    // Logins and ФИО in ФИО order; empty values left out of each list.
    void load();
    const QStringList& logins() const { return m_logins; }
    const QStringList& fios() const { return m_fios; }

    // The ФИО and group of a login, or the login and group of an ФИО; nothing (after the message
    // "Ошибка в программе. Обратитесь к программисту!") when there is no such user or the group is
    // out of range.
    struct Found
    {
        QString login;
        QString fio;
        int group = -1;
        int id = 0;
    };
    std::optional<Found> byLogin(const QString& login);
    std::optional<Found> byFio(const QString& fio);

    // Checks the dialog in the order the person sees its fields; returns the first message.
    static std::optional<QString> validate(const UserForm& form);
    // Checks, writes through INSERT_POLZOVAT or UPDATE_POLZOVAT, reports, reloads the lists.
    // False when a check failed (its message shown).
    bool save(const UserForm& form);

    // Asks, then clears the password of the login so that a new one is chosen at the next start.
    bool resetPassword(const QString& login, const QString& fio);

private:
    std::optional<int> groupOf(const QString& login);
    static bool loginTaken(db::Transaction& tr, const UserForm& form);
    db::Database& m_database;
    ui::Prompter& m_prompter;
    QStringList m_logins;
    QStringList m_fios;
};

} // namespace shell
