// otchet.ini, nastr.ini and the INI reader and writer beneath them.
#include "common/IniFile.h"
#include "common/NastrIni.h"
#include "common/OtchetSettings.h"
#include "common/TextCodec.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace common;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// The file is read as Windows-1251. Section and key names match whatever their case, Cyrillic
// included, an absent key gives no value, and a missing file reports that it does not exist.
TEST(IniFile, ReadsWindows1251WithoutRegardToCase)
{
    TempDir dir;
    const QString path = writeFile(dir.filePath("otchet.ini"),
                                   codec::toCp1251(QStringLiteral("[база]\r\nbasepath = srv:/d/x.fdb\r\n")));
    IniFile ini(path);
    ASSERT_TRUE(ini.exists());
    EXPECT_EQ(ini.value(QStringLiteral("БАЗА"), QStringLiteral("BasePath")), QStringLiteral("srv:/d/x.fdb"));
    EXPECT_FALSE(ini.value(QStringLiteral("База"), QStringLiteral("User")).has_value());
    EXPECT_FALSE(IniFile(dir.filePath("none.ini")).exists());
}

// Comments, blank lines and the order of lines survive. A changed key keeps its spelling
// ("BasePath") and its place. A new key in an existing section goes after that section's last key,
// before the blank line. A new section is added at the end after a blank line, with CRLF
// throughout.
TEST(IniFile, WritingOneKeyKeepsEverythingElse)
{
    TempDir dir;
    const QByteArray original = codec::toCp1251(QStringLiteral(
        "; comment first\r\n[Settings]\r\nTemplatePath=\\T\r\n\r\n[База]\r\nBasePath=a.fdb\r\n"
        "; keep me\r\nUser=SYSDBA\r\n"));
    const QString path = writeFile(dir.filePath("otchet.ini"), original);

    IniFile ini(path);
    ini.setValue(QStringLiteral("база"), QStringLiteral("basepath"), QStringLiteral("b.fdb"));
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("MedstatDir"), QStringLiteral("/m"));
    ini.setValue(QStringLiteral("BirthDeath"), QStringLiteral("FileName"), QStringLiteral("р.fdb"));
    ASSERT_TRUE(ini.save());

    const QString expected = QStringLiteral(
        "; comment first\r\n[Settings]\r\nTemplatePath=\\T\r\nMedstatDir=/m\r\n\r\n[База]\r\n"
        "BasePath=b.fdb\r\n; keep me\r\nUser=SYSDBA\r\n\r\n[BirthDeath]\r\nFileName=р.fdb\r\n");
    EXPECT_EQ(codec::fromCp1251(readFile(path)), expected);
}

TEST(OtchetSettings, DefaultsWhenSectionsAreMissing)
{
    TempDir dir;
    // The content is plain ASCII, so no Windows-1251 conversion is needed. With no [База] section
    // present, every database field takes its default.
    const QString path = writeFile(dir.filePath("otchet.ini"), "[Settings]\r\nMedstatDir=/med\r\n");
    const OtchetSettings s = OtchetSettings::read(IniFile(path));
    EXPECT_EQ(s.basePath, QStringLiteral("..\\data\\data.fdb"));
    EXPECT_EQ(s.library, QStringLiteral("fbclient.dll"));
    EXPECT_TRUE(s.user.isEmpty());
    EXPECT_TRUE(s.password.isEmpty());
    EXPECT_TRUE(s.role.isEmpty());
    EXPECT_FALSE(s.lpuFlag);
    EXPECT_EQ(s.medstatDir, QStringLiteral("/med"));
}

// An empty value is taken as given rather than falling back to "fbclient.dll". A flag of 1 reads
// as true.
TEST(OtchetSettings, EmptyValuesReplaceDefaultsAndFlagReads)
{
    TempDir dir;
    const QString path = writeFile(dir.filePath("otchet.ini"),
                                   codec::toCp1251(QStringLiteral("[База]\r\nLibrary=\r\nLpuFlag=1\r\n")));
    const OtchetSettings s = OtchetSettings::read(IniFile(path));
    EXPECT_TRUE(s.library.isEmpty());
    EXPECT_TRUE(s.lpuFlag);
}

// A relative value is joined to the program folder, with a leading backslash dropped and
// backslashes turned into slashes. A drive-letter path keeps its drive and only gets slashes.
TEST(OtchetSettings, ProgramRelativePaths)
{
    struct Case { const char* value; const char* expected; };
    const Case cases[] = {
        {"Templ", "/opt/granel/Templ"},
        {"\\Template", "/opt/granel/Template"},
        {"sub\\dir", "/opt/granel/sub/dir"},
        {"D:\\Шаблоны", "D:/Шаблоны"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveProgramRelative(QString::fromUtf8(c.value), QStringLiteral("/opt/granel/")),
                  QString::fromUtf8(c.expected))
            << c.value;
}

// "..\\data\\data.fdb" resolves against /opt/granel/bin to /opt/granel/data/data.fdb, while
// absolute and host-prefixed paths stay as written. A path counts as server-qualified only when a
// host name precedes the drive.
TEST(OtchetSettings, DatabasePathsFromConfig)
{
    const QString prog = QStringLiteral("/opt/granel/bin");
    EXPECT_EQ(localPathFromConfig(QStringLiteral("..\\data\\data.fdb"), prog),
              QStringLiteral("/opt/granel/data/data.fdb"));
    EXPECT_EQ(localPathFromConfig(QStringLiteral("/srv/d.fdb"), prog), QStringLiteral("/srv/d.fdb"));
    EXPECT_EQ(localPathFromConfig(QStringLiteral("localhost:/srv/d.fdb"), prog),
              QStringLiteral("localhost:/srv/d.fdb"));
    EXPECT_TRUE(isServerQualified(QStringLiteral("server:C:\\base\\d.fdb")));
    EXPECT_FALSE(isServerQualified(QStringLiteral("C:\\base\\d.fdb")));
    EXPECT_FALSE(isServerQualified(QStringLiteral("/srv/d.fdb")));
}

// The value is the line after each header, and leading or interleaved blank lines are skipped. An
// unknown header, an empty value or a missing file falls back to the given program folder.
TEST(NastrIni, ReadsItsFourLines)
{
    struct Case { const char* name; const char* content; const char* control; const char* forms; };
    const Case cases[] = {
        {"plain", "[Ведомости контроля]\r\n/k\r\n[Формы]\r\n/f\r\n", "/k", "/f"},
        {"three blank lines first", "\r\n\r\n\r\n[Ведомости контроля]\r\n/k\r\n\r\n[Формы]\r\n/f\r\n", "/k", "/f"},
        {"other headers", "[Control]\r\n/k\r\n[Forms]\r\n/f\r\n", "/prog", "/prog"},
        {"empty value", "[Ведомости контроля]\r\n\r\n[Формы]\r\n/f\r\n", "/prog", "/f"},
        {"only forms", "[Формы]\r\n/f\r\n", "/prog", "/f"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const QString path =
            writeFile(dir.filePath("nastr.ini"), codec::toCp1251(QString::fromUtf8(c.content)));
        const NastrIni n = NastrIni::read(path, QStringLiteral("/prog"));
        EXPECT_EQ(n.controlSheetsDir, QString::fromUtf8(c.control)) << c.name;
        EXPECT_EQ(n.formsDir, QString::fromUtf8(c.forms)) << c.name;
    }
    const NastrIni missing = NastrIni::read(QStringLiteral("/nonexistent/nastr.ini"), QStringLiteral("/p"));
    EXPECT_EQ(missing.controlSheetsDir, QStringLiteral("/p"));
}

// Writing produces the exact four-line Windows-1251 file with CRLF line ends, and reading it back
// gives the same folders.
TEST(NastrIni, WritesWholeFileThatReadsBack)
{
    TempDir dir;
    const QString path = dir.filePath("nastr.ini");
    ASSERT_TRUE((NastrIni{QStringLiteral("/д/k"), QStringLiteral("/д/f")}.write(path)));
    EXPECT_EQ(readFile(path),
              codec::toCp1251(QStringLiteral("[Ведомости контроля]\r\n/д/k\r\n[Формы]\r\n/д/f\r\n")));
    const NastrIni back = NastrIni::read(path, QStringLiteral("/p"));
    EXPECT_EQ(back.formsDir, QStringLiteral("/д/f"));
}

} // namespace
