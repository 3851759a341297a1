/*
 * Backs the per-test folder, which is kept when GRANEL_KEEP_TEMP is set, and two file helpers that
 * return an empty result when the file cannot be opened.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempDir::TempDir()
{
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("GRANEL_KEEP_TEMP"));
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace testsupport
