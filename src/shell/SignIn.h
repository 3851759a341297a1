// Who may work with the program: the user found by login, self-registration at an institution's
// installation, and the password step.
#pragma once

#include <QString>

#include <optional>

namespace db {
class Database;
}
namespace ui {
class Prompter;
}

namespace shell {

struct UserRecord
{
    QString name; // login as stored
    QString fio;
    int group = -1;
    QString digest; // empty: no password yet
};

// What the person typed in the password dialog.
struct PasswordInput
{
    QString password;
    QString confirmation; // only asked when no password is stored yet
};

// Shows the password dialog ("Ввод пароля") and returns what was typed, or nothing on Отмена.
// The dialog stays as it was between questions, except for the fields named by clear (after a
// wrong password the password field, after two different passwords both).
class PasswordEntry
{
public:
    enum class Clear { Nothing, Password, Both };
    virtual ~PasswordEntry() = default;
    virtual std::optional<PasswordInput> ask(const QString& fio, bool withConfirmation, Clear clear) = 0;
};

class SignIn
{
public:
    SignIn(db::Database& database, ui::Prompter& prompter);

    // True when polzovat has a row for the login (trimmed, without regard to case).
    bool isRegistered(const QString& login);

    // For an unregistered login: without lpuFlag shows the no-access message and returns false (the
    // program ends); with it asks for the ФИО until one is given and registers the user in group 3.
    // Cancelling the question returns false.
    bool registerUnknownUser(const QString& login, bool lpuFlag);

    // The stored digest, group and ФИО of the login.
    UserRecord readUser(const QString& login);

    // The password step: checks a stored password, or lets the user choose the first one and
    // stores its digest. False ends the program.
    bool passwordStep(const QString& login, const UserRecord& user, PasswordEntry& entry);

    // The whole sign-in of the start: registration when needed, the user's record, the password
    // step. Nothing means the program ends.
    std::optional<UserRecord> run(const QString& login, bool lpuFlag, PasswordEntry& entry);

private:
    db::Database& m_database;
    ui::Prompter& m_prompter;
};

} // namespace shell
