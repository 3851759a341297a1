// Sign-in, the password step and the users tab against a real report database.
#include "shell/SignIn.h"
#include "shell/UserDirectory.h"

#include "common/PasswordDigest.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <deque>

using namespace shell;

namespace {

// Answers the password dialog from a queue and records what it was asked to clear.
class ScriptedPasswordEntry : public PasswordEntry
{
public:
    // Queues one answer; the confirmation defaults to empty, and returning *this lets answers be
    // chained in the order the dialogs will be shown.
    ScriptedPasswordEntry& type(const QString& password, const QString& confirmation = {})
    {
        m_inputs.push_back({false, password, confirmation});
        return *this;
    }
    // Queues a press of Cancel, which ask turns into an empty result.
    ScriptedPasswordEntry& cancel()
    {
        m_inputs.push_back({true, {}, {}});
        return *this;
    }
    // Records the confirmation flag and the clear request of every call, even an unscripted one,
    // then hands out the next queued answer; a call past the end of the queue fails the test and
    // behaves as a cancel.
    std::optional<PasswordInput> ask(const QString&, bool withConfirmation, Clear clear) override
    {
        confirmations.push_back(withConfirmation);
        clears.push_back(clear);
        EXPECT_FALSE(m_inputs.empty()) << "password dialog shown more often than scripted";
        if (m_inputs.empty())
            return std::nullopt;
        // Copied before popping, since pop_front destroys the front element.
        const Scripted next = m_inputs.front();
        m_inputs.pop_front();
        if (next.cancel)
            return std::nullopt;
        return PasswordInput{next.password, next.confirmation};
    }
    // One entry per call of ask, in call order, parallel with clears.
    std::vector<bool> confirmations;
    std::vector<Clear> clears;

private:
    struct Scripted
    {
        bool cancel;
        QString password;
        QString confirmation;
    };
    std::deque<Scripted> m_inputs;
};

class SignInTest : public ::testing::Test
{
protected:
    // Inserts in its own committed transaction so the row is visible to SignIn and UserDirectory;
    // an empty digest stores a null password.
    void addUser(const QString& login, const QString& fio, int group, const QString& digest = {})
    {
        db::Transaction tr(m_db.database());
        db::Statement st(tr, QStringLiteral("insert into polzovat(name, fio, group_dostup, polzovat_password) "
                                            "values (:n, :f, :g, :p)"));
        st.set(QStringLiteral("n"), login);
        st.set(QStringLiteral("f"), fio);
        st.set(QStringLiteral("g"), group);
        st.set(QStringLiteral("p"), digest.isEmpty() ? db::Value() : db::Value(digest));
        st.execute();
        tr.commit();
    }
    // Trimmed so blanks around the stored value are not compared; a null password reads as an
    // empty string.
    QString storedDigest(const QString& login)
    {
        db::Transaction tr(m_db.database());
        db::Statement st(tr, QStringLiteral("select polzovat_password from polzovat where name = :n"));
        st.set(QStringLiteral("n"), login);
        return st.scalar().toString().trimmed();
    }

    dbtest::ReportDatabaseFixture m_db;
    ui::ScriptedPrompter m_prompter;
};

TEST_F(SignInTest, UnregisteredUserWithoutLpuFlagIsRefused)
{
    // An unknown login with the second argument false ends with one refusal message and no
    // password dialog at all.
    SignIn signIn(m_db.database(), m_prompter);
    ScriptedPasswordEntry entry;
    EXPECT_FALSE(signIn.run(QStringLiteral("STRANGER"), false, entry).has_value());
    EXPECT_EQ(m_prompter.messages(),
              QStringList{QStringLiteral("У вас нет доступа к этой программе, обратитесь к системному администратору.")});
    EXPECT_TRUE(entry.confirmations.empty());
}

TEST_F(SignInTest, SelfRegistrationThenFirstPassword)
{
    // The blank first answer is refused as a name, so the second one is taken.
    m_prompter.answerText(QStringLiteral("  ")).answerText(QStringLiteral("Петрова Анна Ивановна"));
    ScriptedPasswordEntry entry;
    // Four dialogs: an empty password, a password without confirmation, a mismatched confirmation,
    // then a match; each of the first three yields one of the messages checked below.
    entry.type(QString()).type(QStringLiteral("секрет")).type(QStringLiteral("секрет"), QStringLiteral("другой"))
        .type(QStringLiteral("секрет"), QStringLiteral("секрет"));
    SignIn signIn(m_db.database(), m_prompter);
    const auto user = signIn.run(QStringLiteral("PETROVA"), true, entry);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->fio, QStringLiteral("Петрова Анна Ивановна"));
    // A self-registered user gets group 3.
    EXPECT_EQ(user->group, 3);
    EXPECT_EQ(m_prompter.messages(),
              (QStringList{QStringLiteral("Укажите корректное ФИО"), QStringLiteral("Вы не ввели пароль."),
                           QStringLiteral("Потвердите введенный пароль"),
                           QStringLiteral("Вы ввели разные пароли. Введите пароль снова.")}));
    // After the mismatch the dialog is asked to clear both fields.
    EXPECT_EQ(entry.clears.back(), PasswordEntry::Clear::Both);
    EXPECT_EQ(storedDigest(QStringLiteral("PETROVA")), common::passwordDigest(QStringLiteral("секрет")));
}

TEST_F(SignInTest, StoredPasswordIsCheckedUntilRightOrCancelled)
{
    addUser(QStringLiteral("ivanov"), QStringLiteral("Иванов И.И."), 2, common::passwordDigest(QStringLiteral("pw")));
    SignIn signIn(m_db.database(), m_prompter);
    ScriptedPasswordEntry entry;
    // Three wrong passwords, each answered with a message, then the right one on the fourth
    // dialog.
    entry.type(QStringLiteral("a")).type(QStringLiteral("b")).type(QStringLiteral("c")).type(QStringLiteral("pw"));
    // The login is stored as ivanov and typed as IVANOV, so the lookup ignores case.
    const auto user = signIn.run(QStringLiteral("IVANOV"), false, entry);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->group, 2);
    EXPECT_EQ(m_prompter.messages().count(QStringLiteral("Пароль введен неправильно!")), 3);
    // clears[1] is the request passed to the second dialog: after a wrong stored password only the
    // password field is cleared.
    EXPECT_EQ(entry.clears[1], PasswordEntry::Clear::Password);

    ScriptedPasswordEntry cancelling;
    // A wrong password followed by Cancel ends the run without a user.
    cancelling.type(QStringLiteral("wrong")).cancel();
    EXPECT_FALSE(signIn.run(QStringLiteral("IVANOV"), false, cancelling).has_value());
}

TEST_F(SignInTest, UsersTabAddsChangesAndResetsPasswords)
{
    addUser(QStringLiteral("ADMIN"), QStringLiteral("Админов А.А."), 3, common::passwordDigest(QStringLiteral("x")));
    UserDirectory users(m_db.database(), m_prompter);

    struct Case { UserForm form; const char* message; };
    // Each form is id, fio, login and group; the limits shown are 100 characters of fio and 20 of
    // login, and group -1 counts as none chosen.
    const Case refused[] = {
        {{std::nullopt, QStringLiteral("   "), QStringLiteral("L"), 1}, "Введите ФИО пользователя."},
        {{std::nullopt, QString(101, u'Ф'), QStringLiteral("L"), 1},
         "ФИО пользователя должно быть не больше чем 100 символов."},
        {{std::nullopt, QStringLiteral("Ф"), QString(), 1}, "Введите логин пользователя."},
        {{std::nullopt, QStringLiteral("Ф"), QString(21, u'L'), 1},
         "Логин пользователя должно быть не больше чем 20 символов."},
        {{std::nullopt, QStringLiteral("Ф"), QStringLiteral("L"), -1}, "Укажите группу доступа!"},
        // a login is one user's whatever its case and blanks
        {{std::nullopt, QStringLiteral("Новиков Н.Н."), QStringLiteral(" admin "), 1},
         "Пользователь с логином «admin» уже есть. Введите другой логин."},
    };
    for (const auto& c : refused) {
        m_prompter.clear();
        // Every refusal returns false with exactly one message.
        EXPECT_FALSE(users.save(c.form));
        EXPECT_EQ(m_prompter.messages(), QStringList{QString::fromUtf8(c.message)});
    }

    m_prompter.clear();
    // A login of exactly 20 characters is accepted, the edge of the limit.
    ASSERT_TRUE(users.save({std::nullopt, QStringLiteral("Сидоров С.С."), QString(20, u'S'), 0}));
    EXPECT_EQ(m_prompter.messages(), QStringList{QStringLiteral("Запись прошла успешно!")});
    EXPECT_TRUE(users.logins().contains(QString(20, u'S')));
    const auto found = users.byFio(QStringLiteral("Сидоров С.С."));
    ASSERT_TRUE(found.has_value());
    // The form's group is stored one higher: 0 reads back as 1 here, and 3 as 4 below.
    EXPECT_EQ(found->group, 1);

    // With an id the save changes that user rather than adding one.
    ASSERT_TRUE(users.save({found->id, QStringLiteral("Сидоров С.С."), QString(20, u'S'), 3}));
    EXPECT_EQ(users.byLogin(QString(20, u'S'))->group, 4);
    // Another user's login is refused on a change too, and nothing is written.
    m_prompter.clear();
    // Admin differs from ADMIN only in case and is still refused.
    EXPECT_FALSE(users.save({found->id, QStringLiteral("Сидоров С.С."), QStringLiteral("Admin"), 3}));
    EXPECT_EQ(m_prompter.messages(),
              QStringList{QStringLiteral("Пользователь с логином «Admin» уже есть. Введите другой логин.")});
    EXPECT_TRUE(users.byLogin(QString(20, u'S')).has_value());

    m_prompter.clear();
    // The first reset is answered Cancel and leaves the digest; the second is answered Ok and
    // clears it.
    m_prompter.answer(ui::Answer::Cancel).answer(ui::Answer::Ok);
    EXPECT_FALSE(users.resetPassword(QStringLiteral("ADMIN"), QStringLiteral("Админов А.А.")));
    EXPECT_FALSE(storedDigest(QStringLiteral("ADMIN")).isEmpty());
    EXPECT_TRUE(users.resetPassword(QStringLiteral("ADMIN"), QStringLiteral("Админов А.А.")));
    // Both attempts ask the same question, and the first of them is checked here.
    EXPECT_EQ(m_prompter.questions().first(), QStringLiteral("Вы действительно хотите сбросить пароль у Админов А.А.?"));
    EXPECT_TRUE(storedDigest(QStringLiteral("ADMIN")).isEmpty());

    // After the reset the next start asks for a new password with its confirmation.
    SignIn signIn(m_db.database(), m_prompter);
    ScriptedPasswordEntry entry;
    entry.type(QStringLiteral("new"), QStringLiteral("new"));
    ASSERT_TRUE(signIn.run(QStringLiteral("ADMIN"), false, entry).has_value());
    // Exactly one dialog, with confirmation, because the password had been reset.
    EXPECT_EQ(entry.confirmations, std::vector<bool>{true});
    EXPECT_EQ(storedDigest(QStringLiteral("ADMIN")), common::passwordDigest(QStringLiteral("new")));
}

} // namespace
