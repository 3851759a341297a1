/*
 * Picks and creates the embedded engine's lock folder for the current user.
 * currentEngineFolderInputs gathers the environment and file-system facts. chooseEngineLockFolder
 * decides from those inputs alone, so it can be tried with made-up inputs. prepareEngineFolders
 * applies the choice once per process through FIREBIRD_LOCK and FIREBIRD_TMP and records it for
 * engineLockFolderInUse.
 */
#include "db/EngineFolders.h"

#include "db/Error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// A folder of this user's alone: created when missing, owned by this user and writable by nobody
// else (another user's files in it could feed the engine a forged lock table).
bool makeOwnFolder(const QString& path, unsigned uid)
{
    // mkpath also succeeds when the folder already exists, so an existing folder is checked below
    // like a new one.
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    // An existing path that is not a folder, or is owned by another user, is refused rather than
    // reused.
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
        return false;
    // Group or other permission bits are cut back to 0700; a folder whose mode cannot be changed
    // is refused.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return ::access(native.constData(), R_OK | W_OK | X_OK) == 0;
}

QString g_lockFolderInUse;

} // namespace

QString sharedEngineLockFolder()
{
    return QStringLiteral("/tmp/firebird");
}

QString chooseEngineLockFolder(const EngineFolderInputs& inputs)
{
    // A FIREBIRD_LOCK set to empty text returns empty, which prepareEngineFolders treats as the
    // engine's default shared folder.
    if (inputs.lockSetInEnvironment)
        return inputs.lockFromEnvironment;
    if (inputs.sharedFolderUsable)
        return {};
    // The temporary candidate carries the uid, so for uid 1000 with tempDir "/tmp" it is
    // "/tmp/granel-firebird-1000" and users do not collide.
    const QString candidates[] = {
        inputs.runtimeDir.isEmpty() ? QString() : inputs.runtimeDir + QStringLiteral("/granel/firebird"),
        inputs.cacheDir.isEmpty() ? QString() : inputs.cacheDir + QStringLiteral("/granel/firebird"),
        inputs.tempDir.isEmpty() ? QString()
                                 : inputs.tempDir + QStringLiteral("/granel-firebird-%1").arg(inputs.uid),
    };
    for (const QString& candidate : candidates)
        if (makeOwnFolder(candidate, inputs.uid))
            return QDir::cleanPath(candidate);
    // Reached only when every candidate was empty or refused; the message lists the three base
    // folders.
    throw Error(
        QStringLiteral("Не удалось создать папку блокировок встроенного сервера Firebird "
                       "(проверьте права на папки %1)")
            .arg(QStringList{inputs.runtimeDir, inputs.cacheDir, inputs.tempDir}.join(QStringLiteral(", "))));
}

EngineFolderInputs currentEngineFolderInputs()
{
    EngineFolderInputs inputs;
    inputs.lockSetInEnvironment = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
    inputs.lockFromEnvironment = qEnvironmentVariable("FIREBIRD_LOCK");
    const QByteArray shared = QFile::encodeName(sharedEngineLockFolder());
    inputs.sharedFolderUsable = ::access(shared.constData(), R_OK | W_OK | X_OK) == 0;
    inputs.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The generic cache location needs no application object; "~/.cache" without one.
    inputs.cacheDir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    inputs.tempDir = QDir::tempPath();
    inputs.uid = ::getuid();
    return inputs;
}

QString prepareEngineFolders()
{
    static std::once_flag once;
    // Runs once per process; when the lambda throws, call_once lets a later call try again.
    std::call_once(once, [] {
        const QString folder = chooseEngineLockFolder(currentEngineFolderInputs());
        if (folder.isEmpty()) {
            g_lockFolderInUse = sharedEngineLockFolder();
            return;
        }
        g_lockFolderInUse = folder;
        // A variable already in the environment is left as it is; only the folder recorded above
        // comes from the choice.
        if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
        if (!qEnvironmentVariableIsSet("FIREBIRD_TMP")) {
            const QString temp = folder + QStringLiteral("/tmp");
            QDir().mkpath(temp);
            qputenv("FIREBIRD_TMP", QFile::encodeName(temp));
        }
    });
    return g_lockFolderInUse;
}

QString engineLockFolderInUse()
{
    // Before prepareEngineFolders has run, or when the default is kept, this is the shared folder.
    return g_lockFolderInUse.isEmpty() ? sharedEngineLockFolder() : g_lockFolderInUse;
}

} // namespace db
