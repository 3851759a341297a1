// Creates a dBase IV table (no memo) and appends records to it. Values are set on the record being
// built and appendRecord() writes it; close() completes the header (record count) and the end mark.
// A value that does not fit its field throws dbase::Error: nothing is silently cut.
#pragma once

#include "dbase/DbfField.h"
#include "dbase/FieldEncoder.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>

namespace dbase {

struct DbfWriteOptions
{
    CodePage codePage = CodePage::Oem866;
    QDate lastUpdate;              // date in the header; today when null
    bool truncateLongText = false; // cut character values to the field width instead of throwing
};

class DbfWriter
{
public:
    // Creates the file anew (replacing one of the same name) and writes its header. Field names
    // are stored in upper case; they must be 1 to 10 ASCII characters. Widths: C 1..65535 (over
    // 255 stored in two bytes), N and F 1..20 with decimals below the width, D 8, L 1.
    DbfWriter(const QString& path, const QList<DbfField>& fields, const DbfWriteOptions& options = {});
    // Completes the file if close() was not called; errors are then lost, so call close().
    ~DbfWriter();
    DbfWriter(const DbfWriter&) = delete;
    DbfWriter& operator=(const DbfWriter&) = delete;

    const QString& path() const { return m_path; }
    const QList<DbfField>& fields() const { return m_fields; } // names upper-cased
    int fieldIndex(QAnyStringView name) const;                 // without regard to case; -1 when absent
    int requireField(QAnyStringView name) const;
    qint64 recordCount() const { return m_recordCount; }

    // Values of the record being built; every field starts blank. By position (fast) or by name.
    void setText(int field, const QString& text);
    void setNumber(int field, double value);
    void setNumber(int field, std::optional<double> value);
    void setInteger(int field, qint64 value);
    void setDate(int field, const QDate& date); // a null date writes a blank field
    void setLogical(int field, std::optional<bool> value);
    void setBlank(int field);

    void setText(QAnyStringView name, const QString& text) { setText(requireField(name), text); }
    void setNumber(QAnyStringView name, double value) { setNumber(requireField(name), value); }
    void setNumber(QAnyStringView name, std::optional<double> value) { setNumber(requireField(name), value); }
    void setInteger(QAnyStringView name, qint64 value) { setInteger(requireField(name), value); }
    void setDate(QAnyStringView name, const QDate& date) { setDate(requireField(name), date); }
    void setLogical(QAnyStringView name, std::optional<bool> value) { setLogical(requireField(name), value); }

    // Writes the record being built and starts the next one blank.
    void appendRecord();
    // Writes the record count and the end mark and closes the file. Throws on a write error.
    void close();

private:
    char* record();
    void flush();

    QString m_path;
    QList<DbfField> m_fields;
    DbfWriteOptions m_options;
    QFile m_file;
    QByteArray m_record;
    QByteArray m_pending;
    std::optional<FieldEncoder> m_encoder;
    qint64 m_recordCount = 0;
    bool m_closed = false;
};

} // namespace dbase
