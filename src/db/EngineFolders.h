// Where the embedded engine of this process keeps its lock files and temporary files. The
// engine's default, /tmp/firebird, belongs to the server's group on Debian, so an ordinary user
// gets a folder of their own; every program of that user makes the same choice, so that granel,
// modreport and granelctl of one user still share a database file through one lock table.
#pragma once

#include <QString>

namespace db {

struct EngineFolderInputs
{
    QString lockFromEnvironment; // FIREBIRD_LOCK when set (even empty)
    bool lockSetInEnvironment = false;
    bool sharedFolderUsable = false; // /tmp/firebird exists and this user may use it
    QString runtimeDir;              // XDG_RUNTIME_DIR
    QString cacheDir;                // the user's cache folder (~/.cache)
    QString tempDir;
    unsigned uid = 0;
};

// The engine's shared lock folder on Debian.
QString sharedEngineLockFolder();

// The lock folder chosen for these inputs: empty means the engine's default (the shared folder).
// The candidates are tried in the order runtime folder, cache folder, temporary folder; a
// candidate that cannot be created as a folder of this user's is skipped.
QString chooseEngineLockFolder(const EngineFolderInputs& inputs);

// The inputs of this process (environment, the shared folder's access, the user's folders).
EngineFolderInputs currentEngineFolderInputs();

// Sets FIREBIRD_LOCK and FIREBIRD_TMP for the engine of this process before it first starts,
// unless the environment already names them. Returns the lock folder in use (the shared folder
// when the engine's default is kept). Throws db::Error when no usable folder can be made.
QString prepareEngineFolders();

// The lock folder the engine of this process uses (after prepareEngineFolders).
QString engineLockFolderInUse();

} // namespace db
