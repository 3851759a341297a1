// Changes an existing dBase table: edits fields of its records, marks records deleted, appends
// records, and saves the whole table back in one step (the file is replaced only when the new one
// is complete). The table's own layout, header variant and code page are kept.
#pragma once

#include "dbase/DbfTable.h"
#include "dbase/FieldEncoder.h"

#include <QDate>
#include <QString>

#include <optional>

namespace dbase {

class DbfUpdater
{
public:
    // Reads and checks the table as DbfTable does (codePage stands for a file without a mark);
    // changed texts are written in the code page the table is read in. truncateLongText as in
    // DbfWriteOptions.
    explicit DbfUpdater(const QString& path, CodePage codePage = CodePage::Oem866,
                        bool truncateLongText = false);

    // The table with the changes made so far, for reading and finding records.
    const DbfTable& table() const { return m_table; }
    qint64 recordCount() const { return m_table.recordCount(); }
    int requireField(QAnyStringView name) const { return m_table.requireField(name); }

    void setText(qint64 record, int field, const QString& text);
    void setNumber(qint64 record, int field, std::optional<double> value);
    void setInteger(qint64 record, int field, qint64 value);
    void setDate(qint64 record, int field, const QDate& date);
    void setLogical(qint64 record, int field, std::optional<bool> value);
    void setDeleted(qint64 record, bool deleted);

    // Appends a blank record and returns its index.
    qint64 appendRecord();

    // Writes the table back with today's date (or lastUpdate) in its header. Throws on failure,
    // leaving the file on disk as it was.
    void save(const QDate& lastUpdate = {});
    // The bytes save() would write, for writing the table together with other files
    // (replaceFilesTogether).
    QByteArray fileContent(const QDate& lastUpdate = {});

private:
    char* recordBytes(qint64 record);

    DbfTable m_table;
    FieldEncoder m_encoder;
};

} // namespace dbase
