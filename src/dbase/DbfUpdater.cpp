/*
 * Edits a dBase table held whole in memory and writes it back in one piece. It loads the table
 * through DbfTable, then changes bytes in the table's m_data through pointers from recordBytes,
 * with the encoder turning each value into field bytes. appendRecord grows m_data by one blank
 * record. fileContent stamps the last-update date and record count into the header and adds the
 * end mark. save replaces the file through QSaveFile.
 */
#include "dbase/DbfUpdater.h"

#include "dbase/Error.h"

#include <QSaveFile>

#include <cstring>

namespace dbase {

DbfUpdater::DbfUpdater(const QString& path, CodePage codePage, bool truncateLongText)
    : m_table(path, codePage), m_encoder(path, m_table.fields(), m_table.codePage(), truncateLongText)
{
    // Keep exactly the header and the counted records; what followed them (the end mark, stray
    // bytes) is written anew on save.
    m_table.m_data.truncate(m_table.m_headerLength + m_table.m_recordCount * m_table.m_recordLength);
}

char* DbfUpdater::recordBytes(qint64 record)
{
    // recordData is called only to check the index. The pointer comes from m_data.data(), which is
    // writable, and stays valid only until appendRecord may reallocate m_data.
    m_table.recordData(record); // checks the index
    return m_table.m_data.data() + m_table.m_headerLength + record * m_table.m_recordLength;
}

void DbfUpdater::setText(qint64 record, int field, const QString& text)
{
    m_encoder.setText(recordBytes(record), record, field, text);
}

void DbfUpdater::setNumber(qint64 record, int field, std::optional<double> value)
{
    // An empty optional clears the field to blanks rather than writing a number.
    if (value)
        m_encoder.setNumber(recordBytes(record), record, field, *value);
    else
        m_encoder.setBlank(recordBytes(record), field);
}

void DbfUpdater::setInteger(qint64 record, int field, qint64 value)
{
    m_encoder.setInteger(recordBytes(record), record, field, value);
}

void DbfUpdater::setDate(qint64 record, int field, const QDate& date)
{
    m_encoder.setDate(recordBytes(record), record, field, date);
}

void DbfUpdater::setLogical(qint64 record, int field, std::optional<bool> value)
{
    m_encoder.setLogical(recordBytes(record), record, field, value);
}

void DbfUpdater::setDeleted(qint64 record, bool deleted)
{
    recordBytes(record)[0] = deleted ? '*' : ' ';
}

qint64 DbfUpdater::appendRecord()
{
    // The header stores the count in 32 bits, so 0xFFFFFFFF records is the most a file can hold.
    if (m_table.m_recordCount >= 0xFFFFFFFFLL)
        throw Error(
            QStringLiteral("Слишком много записей для файла \"%1\"").arg(displayPath(m_table.path())));
    // A new record is all spaces: its deletion byte marks it as not deleted and every field reads
    // as blank.
    m_table.m_data.append(QByteArray(m_table.m_recordLength, ' '));
    return m_table.m_recordCount++;
}

QByteArray DbfUpdater::fileContent(const QDate& lastUpdate)
{
    QByteArray& d = m_table.m_data;
    const QDate date = lastUpdate.isValid() ? lastUpdate : QDate::currentDate();
    // The year is stored as years since 1900, clamped to one byte.
    d[1] = char(qBound(0, date.year() - 1900, 255));
    d[2] = char(date.month());
    d[3] = char(date.day());
    const auto count = quint32(m_table.m_recordCount);
    // The record count is written little-endian into bytes 4 to 7.
    for (int i = 0; i < 4; ++i)
        d[4 + i] = char((count >> (8 * i)) & 0xFF);
    // The 0x1A end mark goes on a copy; m_data keeps the updated header but not the mark, so save
    // can be called again.
    return d + QByteArray("\x1A", 1);
}

void DbfUpdater::save(const QDate& lastUpdate)
{
    const QByteArray content = fileContent(lastUpdate);
    QSaveFile file(m_table.path());
    // QSaveFile writes to a temporary file and replaces the table only on commit, so a failed
    // write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Error(QStringLiteral("Ошибка записи в файл \"%1\": %2")
                        .arg(displayPath(m_table.path()), file.errorString()));
}

} // namespace dbase
