#include "db/EngineFileMark.h"

#include "db/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace db {
namespace {

// Offsets far beyond any database file; a folder's block is wide enough for every process id.
constexpr off_t kMarkBase = off_t(1) << 60;
constexpr off_t kBlockWidth = off_t(1) << 22;
constexpr quint32 kBlocks = 1u << 20;

off_t blockStart(quint32 block)
{
    return kMarkBase + off_t(block) * kBlockWidth;
}

// Open-file-description locks: they belong to the descriptor, so the connections of one process
// share the descriptor's mark, and they never mix with the engine's own locks on the file.
bool lockRange(int fd, short type, off_t start, off_t length, struct flock* found)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    if (found) {
        if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
            return false;
        *found = lock;
        return true;
    }
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A write lock of another folder's block in [start, start + length)?
bool otherFolderHolds(int fd, off_t start, off_t length)
{
    if (length <= 0)
        return false;
    struct flock found
    {
    };
    // Asking for a read lock finds only write locks: the marks, not the engines' shared locks.
    if (!lockRange(fd, F_RDLCK, start, length, &found))
        return false;
    return found.l_type != F_UNLCK;
}

std::mutex g_mutex;
QHash<QString, std::weak_ptr<EngineFileMark>> g_marks;

} // namespace

quint32 EngineFileMark::folderBlock(const QString& lockFolder)
{
    // FNV-1a: the same number in every process, unlike qHash.
    quint32 hash = 2166136261u;
    for (const char c : QDir::cleanPath(lockFolder).toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash % kBlocks;
}

QString EngineFileMark::inUseByAnotherUserMessage(const QString& path)
{
    return QStringLiteral("База данных \"%1\" открыта программой другого пользователя этого компьютера. "
                          "Несколько пользователей работают с одной базой через сервер Firebird: "
                          "укажите в otchet.ini BasePath=сервер:путь к базе.")
        .arg(QDir::toNativeSeparators(path));
}

std::shared_ptr<EngineFileMark> EngineFileMark::acquire(const QString& path, const QString& lockFolder)
{
    const QString key = QFileInfo(path).canonicalFilePath();
    if (key.isEmpty())
        return nullptr;
    std::lock_guard<std::mutex> guard(g_mutex);
    if (auto existing = g_marks.value(key).lock())
        return existing;

    const int fd = ::open(QFile::encodeName(key).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto mark = std::make_shared<EngineFileMark>(fd);
    const quint32 block = folderBlock(lockFolder);
    const off_t own = blockStart(block) + off_t(::getpid() % kBlockWidth);
    // Mark first, then look: of two processes starting together at least one sees the other.
    if (!lockRange(fd, F_WRLCK, own, 1, nullptr))
        return nullptr; // no byte locks on this file system: nothing to coordinate with
    const off_t end = blockStart(kBlocks);
    if (otherFolderHolds(fd, kMarkBase, blockStart(block) - kMarkBase) ||
        otherFolderHolds(fd, blockStart(block) + kBlockWidth, end - blockStart(block) - kBlockWidth))
        throw Error(inUseByAnotherUserMessage(path));
    g_marks.insert(key, mark);
    return mark;
}

EngineFileMark::~EngineFileMark()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace db
