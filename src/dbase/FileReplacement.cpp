#include "dbase/FileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

namespace {

struct Pending
{
    QString path;
    QString temp;  // the new content, until it is moved into place
    QString aside; // a second name of the old file, while the replacement is under way
    bool replaced = false;
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The new content written completely beside the target.
QString writeBeside(const FileContent& file)
{
    const QFileInfo target(file.path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(false);
    if (!temp.open())
        throw ReplaceError(
            QStringLiteral("Не удалось записать файл %1: %2").arg(displayPath(file.path), temp.errorString()),
            {});
    const bool written =
        temp.write(file.content) == file.content.size() && temp.flush() && ::fsync(temp.handle()) == 0;
    const QString reason = temp.errorString();
    temp.close();
    if (!written) {
        temp.remove();
        throw ReplaceError(
            QStringLiteral("Не удалось записать файл %1: %2").arg(displayPath(file.path), reason), {});
    }
    return temp.fileName();
}

// A second name for the existing target; false when it cannot be made.
bool keepAside(Pending& p)
{
    for (int n = 1; n < 1000; ++n) {
        const QString aside = p.path + QStringLiteral(".old%1").arg(n);
        if (::link(native(p.path).constData(), native(aside).constData()) == 0) {
            p.aside = aside;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Puts one target in place; the reason when it cannot be.
QString replace(Pending& p)
{
    struct stat st;
    const QByteArray temp = native(p.temp);
    if (::lstat(native(p.path).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("%1 не файл, заменить его нельзя").arg(displayPath(p.path));
        // The new file is open to whoever could use the old one (the temporary file is private).
        ::chmod(temp.constData(), st.st_mode & 07777);
        // Only root can give a file away; otherwise the new file stays the writer's.
        [[maybe_unused]] const int owned = ::chown(temp.constData(), st.st_uid, st.st_gid);
        if (!keepAside(p))
            return QStringLiteral("Не удалось заменить файл %1: %2").arg(displayPath(p.path), systemReason());
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.constData(), 0666 & ~mask);
    }
    if (std::rename(temp.constData(), native(p.path).constData()) != 0)
        return QStringLiteral("Не удалось заменить файл %1: %2").arg(displayPath(p.path), systemReason());
    p.temp.clear();
    p.replaced = true;
    return {};
}

// The targets already replaced get their old files back (a target that did not exist is removed
// again); the targets that could not be restored are returned.
QStringList rollBack(QList<Pending>& pending)
{
    QStringList left;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        Pending& p = *it;
        if (p.replaced) {
            const bool restored =
                p.aside.isEmpty() ? ::unlink(native(p.path).constData()) == 0
                                  : std::rename(native(p.aside).constData(), native(p.path).constData()) == 0;
            if (!restored)
                left << p.path;
        } else if (!p.aside.isEmpty()) {
            ::unlink(native(p.aside).constData());
        }
        if (!p.temp.isEmpty())
            QFile::remove(p.temp);
    }
    return left;
}

} // namespace

void replaceFilesTogether(const QList<FileContent>& files)
{
    QList<Pending> pending;
    try {
        for (const FileContent& f : files)
            pending.append({f.path, writeBeside(f), {}, false});
    } catch (const ReplaceError&) {
        for (const Pending& p : pending)
            QFile::remove(p.temp);
        throw;
    }
    for (Pending& p : pending) {
        if (const QString why = replace(p); !why.isEmpty())
            throw ReplaceError(why, rollBack(pending));
    }
    for (const Pending& p : pending)
        if (!p.aside.isEmpty())
            ::unlink(native(p.aside).constData());
}

} // namespace dbase
