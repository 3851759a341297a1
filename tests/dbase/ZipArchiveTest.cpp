// ZIP archives of exchange files: packing without folders, names in code page 866 or UTF-8,
// unpacking by name, and damaged or hostile archives.
#include "dbase/ZipArchive.h"
#include "common/TextCodec.h"
#include "dbase/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <zip.h>

using namespace dbase;

namespace {

QByteArray sampleBytes(int seed, int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) % 251);
    return b;
}

// Builds an archive through libzip directly, with entry names exactly as given.
void writeRawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_ENC_RAW), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

TEST(ZipArchive, PacksFilesWithoutFoldersAndUnpacksThemByName)
{
    testsupport::TempDir dir;
    const QByteArray data = sampleBytes(1, 200000);
    const QByteArray reg = sampleBytes(2, 3000);
    const QString dataPath = testsupport::writeFile(dir.filePath("out/data.dbf"), data);
    const QString regPath = testsupport::writeFile(dir.filePath("out/reglpu.dbf"), reg);
    const QString archive = dir.filePath("target/year150100.zip");
    QDir().mkpath(dir.filePath("target"));
    testsupport::writeFile(archive, "an old archive of the same name");

    ZipArchive::pack(archive, {{dataPath, {}}, {regPath, {}}});

    const QList<ZipEntry> entries = ZipArchive::entries(archive);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "data.dbf");
    EXPECT_EQ(entries[0].rawName, "data.dbf");
    EXPECT_EQ(entries[0].size, data.size());
    EXPECT_EQ(entries[1].name, "reglpu.dbf");

    // Names are found without regard to case and written under the name asked for.
    const QStringList written = ZipArchive::unpack(archive, {"DATA.DBF", "reglpu.dbf"}, dir.filePath("in"));
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0], dir.filePath("in/DATA.DBF"));
    EXPECT_EQ(testsupport::readFile(written[0]), data);
    EXPECT_EQ(testsupport::readFile(dir.filePath("in/reglpu.dbf")), reg);

    // Unpacking again replaces what is there.
    testsupport::writeFile(dir.filePath("again/data.dbf"), "stale");
    ZipArchive::unpackAll(archive, dir.filePath("again"));
    EXPECT_EQ(testsupport::readFile(dir.filePath("again/data.dbf")), data);

    EXPECT_THROW(ZipArchive::pack(dir.filePath("x.zip"), {{dataPath, "sub/data.dbf"}}), Error);
    EXPECT_THROW(ZipArchive::pack(dir.filePath("x.zip"), {{dataPath, {}}, {regPath, "DATA.DBF"}}), Error);
    EXPECT_THROW(ZipArchive::pack(dir.filePath("x.zip"), {{dir.filePath("nope.dbf"), {}}}), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.zip")));
}

TEST(ZipArchive, CyrillicNamesInCodePage866OrUtf8)
{
    testsupport::TempDir dir;
    const QString name = QStringLiteral("Отчёт.dbf");
    const QString file = testsupport::writeFile(dir.filePath("src.dbf"), "x");
    const QString oem = dir.filePath("oem.zip");
    const QString utf = dir.filePath("utf.zip");
    ZipArchive::pack(oem, {{file, name}}, ZipNameEncoding::Oem866);
    ZipArchive::pack(utf, {{file, name}}, ZipNameEncoding::Utf8);

    const ZipEntry o = ZipArchive::entries(oem).value(0);
    EXPECT_EQ(o.rawName, codec::toCp866(name));
    EXPECT_EQ(o.name, name);
    const ZipEntry u = ZipArchive::entries(utf).value(0);
    EXPECT_EQ(u.rawName, name.toUtf8());
    EXPECT_EQ(u.name, name);

    // An unflagged cp866 name written by another archiver is found by its Unicode name.
    const QString foreign = dir.filePath("foreign.zip");
    writeRawArchive(foreign, {{codec::toCp866(QStringLiteral("ДАННЫЕ.DBF")), "payload"}});
    ZipArchive::unpack(foreign, {QStringLiteral("данные.dbf")}, dir.filePath("in"));
    EXPECT_EQ(testsupport::readFile(dir.filePath(QStringLiteral("in/данные.dbf"))), "payload");

    // cp866 bytes that happen to form valid UTF-8 ("саб" is E1 A0 A1) still read as cp866; an
    // unflagged UTF-8 Cyrillic name reads as UTF-8.
    const QString ambiguous = dir.filePath("ambiguous.zip");
    writeRawArchive(ambiguous, {{codec::toCp866(QStringLiteral("сабля.dbf")), "1"},
                                {QStringLiteral("отчёт.dbf").toUtf8(), "2"}});
    const QList<ZipEntry> names = ZipArchive::entries(ambiguous);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].name, QStringLiteral("сабля.dbf"));
    EXPECT_EQ(names[1].name, QStringLiteral("отчёт.dbf"));
}

// Entries are unpacked by other archivers with the mode stored in the archive: a plain file
// readable by all and writable by its owner, never world-writable. Read by Python's zipfile.
TEST(ZipArchive, EntriesCarryUnixMode0644ForOtherArchivers)
{
    testsupport::TempDir dir;
    const QString archive = dir.filePath("modes.zip");
    ZipArchive::pack(archive,
                     {{testsupport::writeFile(dir.filePath("data.dbf"), "1"), {}},
                      {testsupport::writeFile(dir.filePath("lpu.dbf"), "2"), QStringLiteral("Лпу.dbf")}},
                     ZipNameEncoding::Oem866);
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                 "    print(i.create_system, oct(i.external_attr >> 16))"),
                  archive});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit)
        GTEST_SKIP() << "python3 is not available";
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Made on Unix (3), a regular file (0o100000) of mode 0644, for each entry.
    EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).trimmed().toStdString(),
              "3 0o100644\n3 0o100644");
}

TEST(ZipArchive, DamagedArchivesGiveAClearErrorAndWriteNothing)
{
    testsupport::TempDir dir;
    const QByteArray payload = sampleBytes(3, 50000);
    const QString good = dir.filePath("good.zip");
    ZipArchive::pack(good, {{testsupport::writeFile(dir.filePath("data.dbf"), payload), {}}});
    const QByteArray bytes = testsupport::readFile(good);

    QByteArray flipped = bytes;
    flipped[60] = char(flipped[60] ^ 0x55); // inside the compressed data
    const struct
    {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"not a zip", "This is not an archive at all, just text."},
        {"cut in half", bytes.left(bytes.size() / 2)},
        {"empty", QByteArray()},
        {"data damaged", flipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = testsupport::writeFile(dir.filePath("year21.zip"), c.content);
        const QString target = dir.filePath(QStringLiteral("in_%1").arg(c.what));
        try {
            ZipArchive::unpack(path, {"data.dbf"}, target);
            FAIL() << "unpacked";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains("year21.zip")) << e.what();
        }
        EXPECT_FALSE(QFile::exists(target + "/data.dbf"));
    }
    EXPECT_THROW(ZipArchive::entries(dir.filePath("missing.zip")), Error);

    // A name the archive lacks: nothing is written, not even the names it has.
    try {
        ZipArchive::unpack(good, {"data.dbf", "reglpu.dbf"}, dir.filePath("partial"));
        FAIL() << "unpacked";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("reglpu.dbf")) << e.what();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("partial/data.dbf")));
}

TEST(ZipArchive, EntriesCannotEscapeTheTargetFolder)
{
    testsupport::TempDir dir;
    const QString archive = dir.filePath("hostile.zip");
    writeRawArchive(archive, {{"../escaped.dbf", "a"}, {"sub/dir/data.dbf", "b"}, {"folder/", ""}});
    const QStringList written = ZipArchive::unpackAll(archive, dir.filePath("in"));
    EXPECT_EQ(written, QStringList({dir.filePath("in/escaped.dbf"), dir.filePath("in/data.dbf")}));
    EXPECT_FALSE(QFile::exists(dir.filePath("escaped.dbf")));
    EXPECT_EQ(testsupport::readFile(dir.filePath("in/data.dbf")), "b");
    // A named entry stored inside a folder is found by its file name.
    ZipArchive::unpack(archive, {"DATA.dbf"}, dir.filePath("named"));
    EXPECT_EQ(testsupport::readFile(dir.filePath("named/DATA.dbf")), "b");
}
