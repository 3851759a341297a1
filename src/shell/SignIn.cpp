/*
 * Signs a person in at start-up against the polzovat table. run checks that the login is
 * registered, offers self-registration when it is not, reads the user's record, then runs the
 * password step. Each step opens its own short transaction through db::Transaction and
 * db::Statement, and reports problems through the Prompter. A false or empty result at any step
 * ends the sign-in. The password dialog is reached only through the PasswordEntry passed in, so
 * these checks do not depend on any widget.
 */
#include "shell/SignIn.h"

#include "common/PasswordDigest.h"
#include "common/Platform.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace shell {
namespace {

// Shown when the walk over users meets a row with a blank login.
const QString programError = QStringLiteral("Ошибка в программе. Обратитесь к разработчику.");

} // namespace

SignIn::SignIn(db::Database& database, ui::Prompter& prompter) : m_database(database), m_prompter(prompter) {}

bool SignIn::isRegistered(const QString& login)
{
    // The SQL trims the stored name and upper-cases both sides, and the login is trimmed here, so
    // a stored " abc " and a typed "ABC" count as the same login; only whether a row exists
    // matters, not how many.
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select id from polzovat where upper(trim(name))=upper(:n)"));
    st.set(QStringLiteral("n"), login.trimmed());
    st.execute();
    const bool found = st.next();
    st.close();
    tr.commit();
    return found;
}

bool SignIn::registerUnknownUser(const QString& login, bool lpuFlag)
{
    // Without lpuFlag there is no self-registration: the person sees the no-access message, and
    // false ends the program.
    if (!lpuFlag) {
        m_prompter.message(
            QStringLiteral("У вас нет доступа к этой программе, обратитесь к системному администратору."), {},
            ui::MessageKind::Error);
        return false;
    }
    QString fio;
    // Asks again until a non-blank ФИО is typed (blanks alone are empty after trimming);
    // cancelling returns false before anything is written.
    for (;;) {
        const auto answer = m_prompter.askText(QStringLiteral("Ввод данных"),
                                               QStringLiteral("Укажите ФИО лица работающего в программе:"));
        if (!answer)
            return false;
        fio = answer->trimmed();
        if (!fio.isEmpty())
            break;
        m_prompter.message(QStringLiteral("Укажите корректное ФИО"), {}, ui::MessageKind::Warning);
    }
    db::Transaction tr(m_database, db::Transaction::writeParameters());
    // New users always get access group 3, and the login is written as passed in, with its case
    // kept.
    db::Statement st(tr, QStringLiteral("insert into polzovat(fio, name, group_dostup) values (:f, :n, :g)"));
    st.set(QStringLiteral("f"), fio);
    st.set(QStringLiteral("n"), login);
    st.set(QStringLiteral("g"), 3);
    st.execute();
    tr.commit();
    return true;
}

UserRecord SignIn::readUser(const QString& login)
{
    UserRecord user;
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement digest(tr, QStringLiteral("select polzovat_password from polzovat "
                                            "where upper(trim(name))=upper(:n)"));
    // Both sides are compared in upper case; with no row the digest stays empty, which
    // passwordStep takes as no password yet.
    digest.set(QStringLiteral("n"), login.trimmed().toUpper());
    digest.execute();
    if (digest.next())
        user.digest = digest.value(QStringLiteral("polzovat_password")).toString().trimmed();
    digest.close();

    // The walk over all users: the first row whose login, Latin letters upper-cased, equals ours
    // and that has an ФИО gives group and ФИО.
    db::Statement all(tr, QStringLiteral("select name, fio, group_dostup from polzovat order by id"));
    all.execute();
    // The login is compared as passed in, so it must already be in the form upperLatin produces,
    // as Session::login holds it. A blank stored login stops the walk with the error message and
    // leaves name, ФИО and group at their defaults. Rows without an ФИО are skipped, so a later
    // row with the same login can still match.
    while (all.next()) {
        const QString name = all.value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty()) {
            m_prompter.message(programError, {}, ui::MessageKind::Error);
            break;
        }
        if (common::upperLatin(name) != login)
            continue;
        const QString fio = all.value(QStringLiteral("fio")).toString().trimmed();
        if (fio.isEmpty())
            continue;
        user.name = name;
        user.fio = fio;
        const db::Value group = all.value(QStringLiteral("group_dostup"));
        // A NULL group becomes -1, the same value a user who was not found gets.
        user.group = group.isNull() ? -1 : group.toInt();
        break;
    }
    all.close();
    tr.commit();
    return user;
}

bool SignIn::passwordStep(const QString& login, const UserRecord& user, PasswordEntry& entry)
{
    // With a stored digest this loop asks until the digest of the typed password matches or the
    // dialog is cancelled.
    if (!user.digest.isEmpty()) {
        auto clear = PasswordEntry::Clear::Nothing;
        for (;;) {
            const auto input = entry.ask(user.fio, false, clear);
            if (!input)
                return false;
            // The stored digest is upper-cased before the comparison, so the letter case it was
            // stored in does not matter.
            if (common::passwordDigest(input->password) == user.digest.toUpper())
                return true;
            m_prompter.message(QStringLiteral("Пароль введен неправильно!"), {}, ui::MessageKind::Error);
            // After a wrong password only the password field is cleared for the next question.
            clear = PasswordEntry::Clear::Password;
        }
    }

    QString chosen;
    auto clear = PasswordEntry::Clear::Nothing;
    for (;;) {
        // This asks with the confirmation field. clear is reset right after each question, so a
        // Both set after a mismatch applies only to the next question.
        const auto input = entry.ask(user.fio, true, clear);
        clear = PasswordEntry::Clear::Nothing;
        if (!input)
            return false;
        // An empty password or confirmation warns and asks again with the fields kept; only two
        // different entries clear both fields.
        if (input->password.isEmpty()) {
            m_prompter.message(QStringLiteral("Вы не ввели пароль."), {}, ui::MessageKind::Warning);
            continue;
        }
        if (input->confirmation.isEmpty()) {
            m_prompter.message(QStringLiteral("Потвердите введенный пароль"), {}, ui::MessageKind::Warning);
            continue;
        }
        if (input->password != input->confirmation) {
            m_prompter.message(QStringLiteral("Вы ввели разные пароли. Введите пароль снова."), {},
                               ui::MessageKind::Warning);
            clear = PasswordEntry::Clear::Both;
            continue;
        }
        chosen = input->password;
        break;
    }

    // Store the digest under the login exactly as polzovat holds it.
    QString storedName;
    {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        // A second walk finds the row whose upper-case Latin login matches, because
        // UPDATE_PASSWORD is given the login exactly as stored, e.g. "Abc" rather than the "ABC"
        // the session holds.
        db::Statement all(tr, QStringLiteral("select name from polzovat order by id"));
        all.execute();
        while (all.next()) {
            const QString name = all.value(QStringLiteral("name")).toString().trimmed();
            if (common::upperLatin(name) == login) {
                storedName = name;
                break;
            }
        }
        all.close();
        tr.commit();
    }
    if (storedName.isEmpty()) {
        // The letter "O" of this message is Latin in the original text; kept as the users know it.
        m_prompter.message(QStringLiteral("Oшибка в программе. Обратитесь к разработчику."), {},
                           ui::MessageKind::Error);
        return false;
    }
    db::Transaction tr(m_database, db::Transaction::writeParameters());
    // Only the digest of the chosen password is sent to the database, not the password itself.
    db::Statement st(tr, QStringLiteral("execute procedure UPDATE_PASSWORD(:USERNAME, :TEKPOLZOVAT_PASSWORD)"));
    st.set(QStringLiteral("USERNAME"), storedName);
    st.set(QStringLiteral("TEKPOLZOVAT_PASSWORD"), common::passwordDigest(chosen));
    st.execute();
    // The procedure answers with IDPOLZOVAT. No row or 0 means the name was not matched, and the
    // sign-in ends with the message; the transaction is committed either way.
    const bool stored = st.next() && st.value(QStringLiteral("IDPOLZOVAT")).toInt() != 0;
    tr.commit();
    if (!stored) {
        m_prompter.message(
            QStringLiteral("Вы не являетесь пользователем этой программы. Обратитесь к администратору"), {},
            ui::MessageKind::Error);
        return false;
    }
    return true;
}

std::optional<UserRecord> SignIn::run(const QString& login, bool lpuFlag, PasswordEntry& entry)
{
    // Registration is tried only for an unknown login, and a refused or cancelled registration
    // ends the sign-in before the user's record is read.
    if (!isRegistered(login) && !registerUnknownUser(login, lpuFlag))
        return std::nullopt;
    const UserRecord user = readUser(login);
    if (!passwordStep(login, user, entry))
        return std::nullopt;
    return user;
}

} // namespace shell
