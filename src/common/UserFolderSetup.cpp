/*
 * Runs granelctl user-files from the program folder, waits for it to finish and turns any failure
 * into a message naming both user folders.
 */
#include "common/UserFolderSetup.h"

#include <QDir>
#include <QProcess>

namespace common {

QString prepareUserFolders(const ProgramFolders& folders)
{
    // A portable layout has nothing to prepare, and the empty string means success.
    if (!folders.userFolders)
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QDir(folders.program).filePath(QStringLiteral("granelctl")),
                  {QStringLiteral("user-files")});
    // Building the demo database takes some seconds; it runs once, on the first start.
    if (process.waitForStarted() && process.waitForFinished(-1) &&
        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    // With merged channels the output holds both stdout and stderr. When it is empty, for example
    // because granelctl could not start, QProcess's error text is shown instead.
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return QStringLiteral("Не удалось подготовить папки пользователя %1 и %2:\n%3")
        .arg(folders.settings, folders.work, output.isEmpty() ? process.errorString() : output);
}

} // namespace common
