// The embedded engine's lock folder for users outside the server's group, and the mark that keeps
// engines of different lock folders off one database file.
#include "db/EngineFolders.h"
#include "db/EngineFileMark.h"
#include "db/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One row of the choice table: the environment's lock setting, whether the shared folder counts as
// usable, which of the user's folders can be made, and what kind of path the chooser must return.
struct FolderCase
{
    const char* name;
    bool lockSet;
    const char* lockValue;
    bool sharedUsable;
    bool runtimeUsable;
    bool cacheUsable;
    // An empty string means the chooser must return an empty path. "=env" means the environment's
    // value comes back unchanged. The other three codes name the root under which the chosen
    // folder must lie.
    const char* expected; // "", "=env", "runtime", "cache", "temp"
};

TEST(EngineFolders, ChoiceFollowsEnvironmentSharedFolderAndTheUsersFolders)
{
    // The rows follow the order of precedence, each one taking away the source above it. Note the
    // second row: a variable that is set but empty still yields an empty result, although the
    // runtime folder is usable.
    const FolderCase cases[] = {
        {"environment wins", true, "/srv/locks", false, true, true, "=env"},
        {"environment empty keeps the default", true, "", false, true, true, ""},
        {"shared folder usable", false, "", true, true, true, ""},
        {"runtime folder first", false, "", false, true, true, "runtime"},
        {"cache without a runtime folder", false, "", false, false, true, "cache"},
        {"temporary folder last", false, "", false, false, false, "temp"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh root, so folders made by an earlier case cannot let a later one
        // pass.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        db::EngineFolderInputs inputs;
        inputs.lockSetInEnvironment = c.lockSet;
        inputs.lockFromEnvironment = QString::fromUtf8(c.lockValue);
        inputs.sharedFolderUsable = c.sharedUsable;
        // An unusable folder: one below a plain file cannot be created.
        QFile blocker(root.filePath(QStringLiteral("file")));
        // The file is made in every case, so the path below it is there whenever a row needs an
        // unusable runtime folder.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        const QString unusable = root.filePath(QStringLiteral("file/below"));
        inputs.runtimeDir = c.runtimeUsable ? root.filePath(QStringLiteral("run")) : unusable;
        // The cache folder is left empty here rather than given the unusable path, so the test
        // covers both ways a folder can be missing.
        inputs.cacheDir = c.cacheUsable ? root.filePath(QStringLiteral("cache")) : QString();
        // The temporary folder is always usable, so the last row still finds a place.
        inputs.tempDir = root.filePath(QStringLiteral("tmp"));
        // The temporary folder's name carries the user id: with uid 1000 the expected path is
        // tmp/granel-firebird-1000.
        inputs.uid = ::getuid();

        const QString chosen = db::chooseEngineLockFolder(inputs);
        const QString expected = QString::fromUtf8(c.expected);
        if (expected == QLatin1String("=env"))
            EXPECT_EQ(chosen, inputs.lockFromEnvironment);
        else if (expected.isEmpty())
            EXPECT_TRUE(chosen.isEmpty()) << chosen.toStdString();
        else if (expected == QLatin1String("runtime"))
            EXPECT_EQ(chosen, root.filePath(QStringLiteral("run/granel/firebird")));
        else if (expected == QLatin1String("cache"))
            EXPECT_EQ(chosen, root.filePath(QStringLiteral("cache/granel/firebird")));
        else
            EXPECT_EQ(chosen, root.filePath(QStringLiteral("tmp/granel-firebird-%1").arg(::getuid())));
        // Only folders the chooser had to create are checked for their mode. The environment's
        // value and an empty result name nothing that was made.
        if (!expected.isEmpty() && expected != QLatin1String("=env")) {
            struct stat info
            {
            };
            ASSERT_EQ(::stat(QFile::encodeName(chosen).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u) << "the lock folder is the user's alone";
        }
    }
}

TEST(EngineFolders, FolderOpenToOthersIsClosedAndOneOfAnotherUserIsSkipped)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString runtime = root.filePath(QStringLiteral("run"));
    const QString folder = runtime + QStringLiteral("/granel/firebird");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The mode is set explicitly because mkpath is subject to the umask, and the case needs a
    // folder that is open to everyone.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);

    db::EngineFolderInputs inputs;
    inputs.runtimeDir = runtime;
    inputs.tempDir = root.filePath(QStringLiteral("tmp"));
    inputs.uid = ::getuid();
    EXPECT_EQ(db::chooseEngineLockFolder(inputs), folder);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Somebody else's folder is never used, even when this user could write into it.
    inputs.uid = ::getuid() + 1;
    // Either a refusal by db::Error or some other folder satisfies the test, as long as the shown
    // folder is not returned; "refused" only marks the throw.
    const QString chosen = [&] {
        try {
            return db::chooseEngineLockFolder(inputs);
        } catch (const db::Error&) {
            return QStringLiteral("refused");
        }
    }();
    EXPECT_NE(chosen, folder);
}

TEST(EngineFolders, NoUsableFolderIsSaid)
{
    db::EngineFolderInputs inputs;
    // Nothing can be created under /proc/self, so both the runtime and the temporary choice fail.
    inputs.runtimeDir = QStringLiteral("/proc/self/no-such-folder");
    inputs.tempDir = QStringLiteral("/proc/self/no-such-folder");
    inputs.uid = ::getuid();
    try {
        db::chooseEngineLockFolder(inputs);
        FAIL() << "no folder can be made";
    } catch (const db::Error& e) {
        // The refusal must say that no lock folder could be had, and it is matched by a phrase of
        // the message text.
        EXPECT_TRUE(e.message().contains(QStringLiteral("папку блокировок"))) << e.message().toStdString();
    }
}

// A hard link reaches the same file under another name, so one process can stand for two.
TEST(EngineFileMark, EnginesOfOneFolderShareAFileAnotherFoldersEngineIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.fdb"));
    const QString link = dir.filePath(QStringLiteral("same-file.fdb"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The refusal through the link below shows that the mark follows the file itself, not the name
    // it is opened by.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);

    auto mine = db::EngineFileMark::acquire(path, QStringLiteral("/home/a/.cache/granel/firebird"));
    ASSERT_NE(mine, nullptr);
    // A second acquire with the same folder must return the very same shared pointer, not a new
    // mark.
    EXPECT_EQ(db::EngineFileMark::acquire(path, QStringLiteral("/home/a/.cache/granel/firebird")), mine)
        << "the connections of one process share its mark";

    try {
        // The other folder goes through the hard link, so a mark keyed by path alone would let it
        // in.
        db::EngineFileMark::acquire(link, QStringLiteral("/run/user/1001/granel/firebird"));
        FAIL() << "another lock folder's engine must not open the file";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("другого пользователя")))
            << e.message().toStdString();
        // The message must also point at the BasePath= setting as well as at the other user.
        EXPECT_TRUE(e.message().contains(QStringLiteral("BasePath=")));
    }

    // This drops the test's only holder (the temporary from the equality check is already gone),
    // so the mark is released.
    mine.reset();
    EXPECT_NE(db::EngineFileMark::acquire(link, QStringLiteral("/run/user/1001/granel/firebird")), nullptr)
        << "the file is free again once the first engine let it go";
}

} // namespace
