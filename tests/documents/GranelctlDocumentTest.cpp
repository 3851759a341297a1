// granelctl document: the same documents without a display, the path written on standard output.
#include "database/ReportDatabaseFixture.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct CommandRun
{
    int code = -1;
    QString out, err;
};

CommandRun granelctl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(GRANELCTL_PATH), QStringList{QStringLiteral("document")} + args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(GranelctlDocument, WorkbookWordDocumentAndQuarterlyOfTheDemo)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    fx.detach();
    testsupport::TempDir out;
    const QString year = QString::number(dbtest::ReportDatabaseFixture::demoCurrentYear() - 1);
    const QStringList common = {QStringLiteral("--database"), fx.path(), QStringLiteral("--year"), year,
                                QStringLiteral("--out"),      out.path()};

    CommandRun r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100"),
                                                  QStringLiteral("--form"), QStringLiteral("ф.30"),
                                                  QStringLiteral("--format"), QStringLiteral("xlsx")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(QFileInfo(r.out).fileName().startsWith(QStringLiteral("30f") + year + QStringLiteral("_")));
    sheet::Workbook book;
    book.read(r.out);
    EXPECT_EQ(book.sheetName(1), QStringLiteral("форма_30"));

    // The word-processor document needs the form's template.
    const QString templates = out.filePath(QStringLiteral("Template"));
    QDir().mkpath(templates);
    for (const QString& y : {year, QString::number(year.toInt() - 1), QString::number(year.toInt() - 2)})
        QFile::copy(QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/files/template_12.dotx"),
                    QDir(templates).filePath(QStringLiteral("12_%1.dotx").arg(y)));
    r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100"),
                                       QStringLiteral("--form"), QStringLiteral("ф.12"),
                                       QStringLiteral("--format"), QStringLiteral("docx"),
                                       QStringLiteral("--templates"), templates});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(".docx")));
    EXPECT_TRUE(QFileInfo::exists(r.out));

    r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100"),
                                       QStringLiteral("--form"), QStringLiteral("ф.30"),
                                       QStringLiteral("--format"), QStringLiteral("docx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Не удалось открыть шаблон документа: ")))
        << r.err.toStdString();

    r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100")});
    EXPECT_EQ(r.code, 2);
}

} // namespace
