// Compound index files (.cdx) beside dBase tables: written from sorted keys and read back.
//
// Layout (every number little-endian unless said otherwise; the file is made of 512-byte pages):
//
//   offset 0      tag directory header (1024 bytes), shaped like a tag header below; its keys are
//                 the tag names (10 bytes, blank-padded) and its "record numbers" are the file
//                 offsets of the tags' headers
//   offset 1024   the directory's B-tree nodes
//   then, per tag, its header (1024 bytes) and its B-tree nodes
//
//   header:  0 root node offset (4) | 4 free node list (4, -1: none) | 8 version (4) |
//            12 key length (2) | 14 options (1: 1 unique, 8 FOR clause, 32 compact, 64 compound) |
//            15 signature (1) | 502 descending (2, 0: ascending) | 506 FOR expression pool
//            length (2) | 510 key expression pool length (2) | 512..1023 key expression text,
//            NUL, then the FOR expression text, NUL
//
//   node (512 bytes): 0 attributes (2: 0 interior, +1 root, +2 leaf) | 2 key count (2) |
//            4 left sibling offset (4, -1: none) | 8 right sibling offset (4, -1: none)
//     interior nodes, from 12: per key the whole key, the record number and the child node's
//            offset, both 4 bytes big-endian; each key is the greatest key of its child
//     leaf nodes: 12 free bytes in the key area (2) | 14 record number mask (4) | 18 duplicate
//            count mask (1) | 19 trailing count mask (1) | 20 record number bits (1) |
//            21 duplicate count bits (1) | 22 trailing count bits (1) | 23 bytes per entry (1) |
//            24..511 key area: from its start, per key one little-endian packed entry (record
//            number in the low bits, then the count of leading bytes shared with the previous key
//            of the node, then the count of trailing blanks dropped); from its end backwards, the
//            remaining bytes of each key
//
// Keys are compared as unsigned bytes (then by record number); character keys are the field bytes
// exactly as stored in the table.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dbase {

class DbfTable;

struct CdxKey
{
    QByteArray key;
    quint32 recno = 0; // 1-based record number
    bool operator==(const CdxKey&) const = default;
};

struct CdxTag
{
    QString name;       // at most 10 characters
    QString expression; // the key expression, e.g. "A1+A2+A4+A5+A6"
    int keyLength = 0;
    QList<CdxKey> keys; // any order; sorted when written
};

// Writes a compound index with the given tags, replacing path. Throws dbase::Error.
void writeCdx(const QString& path, const QList<CdxTag>& tags);
// The bytes of that index file.
QByteArray cdxContent(const QList<CdxTag>& tags);

// The key of one record made of the named fields' stored bytes, in order (record is 0-based).
QByteArray cdxKeyOf(const DbfTable& table, qint64 record, const QList<int>& fields);
// A tag over every record of a table (deleted records included, as dBase indexes do).
CdxTag cdxTagOf(const DbfTable& table, const QString& name, const QStringList& fieldNames);

class CdxReader
{
public:
    // Reads the whole file; throws dbase::Error when it is not a compound index.
    explicit CdxReader(const QString& path);

    QStringList tagNames() const;
    QString expression(const QString& tag) const;
    int keyLength(const QString& tag) const;

    // Every key of the tag in index order, by walking the leaf level from left to right.
    QList<CdxKey> keys(const QString& tag) const;
    // The record number of the first key equal to key, found by descending the B-tree.
    std::optional<quint32> find(const QString& tag, const QByteArray& key) const;
    // Structural faults of the tag's B-tree (empty when sound): node links, key order, interior
    // keys that differ from their child's greatest key, leaves at different depths.
    QStringList check(const QString& tag) const;

private:
    struct Header
    {
        quint32 root = 0;
        int keyLength = 0;
        QString expression;
    };
    struct Node
    {
        int attributes = 0;
        quint32 left = 0xFFFFFFFF;
        quint32 right = 0xFFFFFFFF;
        QList<CdxKey> keys;      // leaf keys, or interior keys with their record numbers
        QList<quint32> children; // interior nodes only
        bool isLeaf() const { return attributes & 2; }
    };
    Header header(quint32 offset) const;
    Node node(quint32 offset, int keyLength) const;
    quint32 tagOffset(const QString& tag) const;
    void fail(const QString& what) const;
    void checkSubtree(quint32 offset, const Header& h, int depth, int& leafDepth, QStringList& faults,
                      QByteArray* greatest) const;

    QString m_path;
    QByteArray m_data;
    QList<std::pair<QString, quint32>> m_tags;
};

} // namespace dbase
