// A table read streamed gives the records of the table read whole, checks the file as strictly,
// and reads a million records in the same small memory as a few.
#include "dbase/DbfRecord.h"
#include "dbase/DbfTable.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "support/TempDir.h"

#include <QFile>

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace dbase;

namespace {

const QString dataDir = QStringLiteral(GRANEL_TEST_DATA_DIR "/dbase");

// Records of ID N(8) and NAME C(51) (60 bytes with the deletion mark): record i holds ID i + 1 and
// NAME "запись i"; every seventh is deleted. Written a block at a time, so that the test process
// never holds the file.
QString writeNumbered(const testsupport::TempDir& dir, qint64 records)
{
    const QString path = dir.filePath(QStringLiteral("numbered.dbf"));
    {
        DbfWriter w(path, {DbfField::numeric("ID", 8), DbfField::character("NAME", 51)});
        w.close();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray header = file.read(32 + 2 * 32 + 1);
    const auto count = quint32(records);
    for (int b = 0; b < 4; ++b)
        header[4 + b] = char((count >> (8 * b)) & 0xFF);
    file.resize(0);
    file.write(header);
    QByteArray block;
    for (qint64 i = 0; i < records; ++i) {
        QByteArray name = QByteArray("zapis ") + QByteArray::number(i);
        block += (i % 7 == 6 ? '*' : ' ') + QByteArray::number(i + 1).rightJustified(8, ' ') +
                 name.leftJustified(51, ' ');
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block + '\x1A');
    return path;
}

qint64 peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(StreamedDbfTable, GivesTheRecordsOfTheWholeTable)
{
    testsupport::TempDir dir;
    // A fixture of another program, and a table spanning several windows read in file order,
    // backwards and across a window's edge.
    for (const QString& path : {dataDir + "/python_dbf_cp866.dbf", writeNumbered(dir, 60000)}) {
        SCOPED_TRACE(path.toStdString());
        const DbfTable whole(path);
        const DbfTable streamed = DbfTable::streamed(path);
        ASSERT_EQ(streamed.recordCount(), whole.recordCount());
        ASSERT_EQ(streamed.fields().size(), whole.fields().size());
        EXPECT_EQ(streamed.languageDriver(), whole.languageDriver());
        EXPECT_EQ(streamed.codePage(), whole.codePage());
        QList<qint64> order;
        for (qint64 i = 0; i < whole.recordCount(); i += 997)
            order << i;
        for (qint64 i = whole.recordCount() - 1; i >= 0; i -= 4999)
            order << i;
        order << 17475 << 17476 << 17477 << whole.recordCount() - 1; // 1 MB / 60 bytes = 17476
        for (const qint64 i : order) {
            if (i >= whole.recordCount())
                continue;
            ASSERT_EQ(streamed.isDeleted(i), whole.isDeleted(i)) << i;
            for (int f = 0; f < whole.fields().size(); ++f)
                ASSERT_EQ(streamed.raw(i, f), whole.raw(i, f)) << i << " field " << f;
        }
    }
}

TEST(StreamedDbfTable, RefusesDamagedFilesAsTheWholeTableDoes)
{
    testsupport::TempDir dir;
    const QString path = writeNumbered(dir, 100);
    // Cut short before opening: refused when opened.
    QFile::copy(path, dir.filePath("cut.dbf"));
    QFile::resize(dir.filePath("cut.dbf"), 32 + 2 * 32 + 1 + 50 * 60);
    EXPECT_THROW(DbfTable::streamed(dir.filePath("cut.dbf")), Error);
    EXPECT_THROW(DbfTable(dir.filePath("cut.dbf")), Error);
    // A header cut short, and no file at all.
    QFile::copy(path, dir.filePath("header.dbf"));
    QFile::resize(dir.filePath("header.dbf"), 40);
    EXPECT_THROW(DbfTable::streamed(dir.filePath("header.dbf")), Error);
    EXPECT_THROW(DbfTable::streamed(dir.filePath("missing.dbf")), Error);
    // Cut short while open: reading it is an error naming the file, never a read past its end.
    const DbfTable open = DbfTable::streamed(path);
    QFile::resize(path, 32 + 2 * 32 + 1 + 10 * 60);
    try {
        open.number(90, 0);
        FAIL() << "a record past the end of the file was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("numbered.dbf")) << e.message().toStdString();
    }
}

TEST(StreamedDbfTable, ReadsAMillionRecordsInBoundedMemory)
{
    testsupport::TempDir dir;
    constexpr qint64 Records = 1000000; // 60 MB of records
    const QString path = writeNumbered(dir, Records);
    const qint64 before = peakResidentKb();
    const DbfTable table = DbfTable::streamed(path);
    ASSERT_EQ(table.recordCount(), Records);
    const int id = table.requireField("ID");
    const int name = table.requireField("NAME");
    qint64 live = 0;
    double sum = 0;
    for (const DbfRecord record : table) {
        if (record.isDeleted())
            continue;
        ++live;
        sum += record.number(id).value_or(0);
        if (record.index() % 100000 == 0) {
            ASSERT_EQ(record.text(name), QStringLiteral("zapis %1").arg(record.index()));
        }
    }
    EXPECT_EQ(live, Records - Records / 7);
    double expected = 0;
    for (qint64 i = 0; i < Records; ++i)
        if (i % 7 != 6)
            expected += double(i + 1);
    EXPECT_EQ(sum, expected);
    EXPECT_LT(peakResidentKb() - before, 16 * 1024) << "the peak grew by more than 16 MB";
}
