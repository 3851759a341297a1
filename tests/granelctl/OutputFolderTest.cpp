// Commands that write files into a folder: a folder that does not exist yet is made, and the
// messages name the folder the files went to.
#include "CommandRun.h"

#include "database/ReportDatabaseFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using dbtest::ReportDatabaseFixture;
using granelctltest::CommandRun;
using granelctltest::granelctl;

struct OutputFolders : ::testing::Test
{
    ReportDatabaseFixture fx{ReportDatabaseFixture::Content::Demo};
    testsupport::TempDir dir;
    QString year = QString::number(ReportDatabaseFixture::demoCurrentYear() - 1);
    OutputFolders() { fx.detach(); }
};

TEST_F(OutputFolders, UnloadMakesAMissingFolderAndWritesTheArchiveThere)
{
    // The path is three nested levels with non-ASCII names, and none of them exists inside the
    // fresh temporary directory. The command therefore has to create the whole chain before it can
    // write the archive.
    const QString folder = QDir(dir.path()).filePath("нет/такой/папки");
    const CommandRun r = granelctl({"unload", "--database", fx.path(), "--lpu", "210100", "--year", year,
                                    "--form", "30", "--to", folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Ошибка создания")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Не удалось скопировать")) << r.err.toStdString();
    // The archive's path is taken from the first line of stdout. Its parent directory is compared
    // with the requested folder in absolute form, so the two paths match even if one of them was
    // given relatively.
    const QString archive = r.out.section('\n', 0, 0);
    EXPECT_EQ(QFileInfo(archive).absolutePath(), QFileInfo(folder).absoluteFilePath()) << r.out.toStdString();
    EXPECT_TRUE(archive.endsWith(".zip")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(archive).isFile());
}

TEST_F(OutputFolders, UpdateFilesNameTheFolderWrittenTo)
{
    const QString made = QDir(dir.path()).filePath("обновление");
    const QString dumped = QDir(dir.path()).filePath("копия");
    // Each case pairs a command line with the folder its files must land in. Neither folder exists
    // before its command runs.
    const struct
    {
        QStringList args;
        QString folder;
    } cases[] = {
        {{"update-files", "make", "--database", fx.path(), "--year", year, "--forms", "30", "--out", made},
         made},
        {{"update-files", "dump-all", "--database", fx.path(), "--out", dumped}, dumped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandRun r = granelctl(c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The message must name the actual folder, in native separators (backslashes on Windows),
        // and must not contain the quoted word "Out".
        EXPECT_FALSE(r.err.contains("\"Out\"")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(c.folder))) << r.err.toStdString();
        EXPECT_TRUE(QFileInfo(QDir(c.folder).filePath("uslov.dbf")).isFile());
    }
    // The make case runs a second time, now into a folder that already exists. That second run's
    // stderr is then checked for the exact sentence naming uslov.dbf and the folder.
    const CommandRun r = granelctl(cases[0].args);
    EXPECT_TRUE(
        r.err.contains("Файл \"uslov.dbf\" сохранён в папке \"" + QDir::toNativeSeparators(made) + "\""))
        << r.err.toStdString();
}

} // namespace
