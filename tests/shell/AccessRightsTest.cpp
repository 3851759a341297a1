/*
 * Checks two parts of the shell. The first is the table that turns an access group number into a
 * caption suffix and seven permission flags. The second is saving workstation settings: nastr.ini
 * is rewritten whole, while otchet.ini has only its database path and template folder changed and
 * keeps every other key. Reading nastr.ini back shows that an empty forms folder falls back to the
 * program folder passed in.
 */
#include "shell/AccessRights.h"
#include "shell/WorkstationSettings.h"

#include "common/IniFile.h"
#include "common/NastrIni.h"
#include "common/TextCodec.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

TEST(AccessRights, EachGroupSwitchesItsControls)
{
    // Each row gives the expected caption suffix, then flags in this order: save, delete table,
    // load from disk, recalculate consolidations, annual update, approve forms and users tab.
    struct Case { int group; const char* suffix; bool save, del, load, swod, update, approve, users; };
    // Groups -1 and 7 lie outside 1 to 4, and both give an empty suffix with every flag on.
    const Case cases[] = {
        {1, "Только чтение", false, false, false, false, false, true, false},
        {2, "Внесения изменения", true, true, true, true, true, false, false},
        {3, "Полный доступ", true, true, true, true, true, true, true},
        {4, "Прием 62-ой формы", false, false, true, false, false, true, false},
        {-1, "", true, true, true, true, true, true, true},
        {7, "", true, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        const AccessRights r = accessRightsFor(c.group);
        // Each failure is tagged with the group number, so the failing row can be identified.
        EXPECT_EQ(r.captionSuffix, QString::fromUtf8(c.suffix)) << c.group;
        EXPECT_EQ(r.save, c.save) << c.group;
        EXPECT_EQ(r.deleteTable, c.del) << c.group;
        EXPECT_EQ(r.loadFromDisk, c.load) << c.group;
        EXPECT_EQ(r.recalculateConsolidations, c.swod) << c.group;
        EXPECT_EQ(r.annualUpdate, c.update) << c.group;
        EXPECT_EQ(r.approveForms, c.approve) << c.group;
        EXPECT_EQ(r.usersTab, c.users) << c.group;
    }
}

TEST(WorkstationSettings, SavesNastrWholeAndOnlyTwoKeysOfOtchet)
{
    testsupport::TempDir dir;
    // otchet.ini is written in CP1251 with CRLF line ends. Its Settings key has nothing to do with
    // the save and must survive it.
    const QString otchet = testsupport::writeFile(
        dir.filePath("otchet.ini"),
        codec::toCp1251(QStringLiteral("[База]\r\nBasePath=old.fdb\r\nUser=SYSDBA\r\n[Settings]\r\nMedstatDir=/m\r\n")));
    const QString nastr = dir.filePath("nastr.ini");
    // The values go, in order, to the control sheets folder, the forms folder (left empty here),
    // the template folder (Шаблоны/Dir) and BasePath. The spaces around " /k " are trimmed, giving
    // /k in nastr.ini.
    ASSERT_TRUE(saveWorkstationSettings({QStringLiteral(" /k "), QString(), QStringLiteral("/t"),
                                         QStringLiteral("srv:/new.fdb")},
                                        nastr, otchet));
    const common::IniFile ini(otchet);
    EXPECT_EQ(ini.value(QStringLiteral("База"), QStringLiteral("BasePath")), QStringLiteral("srv:/new.fdb"));
    EXPECT_EQ(ini.value(QStringLiteral("База"), QStringLiteral("User")), QStringLiteral("SYSDBA"));
    EXPECT_EQ(ini.value(QStringLiteral("Шаблоны"), QStringLiteral("Dir")), QStringLiteral("/t"));
    EXPECT_EQ(ini.value(QStringLiteral("Settings"), QStringLiteral("MedstatDir")), QStringLiteral("/m"));
    // An empty forms folder is written as an empty line; the next start uses the program folder.
    EXPECT_EQ(codec::fromCp1251(testsupport::readFile(nastr)),
              QStringLiteral("[Ведомости контроля]\r\n/k\r\n[Формы]\r\n\r\n"));
    // Read with /prog as the program folder, the empty forms line yields /prog.
    EXPECT_EQ(common::NastrIni::read(nastr, QStringLiteral("/prog")).formsDir, QStringLiteral("/prog"));
    // When the target's folder does not exist, the save returns false and no folders are created.
    EXPECT_FALSE(saveWorkstationSettings({}, dir.filePath("missing/dir/nastr.ini"), otchet));
}

} // namespace
