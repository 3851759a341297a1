#include "dbase/DbfLock.h"

#include "dbase/Error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dbase {

namespace {

// Header and record length from the table's first 12 bytes; 0 when they cannot be read.
std::pair<int, int> lengthsOf(int fd)
{
    unsigned char h[12];
    if (::pread(fd, h, sizeof h, 0) != ssize_t(sizeof h))
        return {0, 0};
    return {h[8] | (h[9] << 8), h[10] | (h[11] << 8)};
}

} // namespace

qint64 DbfTableLock::tableStart(int headerLength, int recordLength)
{
    const qint64 records = (0x80000000LL - headerLength - 2) / (qint64(recordLength) + 1);
    return recordByte(records);
}

DbfTableLock::DbfTableLock(const QString& path, int waitMs)
{
    const QByteArray name = QFile::encodeName(path);
    m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        throw Error(QStringLiteral("Не удалось открыть файл \"%1\" для записи: %2")
                        .arg(displayPath(path), QString::fromLocal8Bit(std::strerror(errno))));
    const auto [headerLength, recordLength] = lengthsOf(m_fd);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = tableStart(headerLength, recordLength);
    lock.l_len = recordByte(0) - lock.l_start + 1;
    QElapsedTimer waited;
    waited.start();
    int command = F_OFD_SETLK;
    while (::fcntl(m_fd, command, &lock) != 0) {
        const int error = errno;
        if (command == F_OFD_SETLK && (error == EINVAL || error == ENOLCK || error == EOPNOTSUPP)) {
            // A file system without open-file-description locks (some network mounts): the
            // process's own lock still keeps other programs out, though closing another handle
            // of the file in this process would release it early.
            command = F_SETLK;
            continue;
        }
        if ((error == EAGAIN || error == EACCES) && waited.elapsed() < waitMs) {
            QThread::msleep(50);
            continue;
        }
        ::close(m_fd);
        m_fd = -1;
        if (error == EAGAIN || error == EACCES)
            throw Error(QStringLiteral("Таблица \"%1\" занята другой программой (заблокирована запись или "
                                       "вся таблица)")
                            .arg(displayPath(path)));
        throw Error(QStringLiteral("Не удалось заблокировать таблицу \"%1\": %2")
                        .arg(displayPath(path), QString::fromLocal8Bit(std::strerror(error))));
    }
}

DbfTableLock::~DbfTableLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

} // namespace dbase
