/*
 * Decides where the program's settings and work files live from a snapshot of the process's
 * surroundings. FolderEnvironment::ofThisProcess gathers the facts: whether the program folder is
 * writable, whether the marker file or otchet.ini sits beside it, the home folder and the XDG
 * variables. ProgramFolders::choose turns those facts into a ProgramFolders, and the XDG helpers
 * derive the user's base folders. Because gathering is kept apart from choosing, choose can also
 * be fed a FolderEnvironment built by hand.
 */
#include "common/ProgramFolders.h"

#include "common/OtchetSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace common {
namespace {

const QString otchetName = QString::fromLatin1(OtchetSettings::fileName);

// Example: a relative "config" with home "/home/a" and fallback ".config" gives "/home/a/.config",
// while "/srv/cfg/" gives "/srv/cfg".
QString baseFolder(const QString& variable, const QString& home, const QString& fallback)
{
    // A relative value is invalid by the XDG rules and ignored.
    if (!variable.isEmpty() && QDir::isAbsolutePath(variable))
        return QDir::cleanPath(variable);
    return QDir::cleanPath(home + u'/' + fallback);
}

} // namespace

FolderEnvironment FolderEnvironment::ofThisProcess(const QString& programDir)
{
    FolderEnvironment e;
    e.programDir = programDir;
    e.programDirWritable = QFileInfo(programDir).isWritable();
    e.installedMarker = QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("installed")));
    e.otchetIniBeside = QFileInfo::exists(QDir(programDir).filePath(otchetName));
    e.home = QDir::homePath();
    e.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    e.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    e.xdgStateHome = qEnvironmentVariable("XDG_STATE_HOME");
    return e;
}

QString userConfigHome(const FolderEnvironment& e)
{
    return baseFolder(e.xdgConfigHome, e.home, QStringLiteral(".config"));
}

QString userDataHome(const FolderEnvironment& e)
{
    return baseFolder(e.xdgDataHome, e.home, QStringLiteral(".local/share"));
}

QString userStateHome(const FolderEnvironment& e)
{
    return baseFolder(e.xdgStateHome, e.home, QStringLiteral(".local/state"));
}

QString ProgramFolders::otchetIni() const
{
    return QDir(settings).filePath(otchetName);
}

QString ProgramFolders::nastrIni() const
{
    return QDir(settings).filePath(QStringLiteral("nastr.ini"));
}

QString ProgramFolders::defaults() const
{
    return QDir(program).filePath(QStringLiteral("defaults"));
}

// The aggregate order is program, settings, work, userFolders, so all three folders are the
// program folder and userFolders is false.
ProgramFolders ProgramFolders::beside(const QString& programDir)
{
    return {programDir, programDir, programDir, false};
}

ProgramFolders ProgramFolders::choose(const FolderEnvironment& e)
{
    // An otchet.ini beside the program keeps the portable layout even in an unwritable or marked
    // folder. Otherwise the folder must be writable and unmarked; for example, a writable folder
    // with the "installed" file gets the user folders.
    if (e.otchetIniBeside || (e.programDirWritable && !e.installedMarker))
        return beside(e.programDir);
    ProgramFolders f;
    f.program = e.programDir;
    f.settings = QDir(userConfigHome(e)).filePath(QLatin1String(userFolderName));
    f.work = QDir(userDataHome(e)).filePath(QLatin1String(userFolderName));
    f.userFolders = true;
    return f;
}

ProgramFolders ProgramFolders::ofThisProgram()
{
    // applicationDirPath needs an application object, so without one the current directory is
    // used.
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return choose(FolderEnvironment::ofThisProcess(dir));
}

} // namespace common
