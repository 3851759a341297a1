// Puts values into the bytes of a dBase record: character fields in the table's code page padded
// with blanks, numbers right-aligned with their decimals, dates as YYYYMMDD, logicals as T/F. Shared
// by the writer of new tables and the updater of existing ones; a value that does not fit throws
// dbase::Error naming the field, record and file.
#pragma once

#include "dbase/DbfField.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace dbase {

class CodePageTable;

class FieldEncoder
{
public:
    FieldEncoder(const QString& path, const QList<DbfField>& fields, CodePage codePage,
                 bool truncateLongText);

    const QString& path() const { return m_path; }
    const QList<DbfField>& fields() const { return m_fields; }
    int recordLength() const { return m_recordLength; }
    int fieldIndex(QAnyStringView name) const; // without regard to case; -1 when absent
    int requireField(QAnyStringView name) const;

    // record points at the record's first byte (the deletion mark); recordIndex is for messages.
    void setText(char* record, qint64 recordIndex, int field, const QString& text);
    void setNumber(char* record, qint64 recordIndex, int field, double value);
    void setInteger(char* record, qint64 recordIndex, int field, qint64 value);
    void setDate(char* record, qint64 recordIndex, int field, const QDate& date);
    void setLogical(char* record, qint64 recordIndex, int field, std::optional<bool> value);
    void setBlank(char* record, int field);

private:
    char* fieldBytes(char* record, int field, FieldType expected) const;
    [[noreturn]] void tooWide(qint64 recordIndex, int field, const QString& value) const;

    QString m_path;
    QList<DbfField> m_fields;
    QList<int> m_offsets;
    int m_recordLength = 1;
    const CodePageTable* m_codePage;
    bool m_truncateLongText;
    QByteArray m_encoded;
};

} // namespace dbase
