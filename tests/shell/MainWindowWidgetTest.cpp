// The main window at sign-in: nothing of the program, the users tab least of all, is shown behind
// the password dialog; the pages appear once the user has signed in.
#include "shell/widgets/MainWindow.h"

#include "common/PasswordDigest.h"
#include "common/Platform.h"
#include "common/TextCodec.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "shell/ActionNames.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "shell/SignIn.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QTabWidget>
#include <gtest/gtest.h>

using namespace shell;

namespace {

// Answers the password and notes what of the window could be seen while it was asked.
class WatchingPasswordEntry : public PasswordEntry
{
public:
    // Holds a reference to the window, so the window must outlive this entry; in the test it is
    // declared first and destroyed last.
    WatchingPasswordEntry(const MainWindow& window, const QString& password)
        : m_window(window), m_password(password)
    {
    }
    // Ignores the user name, the confirmation flag and what to clear, and instead looks at the
    // window's pages at the moment the password is asked.
    std::optional<PasswordInput> ask(const QString&, bool, Clear) override
    {
        const QTabWidget* pages = m_window.pages();
        // A page counts as seen if its own widget is visible, or if the tab bar is shown with that
        // page's tab not hidden, so a hidden page whose caption still shows is caught too.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isVisible() || (pages->isVisible() && pages->isTabVisible(i)))
                visibleWhileAsked << pages->tabText(i);
        // Answers with the password and an empty confirmation, which suits a user whose digest is
        // already stored.
        return PasswordInput{m_password, {}};
    }
    QStringList visibleWhileAsked;

private:
    const MainWindow& m_window;
    QString m_password;
};

} // namespace

TEST(MainWindowSignIn, PagesAreShownOnlyAfterSignIn)
{
    dbtest::ReportDatabaseFixture fixture{dbtest::ReportDatabaseFixture::Content::Schema};
    fixture.detach();
    testsupport::TempDir program;
    // The program folder's otchet.ini points BasePath at the fixture's database and sets LpuFlag,
    // written in Windows-1251.
    testsupport::writeFile(program.filePath("otchet.ini"),
                           codec::toCp1251(QStringLiteral("[База]\r\nBasePath=") + fixture.path() +
                                           QStringLiteral("\r\nLpuFlag=1\r\n")));
    common::FixedPlatform platform;
    ui::ScriptedPrompter prompter;
    DataModule dm(platform, program.path());
    ASSERT_TRUE(dm.connectFromSettings(prompter)) << prompter.messages().join(u'\n').toStdString();
    // A user with group 3 and the digest of "pw", committed before the window exists so sign-in
    // can find it.
    db::Statement insert(dm.sharedTransaction(),
                         QStringLiteral("insert into polzovat(name, fio, group_dostup, polzovat_password) "
                                        "values ('TESTER', 'Тестова Т.Т.', 3, :p)"));
    insert.set(QStringLiteral("p"), common::passwordDigest(QStringLiteral("pw")));
    insert.execute();
    dm.commitShared();

    Session session;
    MainWindow window(dm, session, platform, prompter);
    window.addPage(new QWidget, QStringLiteral("Годовой отчёт"));
    auto* users = new QWidget;
    users->setObjectName(QString::fromLatin1(names::usersTab));
    window.addPage(users, QStringLiteral("Управление пользователями"));
    // The window is shown before the session starts, so any page left visible behind the password
    // dialog would be recorded by the entry.
    window.setUpWindow();
    window.show();

    WatchingPasswordEntry entry(window, QStringLiteral("pw"));
    ASSERT_TRUE(window.startSession(entry)) << prompter.messages().join(u'\n').toStdString();
    EXPECT_EQ(entry.visibleWhileAsked, QStringList());
    EXPECT_TRUE(window.pages()->isVisible());
    EXPECT_TRUE(window.pages()->currentWidget()->isVisible());
    EXPECT_TRUE(window.pages()->isTabVisible(1)); // full access keeps the users tab
}
