// Files replaced together: all new, or all as they were when one of them cannot be replaced.
#include "dbase/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FileReplacementTest, AllReplacedOrNoneChanged)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString table = d.filePath(QStringLiteral("t.dbf"));
    const QString index = d.filePath(QStringLiteral("t.cdx"));
    const QString fresh = d.filePath(QStringLiteral("new.txt"));
    write(table, "old table");
    write(index, "old index");
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                        QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(table, shared));

    dbase::replaceFilesTogether({{table, "new table"}, {index, "new index"}, {fresh, "fresh"}});
    EXPECT_EQ(bytesOf(table), "new table");
    EXPECT_EQ(bytesOf(index), "new index");
    EXPECT_EQ(bytesOf(fresh), "fresh");
    EXPECT_EQ(QFile::permissions(table), shared); // as open to others as the old file was
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("new.txt"), QStringLiteral("t.cdx"), QStringLiteral("t.dbf")}));

    // The third target cannot be replaced: the two before it, one of them new, are put back.
    const QString blocked = d.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(d.mkdir(QStringLiteral("blocked")));
    const QString other = d.filePath(QStringLiteral("other.txt"));
    try {
        dbase::replaceFilesTogether({{table, "newer table"}, {other, "other"}, {blocked, "x"}, {index, "i"}});
        FAIL() << "replaced a folder";
    } catch (const dbase::ReplaceError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("blocked"))) << e.message().toStdString();
        EXPECT_TRUE(e.leftReplaced().isEmpty());
    }
    EXPECT_EQ(bytesOf(table), "new table");
    EXPECT_EQ(bytesOf(index), "new index");
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("blocked"), QStringLiteral("new.txt"), QStringLiteral("t.cdx"),
                           QStringLiteral("t.dbf")}));

    // A folder that cannot take the new contents: nothing changes.
    EXPECT_THROW(
        dbase::replaceFilesTogether({{table, "x"}, {d.filePath(QStringLiteral("no/such/file")), "y"}}),
        dbase::ReplaceError);
    EXPECT_EQ(bytesOf(table), "new table");
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}
