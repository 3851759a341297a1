// Writing and reading compound index files (layout in CdxIndex.h).
#include "dbase/CdxIndex.h"

#include "dbase/DbfTable.h"
#include "dbase/Error.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

// Files are made of 512-byte pages. A header, for the directory at 0 and before each tag's tree,
// fills two of them.
constexpr int kPage = 512;
constexpr int kHeader = 1024;
// Leaf entries start after a 24-byte node header and interior entries after a 12-byte one, which
// leaves 488 and 500 usable bytes.
constexpr int kLeafStart = 24;
constexpr int kLeafArea = kPage - kLeafStart; // 488
constexpr int kInteriorArea = kPage - 12;     // 500
// Marks a missing sibling link, and stands in for tag offsets while the directory is sized.
constexpr quint32 kNone = 0xFFFFFFFF;
constexpr int kTagNameLength = 10;
constexpr quint8 kOptions = 32 | 64; // compact, compound

// Node and header fields are little-endian; interior entries store record numbers and child
// offsets big-endian through putBe32/getBe32.
void put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void putBe32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * (3 - i))) & 0xFF);
}
quint16 get16(const char* p)
{
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}
quint32 get32(const char* p)
{
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16) |
           (quint32(quint8(p[3])) << 24);
}
quint32 getBe32(const char* p)
{
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) |
           quint32(quint8(p[3]));
}

// Gives the smallest bit count, from 1 to 32, whose range exceeds value: 0 and 1 give 1, 10 gives
// 4, and 1000 gives 10.
int bitsFor(quint64 value)
{
    int bits = 1;
    while (bits < 32 && (quint64(1) << bits) <= value)
        ++bits;
    return bits;
}

// Orders by bytes over the common length, then the shorter key first, then record number, so equal
// keys keep record order.
bool keyLess(const CdxKey& a, const CdxKey& b)
{
    const int c =
        std::memcmp(a.key.constData(), b.key.constData(), size_t(std::min(a.key.size(), b.key.size())));
    if (c != 0)
        return c < 0;
    if (a.key.size() != b.key.size())
        return a.key.size() < b.key.size();
    return a.recno < b.recno;
}

// Same byte order without record numbers: 0 only for identical bytes, and a prefix sorts first.
int compareKeys(const QByteArray& a, const QByteArray& b)
{
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (c != 0)
        return c;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// How the leaf entries of a tree pack record number, duplicate and trailing counts.
struct LeafFormat
{
    int recBits = 0;
    int countBits = 0;
    int bytes = 0;
};

// With key length 10 and highest record 1000, the counts take 4 bits each. The total of 18 bits
// rounds up to 3 bytes, and the record number gets the 16 bits left.
LeafFormat leafFormat(int keyLength, quint32 maxRecno)
{
    LeafFormat f;
    f.countBits = bitsFor(quint64(keyLength));
    const int total = bitsFor(maxRecno) + 2 * f.countBits;
    f.bytes = (total + 7) / 8;
    f.recBits = f.bytes * 8 - 2 * f.countBits;
    return f;
}

// One node while building: its page and the greatest key under it.
struct Built
{
    QByteArray page;
    CdxKey last;
};

// Packs sorted keys into leaf pages; each key must be exactly keyLength bytes, because the prefix
// and blank scans index that far. Entries grow up from byte 24 and stored key bytes grow down from
// the page end. A page closes when the next entry and its bytes would meet.
QList<Built> buildLeaves(const QList<CdxKey>& keys, int keyLength)
{
    // Starts at 1 so an empty key list still gets a usable format.
    quint32 maxRecno = 1;
    for (const CdxKey& k : keys)
        maxRecno = std::max(maxRecno, k.recno);
    const LeafFormat f = leafFormat(keyLength, maxRecno);
    QList<Built> leaves;
    Built current;
    int entries = 0;
    int entryPos = 0;
    int keyEnd = 0; // keys grow down from the end of the page
    QByteArray previous;
    auto start = [&] {
        current = Built{QByteArray(kPage, '\0'), {}};
        entries = 0;
        entryPos = kLeafStart;
        keyEnd = kPage;
        previous.clear();
    };
    auto finish = [&] {
        // Leaf header: attribute 2, entry count, free bytes between entries and keys, record mask,
        // duplicate and trailing masks, then the bit widths and entry size that CdxReader::node
        // decodes.
        put16(current.page, 0, 2);
        put16(current.page, 2, quint16(entries));
        put16(current.page, 12, quint16(keyEnd - entryPos));
        // With 32 record bits the shift would overflow, so the full mask is written directly.
        put32(current.page, 14, f.recBits >= 32 ? kNone : (quint32(1) << f.recBits) - 1);
        current.page[18] = char((1 << f.countBits) - 1);
        current.page[19] = char((1 << f.countBits) - 1);
        current.page[20] = char(f.recBits);
        current.page[21] = char(f.countBits);
        current.page[22] = char(f.countBits);
        current.page[23] = char(f.bytes);
        leaves.append(current);
    };
    start();
    for (const CdxKey& k : keys) {
        // Pass 0 tries the current page. If the entry does not fit, the page is closed and pass 1
        // retries on a fresh page, where previous is empty so nothing is shared.
        for (int pass = 0; pass < 2; ++pass) {
            int dup = 0;
            // E.g. after "SMITH     ", the key "SMYTHE    " (length 10) shares dup = 2 leading
            // bytes and has trail = 4 blanks, so stored = 4 bytes, "YTHE".
            if (!previous.isEmpty())
                while (dup < keyLength && previous[dup] == k.key[dup])
                    ++dup;
            int trail = 0;
            while (trail < keyLength - dup && k.key[keyLength - 1 - trail] == ' ')
                ++trail;
            const int stored = keyLength - dup - trail;
            if (entryPos + f.bytes > keyEnd - stored) {
                // A key that does not fit an empty page throws instead of opening pages forever.
                if (pass == 1 || entries == 0)
                    throw Error(QStringLiteral("Ключ индекса длиной %1 не помещается в узел").arg(keyLength));
                finish();
                start();
                continue;
            }
            // With the format above, recno 700, dup 2 and trail 4 pack to 700 | 2<<16 | 4<<20 =
            // 0x4202BC, written as the bytes BC 02 42.
            const quint64 packed = quint64(k.recno) | (quint64(dup) << f.recBits) |
                                   (quint64(trail) << (f.recBits + f.countBits));
            for (int i = 0; i < f.bytes; ++i)
                current.page[entryPos + i] = char((packed >> (8 * i)) & 0xFF);
            entryPos += f.bytes;
            keyEnd -= stored;
            std::memcpy(current.page.data() + keyEnd, k.key.constData() + dup, size_t(stored));
            ++entries;
            // The whole padded key, not the stored tail, is the base for the next duplicate count.
            previous = k.key;
            current.last = k;
            break;
        }
    }
    // Closes the last partial page. An empty key list still yields one empty leaf, so every tree
    // has a root.
    if (entries > 0 || leaves.isEmpty())
        finish();
    return leaves;
}

// Builds the tree of sorted keys with its first node at base: the pages and the root's offset.
std::pair<QByteArray, quint32> buildTree(const QList<CdxKey>& keys, int keyLength, quint32 base)
{
    QList<QList<Built>> levels{buildLeaves(keys, keyLength)};
    // Each interior entry is the key plus 8 bytes, so key length 10 gives 500 / 18 = 27 children
    // per node.
    const int perInterior = kInteriorArea / (keyLength + 8);
    if (perInterior < 2)
        throw Error(QStringLiteral("Ключ индекса длиной %1 слишком длинный").arg(keyLength));
    // Offsets of each level's nodes are known once the sizes of the levels below are known.
    quint32 next = base;
    QList<quint32> firstOffset;
    while (true) {
        // Each level lies right after the one below: 60 leaves at base with 27 per node give 3
        // interior nodes at base + 60*512 and the root at base + 63*512.
        firstOffset.append(next);
        next += quint32(levels.last().size() * kPage);
        if (levels.last().size() == 1)
            break;
        const QList<Built>& below = levels.last();
        const quint32 belowBase = firstOffset.last();
        QList<Built> level;
        for (int i = 0; i < below.size(); i += perInterior) {
            Built node{QByteArray(kPage, '\0'), {}};
            const int n = std::min<int>(perInterior, int(below.size()) - i);
            put16(node.page, 0, 0);
            put16(node.page, 2, quint16(n));
            for (int j = 0; j < n; ++j) {
                const Built& child = below[i + j];
                const int at = 12 + j * (keyLength + 8);
                std::memcpy(node.page.data() + at, child.last.key.constData(), size_t(keyLength));
                // Each entry carries the child's greatest key and its record number, then the
                // child's offset.
                putBe32(node.page, at + keyLength, child.last.recno);
                putBe32(node.page, at + keyLength + 4, belowBase + quint32((i + j) * kPage));
            }
            node.last = below[i + n - 1].last;
            level.append(node);
        }
        levels.append(level);
    }
    QByteArray out;
    for (int l = 0; l < levels.size(); ++l) {
        QList<Built>& level = levels[l];
        for (int i = 0; i < level.size(); ++i) {
            // Left and right links join the nodes of each level, and the two ends get kNone.
            put32(level[i].page, 4, i == 0 ? kNone : firstOffset[l] + quint32((i - 1) * kPage));
            put32(level[i].page, 8,
                  i + 1 == level.size() ? kNone : firstOffset[l] + quint32((i + 1) * kPage));
        }
        // The root gets attribute bit 1, so a leaf root reads 3 and an interior root 1.
        if (l + 1 == levels.size())
            put16(level[0].page, 0, quint16(get16(level[0].page.constData()) | 1));
        for (const Built& b : level)
            out.append(b.page);
    }
    return {out, firstOffset.last()};
}

QByteArray headerPage(quint32 root, int keyLength, const QString& expression)
{
    QByteArray h(kHeader, '\0');
    // Root offset at byte 0, key length at 12 and option flags at 14; the expression text starts
    // at 512.
    put32(h, 0, root);
    put32(h, 4, kNone);
    put16(h, 12, quint16(keyLength));
    h[14] = char(kOptions);
    h[15] = 1;
    const QByteArray expr = expression.toLatin1();
    // The expression, as Latin-1, may take at most 510 bytes of the second header page.
    if (expr.size() > kPage - 2)
        throw Error(QStringLiteral("Слишком длинное выражение индекса"));
    std::memcpy(h.data() + 512, expr.constData(), size_t(expr.size()));
    put16(h, 506, 1);
    put16(h, 510, quint16(expr.size() + 1));
    return h;
}

// Pads with blanks to keyLength; a longer key throws rather than being cut.
QByteArray paddedKey(const QByteArray& key, int keyLength)
{
    if (key.size() > keyLength)
        throw Error(QStringLiteral("Ключ индекса длиннее %1 байт").arg(keyLength));
    return key + QByteArray(keyLength - key.size(), ' ');
}

// Upper-cased and cut to 10 Latin-1 bytes, so "orders_by_date" and "ORDERS_BY_DATE_X" give the
// same key, "ORDERS_BY_".
QByteArray tagKey(const QString& name)
{
    return paddedKey(name.toUpper().toLatin1().left(kTagNameLength), kTagNameLength);
}

} // namespace

// Lays out the file as the directory header at 0 and the directory tree from 1024, then each tag
// in sorted name order as its header followed by its tree.
QByteArray cdxContent(const QList<CdxTag>& tags)
{
    // Tag pages first, each with its header at a known place after the directory.
    QList<CdxTag> sorted = tags;
    std::sort(sorted.begin(), sorted.end(),
              [](const CdxTag& a, const CdxTag& b) { return tagKey(a.name) < tagKey(b.name); });
    QList<CdxKey> directoryKeys;
    for (const CdxTag& t : sorted)
        directoryKeys.append({tagKey(t.name), kNone});
    // Building the directory once with placeholder record numbers gives its size, and with it the
    // offset of the first tag.
    const quint32 directorySize =
        quint32(kHeader + buildTree(directoryKeys, kTagNameLength, kHeader).first.size());

    QByteArray body;
    quint32 offset = directorySize;
    for (int i = 0; i < sorted.size(); ++i) {
        const CdxTag& t = sorted[i];
        QList<CdxKey> keys;
        keys.reserve(t.keys.size());
        for (const CdxKey& k : t.keys)
            keys.append({paddedKey(k.key, t.keyLength), k.recno});
        // Keys are padded before sorting so they compare at full length, in the order buildLeaves
        // requires.
        std::sort(keys.begin(), keys.end(), keyLess);
        const auto [pages, root] = buildTree(keys, t.keyLength, offset + kHeader);
        // The directory entry's record number is the offset of the tag's header. sorted and
        // directoryKeys share one order, so index i matches.
        directoryKeys[i].recno = offset;
        body.append(headerPage(root, t.keyLength, t.expression));
        body.append(pages);
        offset += quint32(kHeader + pages.size());
    }
    const auto [dirPages, dirRoot] = buildTree(directoryKeys, kTagNameLength, kHeader);
    QByteArray file = headerPage(dirRoot, kTagNameLength, QString());
    file.append(dirPages);
    file.append(body);
    return file;
}

void writeCdx(const QString& path, const QList<CdxTag>& tags)
{
    const QByteArray file = cdxContent(tags);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any previous index untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit())
        throw Error(QStringLiteral("Не удалось записать индекс ") + displayPath(path));
}

QByteArray cdxKeyOf(const DbfTable& table, qint64 record, const QList<int>& fields)
{
    QByteArray key;
    // The key is the raw field bytes laid end to end in the given field order.
    for (int f : fields)
        key.append(table.raw(record, f));
    return key;
}

CdxTag cdxTagOf(const DbfTable& table, const QString& name, const QStringList& fieldNames)
{
    CdxTag tag;
    tag.name = name;
    // The expression joins the field names with '+', and the key length is the sum of their
    // widths.
    tag.expression = fieldNames.join(QLatin1Char('+'));
    QList<int> fields;
    for (const QString& f : fieldNames) {
        fields.append(table.requireField(f));
        tag.keyLength += table.fields()[fields.last()].width;
    }
    tag.keys.reserve(table.recordCount());
    for (qint64 r = 0; r < table.recordCount(); ++r)
        tag.keys.append({cdxKeyOf(table, r, fields), quint32(r + 1)});
    return tag;
}

// ---------- reading ----------

CdxReader::CdxReader(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть индекс ") + displayPath(path));
    m_data = file.readAll();
    // The file must hold at least the directory header and one page, in whole 512-byte pages.
    if (m_data.size() < kHeader + kPage || m_data.size() % kPage != 0)
        fail(QStringLiteral("неверный размер файла"));
    const Header directory = header(0);
    if (directory.keyLength != kTagNameLength)
        fail(QStringLiteral("неверный каталог тегов"));
    // The empty tag name selects the directory at offset 0. Each directory key gives a tag name,
    // trimmed of padding, and that tag's header offset.
    for (const CdxKey& k : keys(QString()))
        m_tags.append({QString::fromLatin1(k.key).trimmed(), k.recno});
}

void CdxReader::fail(const QString& what) const
{
    throw Error(QStringLiteral("Индекс %1 повреждён: %2").arg(displayPath(m_path), what));
}

CdxReader::Header CdxReader::header(quint32 offset) const
{
    if (qint64(offset) + kHeader > m_data.size())
        fail(QStringLiteral("заголовок за концом файла"));
    const char* p = m_data.constData() + offset;
    Header h;
    h.root = get32(p);
    h.keyLength = get16(p + 12);
    h.expression = QString::fromLatin1(p + 512, int(qstrnlen(p + 512, 512)));
    // Key lengths run from 1 to 484 (500 - 16).
    if (h.keyLength <= 0 || h.keyLength > kInteriorArea - 16)
        fail(QStringLiteral("неверная длина ключа"));
    return h;
}

CdxReader::Node CdxReader::node(quint32 offset, int keyLength) const
{
    // Rejects links that are unaligned, run past the end, or point into the directory header.
    if (offset % kPage != 0 || qint64(offset) + kPage > m_data.size() || offset < quint32(kHeader))
        fail(QStringLiteral("ссылка на узел %1 вне файла").arg(offset));
    const char* p = m_data.constData() + offset;
    Node n;
    n.attributes = get16(p);
    const int count = get16(p + 2);
    n.left = get32(p + 4);
    n.right = get32(p + 8);
    // Interior entries must fit the 500-byte area; each gives a key with its record number and a
    // child offset.
    if (!n.isLeaf()) {
        if (count * (keyLength + 8) > kInteriorArea)
            fail(QStringLiteral("неверное число ключей узла %1").arg(offset));
        for (int i = 0; i < count; ++i) {
            const char* e = p + 12 + i * (keyLength + 8);
            n.keys.append({QByteArray(e, keyLength), getBe32(e + keyLength)});
            n.children.append(getBe32(e + keyLength + 4));
        }
        return n;
    }
    const quint32 recMask = get32(p + 14);
    const int recBits = quint8(p[20]);
    const int dupBits = quint8(p[21]);
    const int trailBits = quint8(p[22]);
    const int bytes = quint8(p[23]);
    // The leaf's own packing fields are checked before use: 1 to 8 bytes per entry, widths that
    // fit those bytes, and an entry table that fits 488 bytes.
    if (bytes < 1 || bytes > 8 || recBits + dupBits + trailBits > bytes * 8 || count * bytes > kLeafArea)
        fail(QStringLiteral("неверная упаковка узла %1").arg(offset));
    int keyEnd = kPage;
    QByteArray previous;
    for (int i = 0; i < count; ++i) {
        quint64 packed = 0;
        for (int b = 0; b < bytes; ++b)
            packed |= quint64(quint8(p[kLeafStart + i * bytes + b])) << (8 * b);
        const quint32 recno = quint32(packed) & recMask;
        // Duplicate and trailing counts use masks built from their bit widths; the record number
        // uses the stored mask.
        const int dup = int((packed >> recBits) & ((1u << dupBits) - 1));
        const int trail = int((packed >> (recBits + dupBits)) & ((1u << trailBits) - 1));
        const int stored = keyLength - dup - trail;
        keyEnd -= stored;
        // Fails when the counts exceed the key length, when the first key claims shared bytes, or
        // when key bytes would reach the entry table.
        if (stored < 0 || dup > previous.size() || keyEnd < kLeafStart + count * bytes)
            fail(QStringLiteral("неверный ключ %1 узла %2").arg(i).arg(offset));
        QByteArray key = previous.left(dup);
        key.append(p + keyEnd, stored);
        key.append(QByteArray(trail, ' '));
        n.keys.append({key, recno});
        previous = key;
    }
    return n;
}

quint32 CdxReader::tagOffset(const QString& tag) const
{
    if (tag.isEmpty())
        return 0;
    // Tag names match without regard to case; a missing tag throws.
    for (const auto& [name, offset] : m_tags)
        if (name.compare(tag, Qt::CaseInsensitive) == 0)
            return offset;
    throw Error(QStringLiteral("В индексе %1 нет тега %2").arg(displayPath(m_path), tag));
}

QStringList CdxReader::tagNames() const
{
    QStringList out;
    for (const auto& t : m_tags)
        out << t.first;
    return out;
}

QString CdxReader::expression(const QString& tag) const
{
    return header(tagOffset(tag)).expression;
}

int CdxReader::keyLength(const QString& tag) const
{
    return header(tagOffset(tag)).keyLength;
}

QList<CdxKey> CdxReader::keys(const QString& tag) const
{
    const Header h = header(tagOffset(tag));
    quint32 offset = h.root;
    Node n = node(offset, h.keyLength);
    // Descends by first children to the leftmost leaf; a child-less interior node or more than 64
    // levels fails.
    for (int depth = 0; !n.isLeaf(); ++depth) {
        if (n.children.isEmpty() || depth > 64)
            fail(QStringLiteral("пустой внутренний узел"));
        offset = n.children.first();
        n = node(offset, h.keyLength);
    }
    QList<CdxKey> out;
    // Then follows right links through every leaf. More hops than the file has pages means the
    // chain loops.
    for (int guard = 0;; ++guard) {
        out.append(n.keys);
        if (n.right == kNone)
            break;
        if (guard > m_data.size() / kPage)
            fail(QStringLiteral("цикл в цепочке листьев"));
        n = node(n.right, h.keyLength);
    }
    return out;
}

std::optional<quint32> CdxReader::find(const QString& tag, const QByteArray& key) const
{
    const Header h = header(tagOffset(tag));
    // Shorter search keys are blank-padded, so with key length 5 "AB" matches a stored "AB   ";
    // longer ones throw.
    const QByteArray wanted = paddedKey(key, h.keyLength);
    Node n = node(h.root, h.keyLength);
    for (int depth = 0; !n.isLeaf(); ++depth) {
        int i = 0;
        // Descends into the child of the first entry not below the wanted key, since each entry
        // holds its child's greatest key. A key above every entry is absent.
        while (i < n.keys.size() && compareKeys(n.keys[i].key, wanted) < 0)
            ++i;
        if (i == n.keys.size() || depth > 64)
            return std::nullopt;
        n = node(n.children[i], h.keyLength);
    }
    // Returns the first record with an equal key; keys are sorted, so a greater key ends the scan.
    for (const CdxKey& k : n.keys) {
        const int c = compareKeys(k.key, wanted);
        if (c == 0)
            return k.recno;
        if (c > 0)
            break;
    }
    return std::nullopt;
}

void CdxReader::checkSubtree(quint32 offset, const Header& h, int depth, int& leafDepth, QStringList& faults,
                             QByteArray* greatest) const
{
    // Faults are collected rather than thrown, but node() still throws for a link outside the
    // file.
    const Node n = node(offset, h.keyLength);
    if (n.keys.isEmpty() && depth > 0)
        faults << QStringLiteral("пустой узел %1").arg(offset);
    for (int i = 1; i < n.keys.size(); ++i)
        if (keyLess(n.keys[i], n.keys[i - 1]))
            faults << QStringLiteral("ключи узла %1 не по порядку").arg(offset);
    if (n.isLeaf()) {
        // The first leaf fixes leafDepth, and every later leaf must sit at that depth.
        if (leafDepth < 0)
            leafDepth = depth;
        else if (leafDepth != depth)
            faults << QStringLiteral("лист %1 на глубине %2, а не %3").arg(offset).arg(depth).arg(leafDepth);
    } else {
        for (int i = 0; i < n.children.size(); ++i) {
            QByteArray childGreatest;
            checkSubtree(n.children[i], h, depth + 1, leafDepth, faults, &childGreatest);
            // Entry i must equal the greatest key of child i, which find relies on when it
            // descends.
            if (childGreatest != n.keys[i].key)
                faults << QStringLiteral("ключ %1 узла %2 не равен наибольшему ключу потомка")
                              .arg(i)
                              .arg(offset);
        }
    }
    if (greatest && !n.keys.isEmpty())
        *greatest = n.keys.last().key;
}

QStringList CdxReader::check(const QString& tag) const
{
    QStringList faults;
    const Header h = header(tagOffset(tag));
    const Node root = node(h.root, h.keyLength);
    if (!(root.attributes & 1))
        faults << QStringLiteral("корень без признака корня");
    if (root.left != kNone || root.right != kNone)
        faults << QStringLiteral("у корня есть соседи");
    int leafDepth = -1;
    checkSubtree(h.root, h, 0, leafDepth, faults, nullptr);
    // Each level, walked from its leftmost node by right links, must link back by left links and
    // hold the nodes the tree reaches, in order.
    QList<quint32> levelStarts{h.root};
    Node n = root;
    // Gathers each level's leftmost node by following first children from the root.
    while (!n.isLeaf() && !n.children.isEmpty()) {
        levelStarts.append(n.children.first());
        n = node(n.children.first(), h.keyLength);
    }
    for (quint32 start : levelStarts) {
        quint32 previous = kNone;
        quint32 at = start;
        QList<CdxKey> levelKeys;
        for (int guard = 0; at != kNone; ++guard) {
            if (guard > m_data.size() / kPage) {
                faults << QStringLiteral("цикл в цепочке узлов");
                break;
            }
            const Node x = node(at, h.keyLength);
            // Each node's left link must name the node visited before it, or kNone for the first.
            if (x.left != previous)
                faults << QStringLiteral("левая ссылка узла %1").arg(at);
            levelKeys.append(x.keys);
            previous = at;
            at = x.right;
        }
        // Keys across a whole level must be in order; at most one such fault is reported per
        // level.
        for (int i = 1; i < levelKeys.size(); ++i)
            if (keyLess(levelKeys[i], levelKeys[i - 1])) {
                faults << QStringLiteral("ключи уровня не по порядку");
                break;
            }
    }
    return faults;
}

} // namespace dbase
