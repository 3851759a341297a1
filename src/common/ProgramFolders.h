// Where a program reads its settings and keeps the office's files.
//
// A copy that can write into its own folder, or that has an otchet.ini beside it, is used as it
// always was: otchet.ini, nastr.ini, the demo database and the work folders (In, Out, templates)
// sit beside the programs, and relative paths of otchet.ini start there (a portable copy). An
// installed copy (a folder the user cannot write, or one the package marked with the file
// "installed") keeps them in the user's own folders: otchet.ini and nastr.ini in ~/.config/granel,
// the database and the work folders in ~/.local/share/granel (XDG_CONFIG_HOME and XDG_DATA_HOME
// when set), first filled from the shipped defaults.
#pragma once

#include <QString>

namespace common {

// What the choice depends on; ofThisProcess reads it from the file system and the environment.
struct FolderEnvironment
{
    QString programDir;
    bool programDirWritable = false;
    bool installedMarker = false; // the package's file "installed" beside the programs
    bool otchetIniBeside = false;
    QString home;
    QString xdgConfigHome;
    QString xdgDataHome;
    QString xdgStateHome;

    static FolderEnvironment ofThisProcess(const QString& programDir);
};

struct ProgramFolders
{
    QString program;  // the executables, user guide, engine folder, report templates, shipped defaults
    QString settings; // otchet.ini, nastr.ini and the per-user exchange.ini
    QString work;     // folder that relative paths of otchet.ini start from; the demo database
    bool userFolders = false; // settings and work are the user's own folders

    QString otchetIni() const;
    QString nastrIni() const;
    // The folder of the shipped defaults (otchet.ini, nastr.ini, demo templates) of an installed copy.
    QString defaults() const;

    // Everything beside the program (tests, a portable copy).
    static ProgramFolders beside(const QString& programDir);
    static ProgramFolders choose(const FolderEnvironment& environment);
    // The folders of the running program (its executable's folder).
    static ProgramFolders ofThisProgram();
};

// The user's base folders by the XDG rules: the variable when it holds an absolute path, else the
// default under the home folder (.config, .local/share, .local/state).
QString userConfigHome(const FolderEnvironment& environment);
QString userDataHome(const FolderEnvironment& environment);
QString userStateHome(const FolderEnvironment& environment);

// The programs' folder under each base: "granel".
inline constexpr const char* userFolderName = "granel";

} // namespace common
