// Table locks shared with another program: a record or header lock held by another process or by
// another handle keeps the table lock from being taken, a lock of the data bytes does not, and
// while the table lock is held other processes cannot lock any record.
#include "dbase/DbfLock.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using dbase::DbfTableLock;

namespace {

QString writeTable(const testsupport::TempDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("medctat.dbf"));
    dbase::DbfWriter w(path, {dbase::DbfField::character(QStringLiteral("A1"), 2),
                              dbase::DbfField::numeric(QStringLiteral("A81"), 10, 2)});
    for (int i = 0; i < 3; ++i) {
        w.setText("A1", QStringLiteral("25"));
        w.setNumber("A81", i * 1.5);
        w.appendRecord();
    }
    w.close();
    return path;
}

// A lock of one byte held by a child process (an ordinary process-owned fcntl lock) until the
// object goes.
class OtherProcessLock
{
public:
    OtherProcessLock(const QString& path, qint64 byte, short type)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDWR);
            struct flock l = {};
            l.l_type = type;
            l.l_whence = SEEK_SET;
            l.l_start = byte;
            l.l_len = 1;
            const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &l) == 0) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char ok = 'n';
        m_locked = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
        m_release = release[1];
    }
    ~OtherProcessLock()
    {
        if (m_release >= 0)
            ::close(m_release); // the child's read returns and it exits
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    bool locked() const { return m_locked; }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_locked = false;
};

// Whether another process could lock byte for writing right now.
bool otherProcessCouldLock(const QString& path, qint64 byte)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        struct flock l = {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = byte;
        l.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &l) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(DbfTableLock, AnotherHoldersLockInTheTableKeepsItOut)
{
    testsupport::TempDir dir;
    const QString path = writeTable(dir);
    struct Case
    {
        const char* what;
        qint64 byte;
        short type;
        bool refused;
    };
    const Case cases[] = {
        {"record 1 locked by another process", DbfTableLock::recordByte(1), F_WRLCK, true},
        {"the header locked by another process", DbfTableLock::recordByte(0), F_WRLCK, true},
        {"a record read-locked by another process", DbfTableLock::recordByte(3), F_RDLCK, true},
        {"a data byte locked by another process", 40, F_WRLCK, false},
    };
    for (const Case& c : cases) {
        OtherProcessLock other(path, c.byte, c.type);
        ASSERT_TRUE(other.locked()) << c.what;
        try {
            DbfTableLock lock(path, 0);
            EXPECT_FALSE(c.refused) << c.what;
        } catch (const dbase::Error& e) {
            EXPECT_TRUE(c.refused) << c.what;
            EXPECT_TRUE(e.message().contains(QStringLiteral("занята другой программой"))) << c.what;
            EXPECT_TRUE(e.message().contains(QStringLiteral("medctat.dbf"))) << c.what;
        }
    }

    // Another handle of this very process counts as another holder too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = DbfTableLock::recordByte(2);
    l.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &l), 0);
    EXPECT_THROW(DbfTableLock(path, 100), dbase::Error);
    ::close(fd);
    EXPECT_NO_THROW(DbfTableLock(path, 0));
}

TEST(DbfTableLock, WhileHeldNoRecordOrHeaderCanBeLockedAndReadingAgainKeepsIt)
{
    testsupport::TempDir dir;
    const QString path = writeTable(dir);
    {
        const DbfTableLock lock(path);
        // Reading the table opens and closes handles of its own; the lock stays.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        f.readAll();
        f.close();
        EXPECT_FALSE(otherProcessCouldLock(path, DbfTableLock::recordByte(0)));
        EXPECT_FALSE(otherProcessCouldLock(path, DbfTableLock::recordByte(1)));
        EXPECT_FALSE(otherProcessCouldLock(path, DbfTableLock::recordByte(100000)));
        EXPECT_TRUE(otherProcessCouldLock(path, 40)); // the data stays readable and lockable
    }
    EXPECT_TRUE(otherProcessCouldLock(path, DbfTableLock::recordByte(1)));
}

TEST(DbfTableLock, TheWholeTableRangeCoversEveryPossibleRecord)
{
    // (2^31 - 66 - 2) / 12 = 178956965 records of 11 bytes after a header of 66.
    EXPECT_EQ(DbfTableLock::tableStart(66, 11), 0x7FFFFFFELL - 178956965);
    EXPECT_THROW(DbfTableLock(QStringLiteral("/nonexistent/medctat.dbf")), dbase::Error);
}
