// Compound index files: written by writeCdx and checked through CdxReader, structurally (every key
// found by a descent, keys in order along the leaves, node links consistent) on tables of 1, 100
// and 100,000 records, and refusal of damaged files.
#include "dbase/CdxIndex.h"
#include "dbase/DbfTable.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Keys shaped like Medstat's "A1+A2+A4+A5+A6": year, territory, form, table, row (22 bytes), with
// repeats and trailing blanks so that duplicate and trailing counts are exercised.
QList<dbase::CdxKey> medstatKeys(int count)
{
    QList<dbase::CdxKey> keys;
    for (int i = 0; i < count; ++i) {
        const int form = (i * 7919) % 97;
        const QByteArray key =
            QByteArray("24") + QByteArray("7100") + QByteArray::number(form).rightJustified(7, '0') +
            QByteArray::number((i / 3) % 5000).rightJustified(4, '0') + "  " +
            (i % 11 == 0 ? QByteArray("   ") : QByteArray::number(i % 1000).rightJustified(3, '0'));
        keys.append({key, quint32(count - i)});
    }
    return keys;
}

} // namespace

TEST(CdxIndexTest, TreesOfOneHundredAndManyKeysAreSound)
{
    for (int count : {1, 100, 100000}) {
        SCOPED_TRACE(count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("medctat.cdx"));
        const QList<dbase::CdxKey> keys = medstatKeys(count);
        dbase::writeCdx(path, {{QStringLiteral("MDI"), QStringLiteral("A1+A2+A4+A5+A6"), 22, keys}});

        const dbase::CdxReader reader(path);
        EXPECT_EQ(reader.tagNames(), QStringList{QStringLiteral("MDI")});
        EXPECT_EQ(reader.expression(QStringLiteral("MDI")), QStringLiteral("A1+A2+A4+A5+A6"));
        EXPECT_EQ(reader.check(QStringLiteral("MDI")), QStringList());

        QList<dbase::CdxKey> sorted = keys;
        std::sort(sorted.begin(), sorted.end(), [](const dbase::CdxKey& a, const dbase::CdxKey& b) {
            return a.key != b.key ? a.key < b.key : a.recno < b.recno;
        });
        ASSERT_EQ(reader.keys(QStringLiteral("MDI")), sorted);
        // Every key is found by a descent, and it finds the first record of equal keys.
        for (int i = 0; i < sorted.size(); ++i) {
            if (i > 0 && sorted[i].key == sorted[i - 1].key)
                continue;
            ASSERT_EQ(reader.find(QStringLiteral("MDI"), sorted[i].key), sorted[i].recno) << i;
        }
        EXPECT_FALSE(reader.find(QStringLiteral("MDI"), QByteArray("99")).has_value());
    }
}

TEST(CdxIndexTest, SeveralTagsAndTagOfATable)
{
    QTemporaryDir dir;
    const QString dbf = dir.filePath(QStringLiteral("convert.dbf"));
    {
        dbase::DbfWriter w(dbf, {dbase::DbfField::character(QStringLiteral("YEAR"), 2),
                                 dbase::DbfField::character(QStringLiteral("FORM_Y"), 3),
                                 dbase::DbfField::character(QStringLiteral("NSTR_Y"), 6)});
        for (const char* row : {"30 1", "12 2", "30 5"}) {
            const QList<QByteArray> parts = QByteArray(row).split(' ');
            w.setText("YEAR", QStringLiteral("24"));
            w.setText("FORM_Y", QString::fromLatin1(parts[0]));
            w.setText("NSTR_Y", QString::fromLatin1(parts[1]));
            w.appendRecord();
        }
        w.close();
    }
    const dbase::DbfTable table(dbf);
    dbase::CdxTag tag =
        dbase::cdxTagOf(table, QStringLiteral("MDI"),
                        {QStringLiteral("YEAR"), QStringLiteral("FORM_Y"), QStringLiteral("NSTR_Y")});
    EXPECT_EQ(tag.keyLength, 11);
    const QString path = dir.filePath(QStringLiteral("convert.cdx"));
    dbase::writeCdx(path, {tag, {QStringLiteral("ALT"), QStringLiteral("NSTR_Y"), 6, {{"1     ", 1}}}});
    const dbase::CdxReader reader(path);
    EXPECT_EQ(reader.tagNames(), (QStringList{QStringLiteral("ALT"), QStringLiteral("MDI")}));
    EXPECT_EQ(reader.find(QStringLiteral("MDI"), QByteArray("2412 2     ")), 2u);
    EXPECT_EQ(reader.find(QStringLiteral("MDI"), QByteArray("2430 5")), 3u); // blanks padded
    EXPECT_EQ(reader.find(QStringLiteral("ALT"), QByteArray("1")), 1u);
    EXPECT_TRUE(reader.check(QStringLiteral("ALT")).isEmpty());
    EXPECT_THROW(reader.keys(QStringLiteral("NONE")), dbase::Error);
}

TEST(CdxIndexTest, DamagedFilesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.cdx"));
    dbase::writeCdx(path, {{QStringLiteral("MDI"), QStringLiteral("A1"), 22, medstatKeys(3000)}});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray good = f.readAll();
    f.resize(good.size() - 100); // not whole pages
    f.close();
    EXPECT_THROW(dbase::CdxReader{path}, dbase::Error);

    // A right link of a leaf pointing outside the file.
    QByteArray bad = good;
    const int firstTagLeaf = 1024 + 512 + 1024; // directory header, its root, the tag's header
    bad[firstTagLeaf + 8] = char(0x00);
    bad[firstTagLeaf + 9] = char(0x00);
    bad[firstTagLeaf + 10] = char(0x70);
    bad[firstTagLeaf + 11] = char(0x00);
    QFile w(path);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write(bad);
    w.close();
    const dbase::CdxReader damaged(path);
    EXPECT_THROW(damaged.keys(QStringLiteral("MDI")), dbase::Error);
}
