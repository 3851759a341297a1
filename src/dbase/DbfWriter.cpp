#include "dbase/DbfWriter.h"

#include "dbase/CodePageTable.h"
#include "dbase/DbfNumber.h"
#include "dbase/Error.h"

#include <cstring>

namespace dbase {
namespace {

constexpr qsizetype FlushSize = 1 << 20;

void putLe16(char* p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

void putLe32(char* p, quint32 v)
{
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

QString checkField(const DbfField& f)
{
    if (f.name.isEmpty() || f.name.size() > 10)
        return QStringLiteral("имя поля \"%1\" должно содержать от 1 до 10 символов").arg(f.name);
    for (QChar c : f.name) {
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
    qint64 recordLength = 1;
    for (DbfField& f : m_fields) {
        const QString problem = checkField(f);
        if (!problem.isEmpty())
            fail(problem);
        f.name = f.name.toUpper();
        f.typeCode = char(f.type);
        for (qsizetype i = 0; i < m_offsets.size(); ++i) {
            if (m_fields[i].name == f.name)
                fail(QStringLiteral("поле %1 указано дважды").arg(f.name));
        }
        m_offsets.append(int(recordLength));
        recordLength += f.width;
    }
    const qint64 headerLength = 32 + 32 * qint64(m_fields.size()) + 1;
    if (recordLength > 65535 || headerLength > 65535)
        fail(QStringLiteral("слишком длинная запись"));

    QByteArray header(headerLength, '\0');
    char* h = header.data();
    const QDate today = m_options.lastUpdate.isValid() ? m_options.lastUpdate : QDate::currentDate();
    h[0] = 0x03;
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
        std::memcpy(d, name.constData(), size_t(name.size()));
        d[11] = f.typeCode;
        if (f.type == FieldType::Character) {
            d[16] = char(f.width & 0xFF); // wide character fields: high byte of the width here
            d[17] = char(f.width >> 8);
        } else {
            d[16] = char(f.width);
            d[17] = char(f.decimals);
        }
    }
    h[headerLength - 1] = 0x0D;

    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(m_file.errorString());
    if (m_file.write(header) != header.size())
        fail(m_file.errorString());
    m_record = QByteArray(recordLength, ' ');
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
    for (int i = 0; i < m_fields.size(); ++i) {
        if (QAnyStringView::compare(m_fields[i].name, name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DbfWriter::requireField(QAnyStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("В файле \"%1\" нет поля %2").arg(displayPath(m_path), name.toString()));
    return i;
}

char* DbfWriter::fieldBytes(int field, FieldType expected)
{
    if (m_closed)
        throw Error(QStringLiteral("Файл \"%1\" уже закрыт").arg(displayPath(m_path)));
    if (field < 0 || field >= m_fields.size())
        throw Error(QStringLiteral("В файле \"%1\" нет поля №%2").arg(displayPath(m_path)).arg(field + 1));
    const FieldType type = m_fields[field].type;
    const bool matches = type == expected || (expected == FieldType::Numeric && type == FieldType::Float);
    if (!matches)
        throw Error(QStringLiteral("Поле %1 файла \"%2\" имеет другой тип (%3)")
                        .arg(m_fields[field].name, displayPath(m_path), QChar(m_fields[field].typeCode)));
    return m_record.data() + m_offsets[field];
}

void DbfWriter::tooWide(int field, const QString& value) const
{
    const DbfField& f = m_fields[field];
    throw Error(QStringLiteral("Значение \"%1\" не помещается в поле %2 (%3;%4;%5) файла \"%6\", запись №%7")
                    .arg(value, f.name, QChar(f.typeCode))
                    .arg(f.width)
                    .arg(f.decimals)
                    .arg(displayPath(m_path))
                    .arg(m_recordCount + 1));
}

void DbfWriter::setText(int field, const QString& text)
{
    char* out = fieldBytes(field, FieldType::Character);
    const qsizetype width = m_fields[field].width;
    m_encoded.clear();
    CodePageTable::of(m_options.codePage).encode(text, m_encoded);
    qsizetype n = m_encoded.size();
    if (n > width) {
        // Trailing blanks would be padding anyway; anything else is data.
        while (n > width && m_encoded[n - 1] == ' ')
            --n;
        if (n > width && !m_options.truncateLongText)
            tooWide(field, text);
        n = qMin(n, width);
    }
    std::memcpy(out, m_encoded.constData(), size_t(n));
    std::memset(out + n, ' ', size_t(width - n));
}

void DbfWriter::setNumber(int field, double value)
{
    char* out = fieldBytes(field, FieldType::Numeric);
    const DbfField& f = m_fields[field];
    if (!number::format(value, f.width, f.decimals, out))
        tooWide(field, QString::number(value, 'g', 17));
}

void DbfWriter::setNumber(int field, std::optional<double> value)
{
    if (value) {
        setNumber(field, *value);
    } else {
        fieldBytes(field, FieldType::Numeric);
        setBlank(field);
    }
}

void DbfWriter::setInteger(int field, qint64 value)
{
    char* out = fieldBytes(field, FieldType::Numeric);
    const DbfField& f = m_fields[field];
    if (!number::format(value, f.width, f.decimals, out))
        tooWide(field, QString::number(value));
}

void DbfWriter::setDate(int field, const QDate& date)
{
    char* out = fieldBytes(field, FieldType::Date);
    if (!date.isValid()) {
        std::memset(out, ' ', 8);
        return;
    }
    if (date.year() < 1 || date.year() > 9999)
        tooWide(field, date.toString(Qt::ISODate));
    const QByteArray text = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    std::memcpy(out, text.constData(), 8);
}

void DbfWriter::setLogical(int field, std::optional<bool> value)
{
    char* out = fieldBytes(field, FieldType::Logical);
    *out = value ? (*value ? 'T' : 'F') : '?';
}

void DbfWriter::setBlank(int field)
{
    if (field < 0 || field >= m_fields.size())
        throw Error(QStringLiteral("В файле \"%1\" нет поля №%2").arg(displayPath(m_path)).arg(field + 1));
    std::memset(m_record.data() + m_offsets[field], ' ', size_t(m_fields[field].width));
}

void DbfWriter::appendRecord()
{
    if (m_closed)
        throw Error(QStringLiteral("Файл \"%1\" уже закрыт").arg(displayPath(m_path)));
    if (m_recordCount == 0xFFFFFFFFLL)
        throw Error(QStringLiteral("Слишком много записей для файла \"%1\"").arg(displayPath(m_path)));
    m_pending.append(m_record);
    std::memset(m_record.data(), ' ', size_t(m_record.size()));
    ++m_recordCount;
    if (m_pending.size() >= FlushSize)
        flush();
}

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
    if (m_file.write("\x1A", 1) != 1 || !m_file.seek(4) || m_file.write(count, 4) != 4 || !m_file.flush())
        fail();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail();
}

} // namespace dbase
