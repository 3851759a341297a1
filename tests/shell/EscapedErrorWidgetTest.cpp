// An error that no window handles does not end the program: a duplicate login in the user dialog
// and a lost connection under the users tab's list show the error box, the shared transaction is
// rolled back, and the windows go on working. The test runs under the programs' own application
// object, so it has its own main.
#include "shell/DataModule.h"
#include "shell/UserDirectory.h"
#include "shell/widgets/UsersTab.h"

#include "common/Platform.h"
#include "common/TextCodec.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"
#include "ui/widgets/GuardedApplication.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Clicks are delivered as events, so that they pass through the application object as a person's
// clicks do.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    const QPointF at(widget->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QPushButton* buttonIn(QWidget* parent, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class EscapedErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fixture.detach();
        testsupport::writeFile(m_program.filePath("otchet.ini"),
                               codec::toCp1251(QStringLiteral("[База]\r\nBasePath=") + m_fixture.path() +
                                               QStringLiteral("\r\n")));
        ASSERT_TRUE(dm.connectFromSettings(prompter)) << prompter.messages().join(u'\n').toStdString();
        app()->setPrompter(&prompter);
        m_recovery = app()->addRecovery([this] { dm.rollbackShared(); });
        db::Statement insert(
            dm.sharedTransaction(),
            "insert into polzovat (name, fio, group_dostup) values ('PETROV', 'Петров П.П.', 2)");
        insert.execute();
        dm.commitShared();
    }
    void TearDown() override
    {
        app()->removeRecovery(m_recovery);
        app()->setPrompter(nullptr);
    }
    static ui::GuardedApplication* app() { return ui::GuardedApplication::guarded(); }

    int count(const QString& sql)
    {
        db::Transaction tr(dm.reportDatabase(), db::Transaction::readParameters());
        return db::Statement(tr, sql).scalar().toInt();
    }
    // Clicks "Добавить" and, in the user dialog it opens, writes the user and closes the dialog.
    void addUser(shell::UsersTab& tab, const QString& fio, const QString& login)
    {
        QTimer::singleShot(0, [=] {
            auto* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>("EditFio")->setText(fio);
            dialog->findChild<QLineEdit*>("EditLogin")->setText(login);
            dialog->findChildren<QRadioButton*>().first()->setChecked(true);
            click(buttonIn(dialog, "Записать"));
            if (dialog->isVisible())
                click(buttonIn(dialog, "Отмена"));
        });
        click(buttonIn(&tab, "Добавить"));
    }

    dbtest::ReportDatabaseFixture m_fixture{dbtest::ReportDatabaseFixture::Content::Schema};
    testsupport::TempDir m_program;
    common::FixedPlatform m_platform;
    ui::ScriptedPrompter prompter;
    shell::DataModule dm{m_platform, m_program.path()};
    int m_recovery = 0;
};

TEST_F(EscapedErrorTest, RefusedInsertIsShownAndTheProgramGoesOn)
{
    // A constraint the users tab does not check itself (a duplicate login it does), so that the
    // database's refusal escapes the tab.
    {
        db::Transaction ddl(dm.reportDatabase());
        db::Statement(ddl, "alter table polzovat add constraint ck_polzovat_fio check (fio <> 'Без права')")
            .execute();
        ddl.commit();
    }
    shell::UserDirectory users(dm.reportDatabase(), prompter);
    shell::UsersTab tab(users);
    tab.fill("PETROV");
    tab.show();
    // Half of some operation left in the shared transaction when the error escapes.
    db::Statement half(dm.sharedTransaction(),
                       "insert into polzovat (name, fio, group_dostup) values ('HALF', 'Половина', 1)");
    half.execute();

    addUser(tab, "Без права", "nobody");
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].messageKind, ui::MessageKind::Error);
    EXPECT_TRUE(prompter.messages()[0].contains("CK_POLZOVAT_FIO", Qt::CaseInsensitive))
        << prompter.messages()[0].toStdString();
    EXPECT_TRUE(dm.sharedTransaction().isActive());
    EXPECT_EQ(count("select count(*) from polzovat where name = 'HALF'"), 0);

    // The tab goes on working: another user is added.
    addUser(tab, "Сидоров С.С.", "sidorov");
    EXPECT_EQ(prompter.messages().value(1), "Запись прошла успешно!");
    EXPECT_EQ(count("select count(*) from polzovat where name = 'sidorov'"), 1);
}

TEST_F(EscapedErrorTest, LostConnectionIsShownAndTheProgramGoesOn)
{
    shell::UserDirectory users(dm.reportDatabase(), prompter);
    shell::UsersTab tab(users);
    tab.fill("PETROV");
    tab.show();
    {
        // Another workstation's administrator ends this program's attachment.
        const auto other = m_fixture.attachAgain();
        db::Transaction tr(*other);
        db::Statement kill(tr, "delete from mon$attachments where mon$attachment_id <> current_connection");
        kill.execute();
        tr.commit();
    }
    addUser(tab, "Сидоров С.С.", "sidorov");
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].messageKind, ui::MessageKind::Error);
    EXPECT_TRUE(prompter.messages()[0].contains("shutdown", Qt::CaseInsensitive))
        << prompter.messages()[0].toStdString();
    // The program is still running its event loop.
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    QApplication::processEvents();
    EXPECT_TRUE(later);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
