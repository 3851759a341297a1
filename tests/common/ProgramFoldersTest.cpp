// Where the programs keep their settings and files: beside a portable copy, or in the user's own
// folders for an installed one, by the XDG variables.
#include "common/ProgramFolders.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

using common::FolderEnvironment;
using common::ProgramFolders;

// Each case sets how the program folder looks and the XDG variables, then expects where settings
// and work files go. An otchet.ini beside the program keeps everything beside it in all three
// cases that have one. Otherwise a package marker or a read-only folder sends settings to the
// config home and work to the data home, each with the program's subfolder appended. Absolute XDG
// variables replace the defaults under home, and "/srv/data/" with its trailing slash still gives
// a single separator. Relative ones are ignored, and neither kind moves a portable copy.
TEST(ProgramFolders, PortableCopyOrTheUsersFolders)
{
    const QString program = QStringLiteral("/usr/lib/granel");
    struct Case
    {
        const char* what;
        bool writable;
        bool marker;
        bool otchetBeside;
        QString xdgConfig, xdgData;
        bool userFolders;
        QString settings, work;
    };
    const QString config = QStringLiteral("/home/ivanova/.config/granel");
    const QString data = QStringLiteral("/home/ivanova/.local/share/granel");
    const Case cases[] = {
        {"writable folder: all beside the program", true, false, false, {}, {}, false, program, program},
        {"writable folder with otchet.ini", true, false, true, {}, {}, false, program, program},
        {"read-only folder: the user's folders", false, false, false, {}, {}, true, config, data},
        {"read-only folder with otchet.ini beside: it wins",
         false,
         false,
         true,
         {},
         {},
         false,
         program,
         program},
        {"package's marker, writable (root)", true, true, false, {}, {}, true, config, data},
        {"package's marker with otchet.ini beside", true, true, true, {}, {}, false, program, program},
        {"XDG variables set", false, false, false, "/srv/cfg", "/srv/data/", true, "/srv/cfg/granel",
         "/srv/data/granel"},
        {"relative XDG variables are ignored", false, false, false, "cfg", "data", true, config, data},
        {"XDG variables do not move a portable copy", true, false, false, "/srv/cfg", "/srv/data", false,
         program, program},
    };
    for (const Case& c : cases) {
        FolderEnvironment e;
        e.programDir = program;
        e.programDirWritable = c.writable;
        e.installedMarker = c.marker;
        e.otchetIniBeside = c.otchetBeside;
        e.home = QStringLiteral("/home/ivanova");
        e.xdgConfigHome = c.xdgConfig;
        e.xdgDataHome = c.xdgData;
        const ProgramFolders f = ProgramFolders::choose(e);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.program, program);
        EXPECT_EQ(f.userFolders, c.userFolders);
        EXPECT_EQ(f.settings, c.settings);
        EXPECT_EQ(f.work, c.work);
        // Both ini files sit in the settings folder, however that folder was chosen.
        EXPECT_EQ(f.otchetIni(), c.settings + "/otchet.ini");
        EXPECT_EQ(f.nastrIni(), c.settings + "/nastr.ini");
    }
}

// Without XDG_STATE_HOME the state folder is .local/state under home; a set value is taken
// unchanged.
TEST(ProgramFolders, StateFolderFollowsXdgStateHome)
{
    FolderEnvironment e;
    e.home = QStringLiteral("/home/ivanova");
    EXPECT_EQ(common::userStateHome(e), "/home/ivanova/.local/state");
    e.xdgStateHome = QStringLiteral("/var/tmp/state");
    EXPECT_EQ(common::userStateHome(e), "/var/tmp/state");
}

// The environment is read from the folder itself: the package's marker and an otchet.ini beside.
TEST(ProgramFolders, ReadsTheMarkerAndOtchetIniFromTheFolder)
{
    testsupport::TempDir dir;
    const QString program = dir.filePath("bin");
    // An empty file named installed is enough to be taken as the package's marker.
    testsupport::writeFile(program + "/installed", {});
    EXPECT_TRUE(ProgramFolders::choose(FolderEnvironment::ofThisProcess(program)).userFolders);
    // Adding otchet.ini after the marker brings the folders back beside the program, as in the
    // table's marker-with-otchet.ini case.
    testsupport::writeFile(program + "/otchet.ini", "[База]\r\n");
    const ProgramFolders f = ProgramFolders::choose(FolderEnvironment::ofThisProcess(program));
    EXPECT_FALSE(f.userFolders);
    EXPECT_EQ(f.otchetIni(), program + "/otchet.ini");
}
