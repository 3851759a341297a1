// The data module on a real database: connecting through otchet.ini, the user lookup after
// connecting, lists filled from queries, committing, and releasing locks at the end of the run.
#include "shell/DataModule.h"

#include "common/Platform.h"
#include "common/TextCodec.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

// Each test gets a fresh database holding only the schema, an empty program folder with an
// otchet.ini aimed at that database, and a prompter that records messages instead of showing them.
class DataModuleDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fixture.detach();
        // LpuFlag=1 is set here so the first test can read it back through settings().lpuFlag.
        testsupport::writeFile(m_program.filePath("otchet.ini"),
                               codec::toCp1251(QStringLiteral("[База]\r\nBasePath=") + m_fixture.path() +
                                               QStringLiteral("\r\nLpuFlag=1\r\n")));
    }

    // The count runs in a read transaction of its own, so it sees only rows that have been
    // committed.
    int countLocks(db::Database& database, const QString& table)
    {
        db::Transaction tr(database, db::Transaction::readParameters());
        db::Statement st(tr, QStringLiteral("select count(*) from ") + table);
        return st.scalar().toInt();
    }

    dbtest::ReportDatabaseFixture m_fixture{dbtest::ReportDatabaseFixture::Content::Schema};
    testsupport::TempDir m_program;
    common::FixedPlatform m_platform;
    ui::ScriptedPrompter m_prompter;
};

TEST_F(DataModuleDbTest, ConnectsLooksUpUserAndFillsLists)
{
    DataModule dm(m_platform, m_program.path());
    ASSERT_TRUE(dm.connectFromSettings(m_prompter)) << m_prompter.messages().join(u'\n').toStdString();
    EXPECT_TRUE(dm.settings().lpuFlag);
    EXPECT_TRUE(dm.sharedTransaction().isActive());

    db::Statement insert(dm.sharedTransaction(),
                         QStringLiteral("insert into polzovat(name, fio, group_dostup, lastloadpath) "
                                        "values ('TESTER', 'Тестова Т.Т.', 2, '/data/in')"));
    insert.execute();
    // After the commit the shared transaction is still active, as the next check shows. The
    // inserted user is now visible to the lookup.
    dm.commitShared();
    EXPECT_TRUE(dm.sharedTransaction().isActive());

    // The login is passed in lower case while the row holds TESTER, so the lookup must match
    // regardless of case.
    dm.loadUserAfterConnect(QStringLiteral("tester"));
    EXPECT_EQ(dm.fio(), QStringLiteral("Тестова Т.Т."));
    EXPECT_EQ(dm.lastLoadPath(), QStringLiteral("/data/in"));
    EXPECT_EQ(dm.userPanelText(QStringLiteral("TESTER")), QStringLiteral("Пользователь: Тестова Т.Т. (TESTER)"));

    // Each row becomes one item, with its text taken from the fio column and its key from id.
    const auto items = dm.comboItems(QStringLiteral("select fio, id from polzovat"), QStringLiteral("fio"),
                                     QStringLiteral("id"));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].text, QStringLiteral("Тестова Т.Т."));
    EXPECT_TRUE(items[0].key.has_value());
}

TEST_F(DataModuleDbTest, EndOfRunReleasesOnlyTheUsersLocks)
{
    DataModule dm(m_platform, m_program.path());
    ASSERT_TRUE(dm.connectFromSettings(m_prompter));
    // Each of the two users registers a lock through the reg procedure, with :t set to 1 for
    // Иванов and 2 for Петров. This leaves two rows in registr.
    for (const char* who : {"Иванов", "Петров"}) {
        db::Statement reg(dm.sharedTransaction(),
                          QStringLiteral("execute procedure reg(2024, 150100, :t, :name)"));
        reg.set(QStringLiteral("t"), QString::fromUtf8(who) == QStringLiteral("Иванов") ? 1 : 2);
        reg.set(QStringLiteral("name"), QString::fromUtf8(who));
        reg.execute();
    }
    dm.commitShared();
    ASSERT_EQ(countLocks(dm.reportDatabase(), QStringLiteral("registr")), 2);
    // Only Иванов's row is removed, so the count drops from 2 to 1 and Петров's lock stays.
    dm.releaseUserLocks(QStringLiteral("Иванов"));
    EXPECT_EQ(countLocks(dm.reportDatabase(), QStringLiteral("registr")), 1);
}

} // namespace
