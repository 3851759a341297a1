/*
 * Computes the byte offset of each field within a record once, then writes typed values into the
 * caller's record buffer at those offsets, after checking the field index and type. Text is
 * converted through the code page table into a member buffer reused by each call, and numbers go
 * through number::format. Any value that does not fit ends in tooWide, which throws with a
 * one-based record number. The caller must pass a buffer of recordLength() bytes; its size is not
 * checked here.
 */
#include "dbase/FieldEncoder.h"

#include "dbase/CodePageTable.h"
#include "dbase/DbfNumber.h"
#include "dbase/Error.h"

#include <cstring>

namespace dbase {

FieldEncoder::FieldEncoder(const QString& path, const QList<DbfField>& fields, CodePage codePage,
                           bool truncateLongText)
    : m_path(path), m_fields(fields), m_codePage(&CodePageTable::of(codePage)),
      m_truncateLongText(truncateLongText)
{
    // Offsets start at 1, after the deletion mark: widths 10 and 8 give offsets 1 and 11 and a
    // record length of 19.
    for (const DbfField& f : m_fields) {
        m_offsets.append(m_recordLength);
        m_recordLength += f.width;
    }
}

int FieldEncoder::fieldIndex(QAnyStringView name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // Returns the first match, so when two fields share a name, the earlier one is used.
        if (QAnyStringView::compare(m_fields[i].name, name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int FieldEncoder::requireField(QAnyStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("В файле \"%1\" нет поля %2").arg(displayPath(m_path), name.toString()));
    return i;
}

char* FieldEncoder::fieldBytes(char* record, int field, FieldType expected) const
{
    // Messages number fields from 1.
    if (field < 0 || field >= m_fields.size())
        throw Error(QStringLiteral("В файле \"%1\" нет поля №%2").arg(displayPath(m_path)).arg(field + 1));
    const FieldType type = m_fields[field].type;
    // A Float field also takes values written for Numeric; no other type can stand in for another.
    const bool matches = type == expected || (expected == FieldType::Numeric && type == FieldType::Float);
    if (!matches)
        throw Error(QStringLiteral("Поле %1 файла \"%2\" имеет другой тип (%3)")
                        .arg(m_fields[field].name, displayPath(m_path), QChar(m_fields[field].typeCode)));
    return record + m_offsets[field];
}

void FieldEncoder::tooWide(qint64 recordIndex, int field, const QString& value) const
{
    const DbfField& f = m_fields[field];
    throw Error(QStringLiteral("Значение \"%1\" не помещается в поле %2 (%3;%4;%5) файла \"%6\", запись №%7")
                    .arg(value, f.name, QChar(f.typeCode))
                    .arg(f.width)
                    .arg(f.decimals)
                    .arg(displayPath(m_path))
                    .arg(recordIndex + 1));
}

void FieldEncoder::setText(char* record, qint64 recordIndex, int field, const QString& text)
{
    char* out = fieldBytes(record, field, FieldType::Character);
    const qsizetype width = m_fields[field].width;
    m_encoded.clear();
    m_codePage->encode(text, m_encoded);
    qsizetype n = m_encoded.size();
    // With width 5, "abc   " (6 bytes) trims to 3 bytes and fits, while "abcdef" throws, or is cut
    // to "abcde" when truncation is on.
    if (n > width) {
        // Trailing blanks would be padding anyway; anything else is data.
        while (n > width && m_encoded[n - 1] == ' ')
            --n;
        if (n > width && !m_truncateLongText)
            tooWide(recordIndex, field, text);
        n = qMin(n, width);
    }
    std::memcpy(out, m_encoded.constData(), size_t(n));
    // The rest of the field is filled with blanks.
    std::memset(out + n, ' ', size_t(width - n));
}

void FieldEncoder::setNumber(char* record, qint64 recordIndex, int field, double value)
{
    char* out = fieldBytes(record, field, FieldType::Numeric);
    const DbfField& f = m_fields[field];
    // A false result means the value does not fit; the message shows it with 17 significant
    // digits, so the double is given in full.
    if (!number::format(value, f.width, f.decimals, out))
        tooWide(recordIndex, field, QString::number(value, 'g', 17));
}

void FieldEncoder::setInteger(char* record, qint64 recordIndex, int field, qint64 value)
{
    char* out = fieldBytes(record, field, FieldType::Numeric);
    const DbfField& f = m_fields[field];
    if (!number::format(value, f.width, f.decimals, out))
        tooWide(recordIndex, field, QString::number(value));
}

void FieldEncoder::setDate(char* record, qint64 recordIndex, int field, const QDate& date)
{
    char* out = fieldBytes(record, field, FieldType::Date);
    // A null or invalid date writes an empty field of 8 blanks.
    if (!date.isValid()) {
        std::memset(out, ' ', 8);
        return;
    }
    // Only years of one to four digits fit the eight characters YYYYMMDD.
    if (date.year() < 1 || date.year() > 9999)
        tooWide(recordIndex, field, date.toString(Qt::ISODate));
    const QByteArray text = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    std::memcpy(out, text.constData(), 8);
}

void FieldEncoder::setLogical(char* record, qint64, int field, std::optional<bool> value)
{
    // Writes T, F, or '?' when the optional is empty; recordIndex is unused because a single
    // character always fits.
    char* out = fieldBytes(record, field, FieldType::Logical);
    *out = value ? (*value ? 'T' : 'F') : '?';
}

void FieldEncoder::setBlank(char* record, int field)
{
    // No type check here: a field of any type can be blanked, with spaces over its full width.
    if (field < 0 || field >= m_fields.size())
        throw Error(QStringLiteral("В файле \"%1\" нет поля №%2").arg(displayPath(m_path)).arg(field + 1));
    std::memset(record + m_offsets[field], ' ', size_t(m_fields[field].width));
}

} // namespace dbase
