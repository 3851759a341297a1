/*
 * Checks the field list, writes the dBase header at once, then keeps finished records in a memory
 * buffer that goes to disk about every mebibyte. A FieldEncoder puts values into the one record
 * being built. appendRecord() copies that record into the buffer and resets it to blanks. close()
 * writes what is left in the buffer and the end mark, then seeks back to fill in the record count,
 * which the header holds as zero until then. After close(), every setter and appendRecord() throw.
 */
#include "dbase/DbfWriter.h"

#include "dbase/Error.h"

#include <cstring>

namespace dbase {
namespace {

// Pending records are written to the file once the buffer holds at least this many bytes (1 MiB).
constexpr qsizetype FlushSize = 1 << 20;

// Stores the low 16 bits of v, low byte first, as every number in the header is stored.
void putLe16(char* p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

// Little-endian: 0x12345678 becomes the bytes 78 56 34 12.
void putLe32(char* p, quint32 v)
{
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

// Returns an empty string when the field is acceptable, otherwise the message. For N and F,
// decimals must be zero or below width - 1: width 10 allows 0 to 8 decimals, since 9 < 9 fails.
QString checkField(const DbfField& f)
{
    if (f.name.isEmpty() || f.name.size() > 10)
        return QStringLiteral("имя поля \"%1\" должно содержать от 1 до 10 символов").arg(f.name);
    for (QChar c : f.name) {
        // Rejects control characters, the space, DEL and every non-ASCII character.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return QStringLiteral("имя поля \"%1\" должно состоять из латинских букв, цифр и знаков")
                .arg(f.name);
    }
    bool ok = false;
    switch (f.type) {
    case FieldType::Character: ok = f.width >= 1 && f.width <= 65535 && f.decimals == 0; break;
    case FieldType::Numeric:
    case FieldType::Float:
        ok =
            f.width >= 1 && f.width <= 20 && f.decimals >= 0 && (f.decimals == 0 || f.decimals < f.width - 1);
        break;
    case FieldType::Date: ok = f.width == 8 && f.decimals == 0; break;
    case FieldType::Logical: ok = f.width == 1 && f.decimals == 0; break;
    // Fields of any other type cannot be created by this writer.
    case FieldType::Other: ok = false; break;
    }
    if (!ok)
        return QStringLiteral("недопустимые тип, ширина или число десятичных знаков поля %1").arg(f.name);
    return {};
}

} // namespace

DbfWriter::DbfWriter(const QString& path, const QList<DbfField>& fields, const DbfWriteOptions& options)
    : m_path(path), m_fields(fields), m_options(options), m_file(path)
{
    auto fail = [&](const QString& what) {
        throw Error(QStringLiteral("Не удалось создать файл \"%1\": %2").arg(displayPath(path), what));
    };
    if (m_fields.isEmpty())
        fail(QStringLiteral("нет полей"));
    // Starts at 1 for the deletion-mark byte that comes before the fields of every record.
    qint64 recordLength = 1;
    for (DbfField& f : m_fields) {
        const QString problem = checkField(f);
        if (!problem.isEmpty())
            fail(problem);
        // Normalized inside m_fields, so that the header and the encoder built below both see
        // upper-case names and the type code.
        f.name = f.name.toUpper();
        f.typeCode = char(f.type);
        // Compared without regard to case, so names that differ only in case are caught even when
        // the later one is not yet upper-cased.
        for (const DbfField& other : m_fields) {
            if (&other != &f && other.name.compare(f.name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("поле %1 указано дважды").arg(f.name));
        }
        recordLength += f.width;
    }
    // The 32-byte file header, one 32-byte descriptor per field and the 0x0D terminator: 3 fields
    // give 129 bytes.
    const qint64 headerLength = 32 + 32 * qint64(m_fields.size()) + 1;
    // Both lengths are stored in 16 bits, at offsets 8 and 10.
    if (recordLength > 65535 || headerLength > 65535)
        fail(QStringLiteral("слишком длинная запись"));

    QByteArray header(headerLength, '\0');
    char* h = header.data();
    const QDate today = m_options.lastUpdate.isValid() ? m_options.lastUpdate : QDate::currentDate();
    h[0] = 0x03;
    // The year is one byte counted from 1900, so years before 1900 or after 2155 are clamped.
    h[1] = char(qBound(0, today.year() - 1900, 255));
    h[2] = char(today.month());
    h[3] = char(today.day());
    putLe32(h + 4, 0); // record count, written by close()
    putLe16(h + 8, quint32(headerLength));
    putLe16(h + 10, quint32(recordLength));
    h[29] = char(languageDriver(m_options.codePage));
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const DbfField& f = m_fields[i];
        char* d = h + 32 + 32 * i;
        const QByteArray name = f.name.toLatin1();
        // The name has at most 10 ASCII bytes, so the zero-filled header leaves it zero-terminated
        // before the type code at byte 11.
        std::memcpy(d, name.constData(), size_t(name.size()));
        d[11] = f.typeCode;
        // Width 300 is stored as 44 and 1: the low byte, then the high byte in place of the
        // decimals.
        if (f.type == FieldType::Character) {
            d[16] = char(f.width & 0xFF); // wide character fields: high byte of the width here
            d[17] = char(f.width >> 8);
        } else {
            d[16] = char(f.width);
            d[17] = char(f.decimals);
        }
    }
    h[headerLength - 1] = 0x0D;

    // Truncate replaces any existing file of this name.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(m_file.errorString());
    if (m_file.write(header) != header.size())
        fail(m_file.errorString());
    // Built only after the loop above, because the encoder keeps its own copy of the normalized
    // fields.
    m_encoder.emplace(path, m_fields, m_options.codePage, m_options.truncateLongText);
    // All blanks: a space as the deletion mark means a live record, and every field starts blank.
    m_record = QByteArray(recordLength, ' ');
    // The buffer never holds more than FlushSize plus one record before it is flushed, so it does
    // not need to grow past this reservation.
    m_pending.reserve(FlushSize + recordLength);
}

DbfWriter::~DbfWriter()
{
    try {
        close();
    } catch (const Error&) {
        // A destructor must not throw; close() reports the error to callers that call it.
    }
}

int DbfWriter::fieldIndex(QAnyStringView name) const
{
    return m_encoder->fieldIndex(name);
}

int DbfWriter::requireField(QAnyStringView name) const
{
    return m_encoder->requireField(name);
}

// Every setter goes through here, so setting a value after close() throws.
char* DbfWriter::record()
{
    if (m_closed)
        throw Error(QStringLiteral("Файл \"%1\" уже закрыт").arg(displayPath(m_path)));
    return m_record.data();
}

void DbfWriter::setText(int field, const QString& text)
{
    m_encoder->setText(record(), m_recordCount, field, text);
}

void DbfWriter::setNumber(int field, double value)
{
    m_encoder->setNumber(record(), m_recordCount, field, value);
}

void DbfWriter::setNumber(int field, std::optional<double> value)
{
    // An empty optional writes blanks instead of a number.
    if (value)
        m_encoder->setNumber(record(), m_recordCount, field, *value);
    else
        m_encoder->setBlank(record(), field);
}

void DbfWriter::setInteger(int field, qint64 value)
{
    m_encoder->setInteger(record(), m_recordCount, field, value);
}

void DbfWriter::setDate(int field, const QDate& date)
{
    m_encoder->setDate(record(), m_recordCount, field, date);
}

void DbfWriter::setLogical(int field, std::optional<bool> value)
{
    m_encoder->setLogical(record(), m_recordCount, field, value);
}

void DbfWriter::setBlank(int field)
{
    m_encoder->setBlank(record(), field);
}

void DbfWriter::appendRecord()
{
    if (m_closed)
        throw Error(QStringLiteral("Файл \"%1\" уже закрыт").arg(displayPath(m_path)));
    // The header holds the count in 32 bits.
    if (m_recordCount == 0xFFFFFFFFLL)
        throw Error(QStringLiteral("Слишком много записей для файла \"%1\"").arg(displayPath(m_path)));
    // Copies the finished record; until this increment, m_recordCount is its zero-based index in
    // the setters' messages.
    m_pending.append(m_record);
    std::memset(m_record.data(), ' ', size_t(m_record.size()));
    ++m_recordCount;
    if (m_pending.size() >= FlushSize)
        flush();
}

// When the write fails, the buffer is kept and Error is thrown; close() then closes the file and
// rethrows.
void DbfWriter::flush()
{
    if (m_pending.isEmpty())
        return;
    if (m_file.write(m_pending) != m_pending.size())
        throw Error(
            QStringLiteral("Ошибка записи в файл \"%1\": %2").arg(displayPath(m_path), m_file.errorString()));
    m_pending.clear();
}

void DbfWriter::close()
{
    if (m_closed)
        return;
    // Set before any write, so that a failed close() is not tried again by a second call or by the
    // destructor.
    m_closed = true;
    auto fail = [&]() {
        const QString message =
            QStringLiteral("Ошибка записи в файл \"%1\": %2").arg(displayPath(m_path), m_file.errorString());
        m_file.close();
        throw Error(message);
    };
    try {
        flush();
    } catch (const Error&) {
        m_file.close();
        throw;
    }
    char count[4];
    putLe32(count, quint32(m_recordCount));
    // The 0x1A end mark follows the last record; then the zero count at offset 4 is overwritten
    // and the data is pushed to the device.
    if (m_file.write("\x1A", 1) != 1 || !m_file.seek(4) || m_file.write(count, 4) != 4 || !m_file.flush())
        fail();
    m_file.close();
    // Closing can itself fail while it writes buffered data, and that failure shows only in
    // error().
    if (m_file.error() != QFileDevice::NoError)
        fail();
}

} // namespace dbase
