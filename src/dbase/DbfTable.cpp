/*
 * Parses a dBase header, checking the version byte, the header and record lengths, the code page
 * mark and the field descriptors, and records the offset of each field inside a record. The
 * records come either from m_data holding the whole file or, for a streamed table, from a window
 * read from m_file. recordData is the single point that checks the record index and chooses
 * between the two. fieldData adds the field check, and the value readers decode the bytes they
 * return. Every damaged-file error goes through fail, which names the file.
 */
#include "dbase/DbfTable.h"

#include "dbase/CodePageTable.h"
#include "dbase/DbfNumber.h"
#include "dbase/Error.h"

#include <QFile>

namespace dbase {
namespace {

constexpr qsizetype FileHeaderSize = 32;
constexpr qsizetype DescriptorSize = 32;
constexpr char HeaderTerminator = 0x0D;

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // The bytes are read as unsigned char so that bytes of 0x80 and above are not sign-extended
    // when shifted.
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}

// Version bytes of dBase III/IV and FoxPro tables (with or without memo files).
bool knownVersion(quint8 v)
{
    switch (v) {
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xE5:
    case 0xF5:
    case 0xFB: return true;
    default: return false;
    }
}

// Type codes are matched case-insensitively; unknown codes become Other, whose values are still
// readable through text and raw.
FieldType typeOf(char code)
{
    switch (code) {
    case 'C':
    case 'c': return FieldType::Character;
    case 'N':
    case 'n': return FieldType::Numeric;
    case 'F':
    case 'f': return FieldType::Float;
    case 'D':
    case 'd': return FieldType::Date;
    case 'L':
    case 'l': return FieldType::Logical;
    default: return FieldType::Other;
    }
}

bool isPadding(char c)
{
    return c == ' ' || c == '\0';
}

} // namespace

DbfTable::DbfTable(const QString& path, CodePage unmarked) : m_path(path), m_codePage(unmarked)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(displayPath(path), file.errorString()));
    // The whole file is held in m_data, so parse checks the header against the size actually read.
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(
            QStringLiteral("Ошибка чтения файла \"%1\": %2").arg(displayPath(path), file.errorString()));
    parse(m_data.size());
}

DbfTable::DbfTable(const QString& name, CodePage codePage, const QByteArray& bytes)
    : m_path(name), m_codePage(codePage), m_data(bytes)
{
    parse(m_data.size());
}

DbfTable DbfTable::fromBytes(const QByteArray& bytes, const QString& name, CodePage unmarked)
{
    return DbfTable(name, unmarked, bytes);
}

DbfTable DbfTable::streamed(const QString& path, CodePage unmarked)
{
    // The file is held by a shared pointer, so copies of the table share one open file and its
    // read position.
    auto file = std::make_shared<QFile>(path);
    // Unbuffered: the window is the only copy of the records read.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Error(
            QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(displayPath(path), file->errorString()));
    QByteArray header = file->read(FileHeaderSize);
    // The header's own length (bytes 8-9) tells how much more of it to read.
    if (header.size() == FileHeaderSize)
        header += file->read(qMax<qint64>(0, qint64(le16(header.constData() + 8)) - FileHeaderSize));
    if (file->error() != QFileDevice::NoError)
        throw Error(
            QStringLiteral("Ошибка чтения файла \"%1\": %2").arg(displayPath(path), file->errorString()));
    DbfTable table(HeaderOnly{}, path, unmarked);
    table.m_data = header;
    // parse gets the size of the whole file while m_data holds only the header; the length checks
    // use both.
    table.parse(file->size());
    table.m_file = std::move(file);
    return table;
}

void DbfTable::parse(qint64 size)
{
    const char* d = m_data.constData();

    // The smallest table is a 32-byte file header, one 32-byte descriptor and the terminator, 65
    // bytes.
    if (size < FileHeaderSize + DescriptorSize + 1 || m_data.size() < FileHeaderSize ||
        !knownVersion(quint8(d[0])))
        fail(QStringLiteral("файл не является таблицей dBase"));
    m_headerLength = le16(d + 8);
    m_recordLength = le16(d + 10);
    const quint32 declaredCount = le32(d + 4);
    // The m_data.size() bound matters for streamed tables: it catches a header length larger than
    // the bytes actually read.
    if (m_headerLength < FileHeaderSize + DescriptorSize + 1 || m_headerLength > size ||
        m_headerLength > m_data.size())
        fail(QStringLiteral("неверная длина заголовка (%1 байт при размере файла %2)")
                 .arg(m_headerLength)
                 .arg(size));
    // The mark is read before the descriptors so that field names are decoded in the code page of
    // the file.
    readCodePageMark(quint8(d[29]));

    // Field descriptors up to the terminator; a FoxPro header has more bytes after it.
    qsizetype pos = FileHeaderSize;
    int recordPos = 1; // byte 0 of a record is the deletion mark
    while (pos < m_headerLength && d[pos] != HeaderTerminator) {
        if (pos + DescriptorSize > m_headerLength)
            fail(QStringLiteral("описания полей не заканчиваются признаком конца"));
        const char* f = d + pos;
        qsizetype nameLength = 0;
        // A name fills at most 11 bytes and ends at the first NUL.
        while (nameLength < 11 && f[nameLength] != '\0')
            ++nameLength;
        DbfField field;
        field.name = CodePageTable::of(m_codePage).decode(f, nameLength).trimmed();
        field.typeCode = f[11];
        field.type = typeOf(f[11]);
        const auto b16 = static_cast<unsigned char>(f[16]);
        const auto b17 = static_cast<unsigned char>(f[17]);
        if (field.type == FieldType::Character) {
            // Example: width byte 44 with 1 in the next byte gives a Character field of 44 + 256 =
            // 300 bytes.
            field.width = b16 + 256 * b17; // wide character fields keep the high byte in "decimals"
        } else {
            field.width = b16;
            field.decimals = b17;
        }
        if (field.name.isEmpty() || field.width == 0)
            fail(QStringLiteral("неверное описание поля №%1").arg(m_fields.size() + 1));
        // Offsets start at 1. Fields of widths 10 and 8 get offsets 1 and 11, and recordPos ends
        // at 19.
        m_offsets.append(recordPos);
        recordPos += field.width;
        m_fields.append(field);
        pos += DescriptorSize;
    }
    // The loop ran to the end of the header without finding the terminator.
    if (pos >= m_headerLength)
        fail(QStringLiteral("в заголовке нет признака конца описаний полей"));
    if (m_fields.isEmpty())
        fail(QStringLiteral("в таблице нет полей"));
    // A record may be longer than its fields; the extra bytes are never read.
    if (m_recordLength < recordPos)
        fail(
            QStringLiteral("длина записи %1 меньше суммы ширин полей %2").arg(m_recordLength).arg(recordPos));

    // Records: trust the header's count only as far as the file holds whole records. A count a
    // little below what the file holds (a writer that did not update it) reads the counted ones;
    // a count above it means the file was cut short.
    const qint64 available = (size - m_headerLength) / m_recordLength;
    if (qint64(declaredCount) > available)
        fail(QStringLiteral("файл обрезан: в заголовке %1 записей, а в файле помещается %2")
                 .arg(declaredCount)
                 .arg(available));
    m_recordCount = declaredCount;
}

void DbfTable::readCodePageMark(quint8 mark)
{
    // Without a mark the page stays as the caller passed it to the constructor.
    if (mark == 0)
        return; // no mark: the code page the caller expects
    const std::optional<CodePage> page = codePageOfLanguageDriver(mark);
    if (!page) {
        const QString name = languageDriverName(mark);
        // Two upper-case hex digits, so mark 0x7 prints as "07".
        const QString hex = QString::number(mark, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        throw Error(QStringLiteral("Файл \"%1\" записан %2 (метка 0x%3); читаются таблицы только в кодовых "
                                   "страницах 866 и 1251. Сохраните файл в одной из них.")
                        .arg(displayPath(m_path),
                             name.isEmpty() ? QStringLiteral("в неизвестной кодовой странице")
                                            : QStringLiteral("в кодовой странице ") + name,
                             hex));
    }
    m_codePage = *page;
}

void DbfTable::fail(const QString& what) const
{
    throw Error(QStringLiteral("Файл \"%1\" повреждён: %2").arg(displayPath(m_path), what));
}

quint8 DbfTable::version() const
{
    return quint8(m_data[0]);
}

quint8 DbfTable::languageDriver() const
{
    return quint8(m_data[29]);
}

QDate DbfTable::lastUpdate() const
{
    const auto* u = reinterpret_cast<const unsigned char*>(m_data.constData());
    // The year byte counts from 1900; QDate gives a null date for an impossible month or day.
    return QDate(1900 + u[1], u[2], u[3]);
}

int DbfTable::fieldIndex(QAnyStringView name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (QAnyStringView::compare(m_fields[i].name, name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DbfTable::requireField(QAnyStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("В файле \"%1\" нет поля %2").arg(displayPath(m_path), name.toString()));
    return i;
}

const char* DbfTable::recordData(qint64 record) const
{
    // Checked in both modes, before any pointer arithmetic.
    if (record < 0 || record >= m_recordCount)
        throw Error(QStringLiteral("В файле \"%1\" нет записи №%2").arg(displayPath(m_path)).arg(record + 1));
    if (!m_file)
        return m_data.constData() + m_headerLength + record * m_recordLength;
    if (record < m_windowFirst || record >= m_windowFirst + m_windowCount) {
        constexpr qint64 WindowBytes = 1 << 20;
        // About 1 MiB of records at a time, at least one, and never past the last counted record.
        // A 300-byte record gives 1048576 / 300 = 3495 records per window.
        const qint64 count = qMin(qMax<qint64>(1, WindowBytes / m_recordLength), m_recordCount - record);
        // The window is marked empty before refilling, so a failed or short read that throws
        // cannot leave a stale range pointing at half-overwritten bytes.
        m_windowCount = 0;
        m_window.resize(qsizetype(count * m_recordLength));
        if (!m_file->seek(m_headerLength + record * m_recordLength) ||
            m_file->read(m_window.data(), m_window.size()) != m_window.size())
            fail(QStringLiteral("не удалось прочитать запись №%1").arg(record + 1));
        m_windowFirst = record;
        m_windowCount = count;
    }
    return m_window.constData() + (record - m_windowFirst) * m_recordLength;
}

const char* DbfTable::fieldData(qint64 record, int field) const
{
    const char* r = recordData(record);
    // The record is checked before the field, so a bad record index is the error reported when
    // both are wrong.
    if (field < 0 || field >= m_fields.size())
        throw Error(QStringLiteral("В файле \"%1\" нет поля №%2").arg(displayPath(m_path)).arg(field + 1));
    return r + m_offsets[field];
}

bool DbfTable::isDeleted(qint64 record) const
{
    return recordData(record)[0] == '*';
}

QByteArray DbfTable::raw(qint64 record, int field) const
{
    return QByteArray(fieldData(record, field), m_fields[field].width);
}

QString DbfTable::text(qint64 record, int field) const
{
    const char* p = fieldData(record, field);
    qsizetype begin = 0;
    qsizetype end = m_fields[field].width;
    // Trailing spaces and NULs are trimmed for every type. Leading ones are trimmed only for
    // non-character fields, since a Character field keeps its leading blanks as data.
    while (end > 0 && isPadding(p[end - 1]))
        --end;
    if (m_fields[field].type != FieldType::Character) {
        while (begin < end && isPadding(p[begin]))
            ++begin;
    }
    return CodePageTable::of(m_codePage).decode(p + begin, end - begin);
}

std::optional<double> DbfTable::number(qint64 record, int field) const
{
    const char* p = fieldData(record, field);
    double value = 0;
    // Parses any field type, so a number kept in a Character field is read the same way.
    switch (number::parse(p, m_fields[field].width, value)) {
    case number::ParseResult::Value: return value;
    case number::ParseResult::Blank: return std::nullopt;
    case number::ParseResult::Invalid: break;
    }
    throw Error(QStringLiteral("Файл \"%1\", запись №%2, поле %3: \"%4\" не является числом")
                    .arg(displayPath(m_path))
                    .arg(record + 1)
                    .arg(m_fields[field].name, text(record, field)));
}

QDate DbfTable::date(qint64 record, int field) const
{
    const char* p = fieldData(record, field);
    const qsizetype width = m_fields[field].width;
    bool blank = true;
    // A field of only spaces, NULs or '0' digits, such as "00000000", is a blank date.
    for (qsizetype i = 0; i < width && blank; ++i)
        blank = isPadding(p[i]) || p[i] == '0';
    if (blank)
        return {};
    int parts[3] = {0, 0, 0};
    const int lengths[3] = {4, 2, 2};
    // Only an 8-byte YYYYMMDD field can be valid; any other width, a non-digit, or digits forming
    // an impossible month or day throw.
    bool ok = width == 8;
    for (int k = 0, i = 0; k < 3 && ok; ++k) {
        for (int j = 0; j < lengths[k]; ++j, ++i) {
            if (p[i] < '0' || p[i] > '9') {
                ok = false;
                break;
            }
            parts[k] = parts[k] * 10 + (p[i] - '0');
        }
    }
    const QDate result = ok ? QDate(parts[0], parts[1], parts[2]) : QDate();
    if (!result.isValid())
        throw Error(QStringLiteral("Файл \"%1\", запись №%2, поле %3: \"%4\" не является датой")
                        .arg(displayPath(m_path))
                        .arg(record + 1)
                        .arg(m_fields[field].name, text(record, field)));
    return result;
}

std::optional<bool> DbfTable::logical(qint64 record, int field) const
{
    // Only the first byte decides; anything else, "?" included, is unknown.
    switch (fieldData(record, field)[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y': return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n': return false;
    default: return std::nullopt;
    }
}

} // namespace dbase
