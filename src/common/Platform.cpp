#include "common/Platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace common {

QString upperLatin(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QString SystemPlatform::userName() const
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString SystemPlatform::computerName() const
{
    return QSysInfo::machineHostName();
}

quint32 SystemPlatform::machineSerial() const
{
    // The root file system's id plays the part of the system drive's volume serial number; the
    // machine id is the fallback where the file system reports none.
    struct statvfs info
    {
    };
    if (statvfs("/", &info) == 0 && info.f_fsid != 0)
        return static_cast<quint32>(info.f_fsid ^ (static_cast<quint64>(info.f_fsid) >> 32));
    QFile id(QStringLiteral("/etc/machine-id"));
    if (id.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const quint32 value = id.read(8).toUInt(&ok, 16);
        if (ok)
            return value;
    }
    return 0;
}

QString SystemPlatform::tempDir() const
{
    return QDir::tempPath();
}

QString SystemPlatform::programDir() const
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

namespace {

// Whether the desktop names a program for the file's type. Opening a file nothing handles still
// "succeeds" (the opener starts and fails on its own), so ask first; true where it cannot be asked.
bool desktopHandles(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!QFileInfo(path).isFile())
        return true;
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!query.waitForStarted(2000))
        return true;
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

} // namespace

bool SystemPlatform::openWithDesktop(const QString& path)
{
    if (!path.contains(QStringLiteral("://")) && !desktopHandles(path))
        return false;
    const QUrl url = path.contains(QStringLiteral("://")) ? QUrl(path) : QUrl::fromLocalFile(path);
    return QDesktopServices::openUrl(url);
}

bool SystemPlatform::startProgram(const QString& path, const QStringList& arguments)
{
    return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
}

bool FixedPlatform::openWithDesktop(const QString& path)
{
    opened << path;
    return canOpen;
}

bool FixedPlatform::startProgram(const QString& path, const QStringList& arguments)
{
    started << (arguments.isEmpty() ? path : path + u' ' + arguments.join(u' '));
    return canOpen;
}

} // namespace common
