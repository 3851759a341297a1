/*
 * Backs the users tab over the polzovat table. load fills the login and ФИО lists, byLogin and
 * byFio look a user up for the form, save checks and writes the form, and resetPassword clears a
 * password through a stored procedure. Each call opens its own transaction. save runs its
 * duplicate check and its write in one write transaction, then reloads the lists so the tab shows
 * the change.
 */
#include "shell/UserDirectory.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace shell {
namespace {

// Shown whenever a lookup finds no row or an unusable group.
const QString programmerError = QStringLiteral("Ошибка в программе. Обратитесь к программисту!");

} // namespace

UserDirectory::UserDirectory(db::Database& database, ui::Prompter& prompter)
    : m_database(database), m_prompter(prompter)
{
}

void UserDirectory::load()
{
    // Both lists are emptied first, so load can run again after each save without duplicating
    // entries.
    m_logins.clear();
    m_fios.clear();
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("Select NAME, FIO from POLZOVAT order by FIO"));
    st.execute();
    while (st.next()) {
        const QString login = st.value(QStringLiteral("NAME")).toString().trimmed();
        const QString fio = st.value(QStringLiteral("FIO")).toString().trimmed();
        // Blank values are dropped from each list separately, so a user with a blank ФИО still
        // gets a login entry, and positions in the two lists need not match.
        if (!login.isEmpty())
            m_logins << login;
        if (!fio.isEmpty())
            m_fios << fio;
    }
    tr.commit();
}

std::optional<int> UserDirectory::groupOf(const QString& login)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    // Unlike the duplicate check in loginTaken, this compares the trimmed name exactly, letter
    // case included.
    db::Statement st(tr, QStringLiteral("Select GROUP_DOSTUP from POLZOVAT where trim(POLZOVAT.NAME)=:TekNameUser"));
    st.set(QStringLiteral("TekNameUser"), login.trimmed());
    const db::Value v = st.scalar();
    tr.commit();
    // NULL or a group above 4 gives nothing; e.g. group 5 is refused, while 1 to 4 pass.
    if (v.isNull() || v.toInt() > 4)
        return std::nullopt;
    return v.toInt();
}

std::optional<UserDirectory::Found> UserDirectory::byLogin(const QString& login)
{
    Found found;
    found.login = login.trimmed();
    {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        // The login is looked up trimmed, with its case kept; the first row found gives the ID and
        // the ФИО.
        db::Statement st(tr, QStringLiteral("Select ID, FIO from POLZOVAT where trim(POLZOVAT.NAME)=:TekNameUser"));
        st.set(QStringLiteral("TekNameUser"), found.login);
        st.execute();
        if (!st.next()) {
            m_prompter.message(programmerError, {}, ui::MessageKind::Error);
            return std::nullopt;
        }
        found.fio = st.value(QStringLiteral("FIO")).toString().trimmed();
        found.id = st.value(QStringLiteral("ID")).toInt();
        st.close();
        tr.commit();
    }
    // The group comes from a second query in its own transaction; a failure there shows the same
    // message as a missing user.
    const auto group = groupOf(found.login);
    if (!group) {
        m_prompter.message(programmerError, {}, ui::MessageKind::Error);
        return std::nullopt;
    }
    found.group = *group;
    return found;
}

std::optional<UserDirectory::Found> UserDirectory::byFio(const QString& fio)
{
    QString login;
    {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        // The ФИО is matched after trimming on both sides. The login found is looked up again
        // through byLogin, which can show its own message.
        db::Statement st(tr, QStringLiteral("Select Name from POLZOVAT where trim(POLZOVAT.FIO)=:TekFIOUser"));
        st.set(QStringLiteral("TekFIOUser"), fio.trimmed());
        const db::Value v = st.scalar();
        tr.commit();
        if (v.isNull()) {
            m_prompter.message(programmerError, {}, ui::MessageKind::Error);
            return std::nullopt;
        }
        login = v.toString().trimmed();
    }
    return byLogin(login);
}

std::optional<QString> UserDirectory::validate(const UserForm& form)
{
    // Spaces are removed only to test for blankness, so "   " counts as no ФИО; the 100-character
    // limit is checked on the text as typed, spaces included.
    QString compactFio = form.fio;
    compactFio.remove(u' ');
    if (compactFio.isEmpty())
        return QStringLiteral("Введите ФИО пользователя.");
    if (form.fio.size() > 100)
        return QStringLiteral("ФИО пользователя должно быть не больше чем 100 символов.");
    // The login is not trimmed here, so a login made only of blanks passes this check.
    if (form.login.isEmpty())
        return QStringLiteral("Введите логин пользователя.");
    if (form.login.size() > 20)
        return QStringLiteral("Логин пользователя должно быть не больше чем 20 символов.");
    // Only items 0 to 3 are valid. save stores them as groups 1 to 4, e.g. item 2 becomes group 3.
    if (form.groupItem < 0 || form.groupItem > 3)
        return QStringLiteral("Укажите группу доступа!");
    return std::nullopt;
}

// Another user has that login; logins are compared as the unique index of polzovat does, whatever
// their case and surrounding blanks.
bool UserDirectory::loginTaken(db::Transaction& tr, const UserForm& form)
{
    // With no id the parameter is NULL, and "is distinct from NULL" holds for every row, so a new
    // user collides with any existing login; for an existing user, its own row is left out.
    db::Statement st(
        tr, QStringLiteral("select count(*) from polzovat where upper(trim(name)) = upper(trim(:login)) "
                           "and id is distinct from :id"));
    st.set(QStringLiteral("login"), form.login);
    if (form.id)
        st.set(QStringLiteral("id"), *form.id);
    else
        st.setNull(QStringLiteral("id"));
    return st.scalar().toInt() > 0;
}

bool UserDirectory::save(const UserForm& form)
{
    // The form is checked before any transaction is opened, so a failed check never touches the
    // database.
    if (const auto problem = validate(form)) {
        m_prompter.message(*problem, {}, ui::MessageKind::Warning);
        return false;
    }
    db::Transaction tr(m_database, db::Transaction::writeParameters());
    // The duplicate check and the write share one write transaction; on a duplicate the function
    // returns without committing.
    if (loginTaken(tr, form)) {
        m_prompter.message(QStringLiteral("Пользователь с логином «%1» уже есть. Введите другой логин.")
                               .arg(form.login.trimmed()),
                           {}, ui::MessageKind::Warning);
        return false;
    }
    db::Statement st(tr);
    if (form.id) {
        st.setSql(QStringLiteral("execute procedure UPDATE_POLZOVAT(:TekId, :FIO, :NAME, :GROUP_DOSTUP)"));
        st.set(QStringLiteral("TekId"), *form.id);
    } else {
        // A new user passes a NULL TekId to INSERT_POLZOVAT.
        st.setSql(QStringLiteral("execute procedure INSERT_POLZOVAT(:TekId, :FIO, :NAME, :GROUP_DOSTUP)"));
        st.setNull(QStringLiteral("TekId"));
    }
    st.set(QStringLiteral("FIO"), form.fio);
    st.set(QStringLiteral("NAME"), form.login);
    st.set(QStringLiteral("GROUP_DOSTUP"), form.groupItem + 1);
    st.execute();
    tr.commit();
    m_prompter.message(QStringLiteral("Запись прошла успешно!"));
    // Reloading after the success message keeps logins() and fios() in step with the table.
    load();
    return true;
}

bool UserDirectory::resetPassword(const QString& login, const QString& fio)
{
    const auto answer =
        m_prompter.question(QStringLiteral("Вы действительно хотите сбросить пароль у ") + fio + u'?', {},
                            ui::Buttons::OkCancel, ui::Answer::Ok);
    // Any answer but Ok leaves the password as it was.
    if (answer != ui::Answer::Ok)
        return false;
    db::Transaction tr(m_database, db::Transaction::writeParameters());
    db::Statement st(tr, QStringLiteral("execute procedure DEL_PASSWORD(:NAMEUSER)"));
    st.set(QStringLiteral("NAMEUSER"), login);
    st.execute();
    // DEL_PASSWORD answers with IDPOLZOVAT. No row or 0 is reported as a program error after the
    // commit.
    const bool done = st.next() && st.value(QStringLiteral("IDPOLZOVAT")).toInt() != 0;
    tr.commit();
    if (!done) {
        m_prompter.message(QStringLiteral("Ошибка в программе. Обратитесь к разработчику."), {},
                           ui::MessageKind::Error);
        return false;
    }
    m_prompter.message(QStringLiteral("Сброс пароля прошел успешно!"));
    return true;
}

} // namespace shell
