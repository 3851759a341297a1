// The data module without a usable database: messages and the settings it keeps.
#include "shell/DataModule.h"

#include "common/Platform.h"
#include "common/TextCodec.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

// Every failed connection shows this as the first of two messages; the second carries the detail.
const QString connectionFailed =
    QStringLiteral("Не удается связаться с базой данных. Проверьте правильность пути в файле otchet.ini");

// With no otchet.ini the connect fails with two messages, the second naming the file.
TEST(DataModule, MissingOtchetIniLeavesProgramWithoutConnection)
{
    testsupport::TempDir dir;
    common::FixedPlatform platform;
    ui::ScriptedPrompter prompter;
    DataModule dm(platform, dir.path());
    EXPECT_FALSE(dm.connectFromSettings(prompter));
    EXPECT_FALSE(dm.connected());
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0], connectionFailed);
    EXPECT_TRUE(prompter.messages()[1].contains(QStringLiteral("otchet.ini")));
    // A query on the unconnected module returns an empty list instead of failing.
    EXPECT_TRUE(dm.comboItems(QStringLiteral("select 1 from rdb$database"), QStringLiteral("x")).isEmpty());
}

TEST(DataModule, UnreachableDatabaseReportsBothMessagesAndKeepsSettings)
{
    testsupport::TempDir dir;
    // BasePath is relative and uses a backslash. databaseName shows it joined to the program
    // folder with forward slashes.
    testsupport::writeFile(dir.filePath("otchet.ini"),
                           codec::toCp1251(QStringLiteral("[Settings]\r\nTemplatePath=Templ\r\n"
                                                          "[База]\r\nBasePath=nowhere\\none.fdb\r\n")));
    common::FixedPlatform platform;
    ui::ScriptedPrompter prompter;
    DataModule dm(platform, dir.path());
    EXPECT_FALSE(dm.connectFromSettings(prompter));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0], connectionFailed);
    EXPECT_FALSE(prompter.messages()[1].isEmpty());
    // The settings read before the failed connect are kept: TemplatePath Templ becomes
    // <program>/Templ, and the rules workbook sits directly in the program folder.
    EXPECT_EQ(dm.templatesDir(), dir.path() + QStringLiteral("/Templ"));
    EXPECT_EQ(dm.rules47Path(), dir.path() + QStringLiteral("/47 условия.xls"));
    EXPECT_EQ(dm.databaseName(), dir.path() + QStringLiteral("/nowhere/none.fdb"));
}

TEST(DataModule, BirthDeathConnectionDialogChecksAndNames)
{
    testsupport::TempDir dir;
    // The fields are mode, host, protocol number and path. A local choice is checked only for the
    // file's existence, and its name is the path unchanged.
    BirthDeathChoice local{BirthDeathChoice::Mode::Local, {}, 0, dir.filePath("none.fdb")};
    EXPECT_EQ(DataModule::checkBirthDeathChoice(local), QStringLiteral("Файл не найден!"));
    local.path = testsupport::writeFile(dir.filePath("bd.fdb"), "x");
    EXPECT_FALSE(DataModule::checkBirthDeathChoice(local).has_value());
    EXPECT_EQ(DataModule::birthDeathDatabaseName(local), local.path);

    // A network choice with an empty path fails the required-field check; the file is not looked
    // for.
    BirthDeathChoice net{BirthDeathChoice::Mode::Network, QStringLiteral("srv"), 0, QString()};
    EXPECT_EQ(DataModule::checkBirthDeathChoice(net), QStringLiteral("Не заполнено обязательное поле."));
    net.path = QStringLiteral("/db/bd.fdb");
    EXPECT_FALSE(DataModule::checkBirthDeathChoice(net).has_value());
    // Protocol 0 joins host and path with a colon, 1 gives \\host\path, and 2 joins them with @.
    EXPECT_EQ(DataModule::birthDeathDatabaseName(net), QStringLiteral("srv:/db/bd.fdb"));
    net.protocol = 1;
    EXPECT_EQ(DataModule::birthDeathDatabaseName(net), QStringLiteral("\\\\srv\\/db/bd.fdb"));
    net.protocol = 2;
    EXPECT_EQ(DataModule::birthDeathDatabaseName(net), QStringLiteral("srv@/db/bd.fdb"));
}

TEST(DataModule, BirthDeathWithoutOtchetIniOrFileIsRefused)
{
    testsupport::TempDir dir;
    common::FixedPlatform platform;
    ui::ScriptedPrompter prompter;
    DataModule dm(platform, dir.path());
    // The dialog callback returns nullopt, which is how a cancelled dialog appears.
    EXPECT_FALSE(dm.connectBirthDeath(prompter, [] { return std::nullopt; }));
    EXPECT_EQ(prompter.messages(),
              QStringList{QStringLiteral("Не найден файл пути к базе данных \"otchet.ini\"")});

    // A stored FileName that does not exist is refused with its name in the message, and the
    // dialog is not asked.
    testsupport::writeFile(dir.filePath("otchet.ini"), "[BirthDeath]\r\nFileName=/no/such.fdb\r\n");
    prompter.clear();
    EXPECT_FALSE(dm.connectBirthDeath(prompter, [] { return std::nullopt; }));
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("База данных /no/such.fdb не найдена.")});

    // No name stored: the dialog is asked; cancelling it ends the program.
    testsupport::writeFile(dir.filePath("otchet.ini"), "[BirthDeath]\r\n");
    // endProgram is set only through the optional third argument, when no name is stored and the
    // dialog is cancelled.
    bool endProgram = false;
    EXPECT_FALSE(dm.connectBirthDeath(
        prompter, [] { return std::nullopt; }, &endProgram));
    EXPECT_TRUE(endProgram);
}

} // namespace

// otchet.ini's user name: an empty User sends none to a server; a local file (the embedded engine)
// keeps SYSDBA, whose objects the database holds.
TEST(DataModule, EmptyUserSendsNoUserNameToAServer)
{
    struct Case
    {
        QString user;
        QString database;
        QString expected;
    };
    const Case cases[] = {
        {"", "server:/data/data.fdb", ""},
        {"", "192.168.0.5:/data/data.fdb", ""},
        {"", "/home/office/data/data.fdb", "SYSDBA"},
        {"", "..\\data\\data.fdb", "SYSDBA"},
        {"IVANOV", "server:/data/data.fdb", "IVANOV"},
        {"IVANOV", "/home/office/data/data.fdb", "IVANOV"},
    };
    // A name with a host and colon before the path is treated as a server; a Unix path or a
    // relative Windows path is a local file. An explicit user wins in both cases.
    for (const Case& c : cases) {
        common::OtchetSettings settings;
        settings.user = c.user;
        settings.password = "secret";
        EXPECT_EQ(DataModule::connectOptions(settings, c.database).user, c.expected)
            << c.database.toStdString();
        // The password is passed on unchanged whatever the user and database.
        EXPECT_EQ(DataModule::connectOptions(settings, c.database).password, "secret");
    }
}
