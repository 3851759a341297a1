// Reads a dBase table (dBase III/IV, also the FoxPro header variants) and gives its fields and
// records: the whole file in memory, or (streamed) the header, with the records read from the file
// a window at a time as they are asked for. The file is checked when it is opened: a damaged or
// truncated file throws dbase::Error naming the file, and no read ever goes past the bytes of the
// file.
#pragma once

#include "dbase/DbfField.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QFile;

namespace dbase {

class DbfRecord;

class DbfTable
{
public:
    // Reads the whole file. Character fields are read in the code page the header's language-driver
    // byte names (866 for 0x26 and 0x65, 1251 for 0xC9 and 0x57); a file without a mark is read in
    // unmarked. A file marked with any other code page is refused with dbase::Error naming it: its
    // texts would read as garbage.
    explicit DbfTable(const QString& path, CodePage unmarked = CodePage::Oem866);
    // The same checks over bytes already in memory (for example an entry read from an archive);
    // name stands for the file in messages.
    static DbfTable fromBytes(const QByteArray& bytes, const QString& name,
                              CodePage unmarked = CodePage::Oem866);
    // The same checks, reading only the header now: the records are read from the file as they are
    // asked for, about a megabyte of them at a time, so that memory stays the same whatever the
    // file's size. Reading record after record in file order reads each byte once. The file must
    // not change while the table is open (a file cut short since is reported as damaged).
    static DbfTable streamed(const QString& path, CodePage unmarked = CodePage::Oem866);

    const QString& path() const { return m_path; }
    // The code page the character fields are read (and, by DbfUpdater, written) in.
    CodePage codePage() const { return m_codePage; }
    quint8 version() const;
    quint8 languageDriver() const;
    QDate lastUpdate() const; // null when the header holds no valid date

    const QList<DbfField>& fields() const { return m_fields; }
    // Field position by name, without regard to case; -1 when the table has no such field.
    int fieldIndex(QAnyStringView name) const;
    bool hasField(QAnyStringView name) const { return fieldIndex(name) >= 0; }
    // As fieldIndex, but a missing field throws dbase::Error naming the field and the file.
    int requireField(QAnyStringView name) const;

    qint64 recordCount() const { return m_recordCount; }
    DbfRecord record(qint64 index) const;

    // Record index and field index are checked; values:
    bool isDeleted(qint64 record) const;
    // Character fields: the text without trailing blanks. Other types: their stored text, trimmed.
    QString text(qint64 record, int field) const;
    // Numeric fields (and any field holding a number): nullopt when blank; throws dbase::Error
    // naming the field, record and file when the text is not a number.
    std::optional<double> number(qint64 record, int field) const;
    // Date fields: a null QDate when blank or zero; throws dbase::Error on an impossible date.
    QDate date(qint64 record, int field) const;
    // Logical fields: T/t/Y/y true, F/f/N/n false, nullopt for blank or "?".
    std::optional<bool> logical(qint64 record, int field) const;
    // The stored bytes of the field, untouched.
    QByteArray raw(qint64 record, int field) const;

    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    friend class DbfUpdater;
    DbfTable(const QString& name, CodePage codePage, const QByteArray& bytes);
    struct HeaderOnly
    {
    };
    DbfTable(HeaderOnly, const QString& path, CodePage codePage) : m_path(path), m_codePage(codePage) {}
    // Checks the header held in m_data against a file of size bytes.
    void parse(qint64 size);
    void readCodePageMark(quint8 mark);
    const char* recordData(qint64 record) const;
    const char* fieldData(qint64 record, int field) const;
    [[noreturn]] void fail(const QString& what) const;

    QString m_path;
    CodePage m_codePage;
    QByteArray m_data;
    QList<DbfField> m_fields;
    QList<int> m_offsets; // of each field inside a record
    qint64 m_recordCount = 0;
    qsizetype m_headerLength = 0;
    qsizetype m_recordLength = 0;
    // Streamed: the open file (m_data holds the header only) and the window of records read last.
    std::shared_ptr<QFile> m_file;
    mutable QByteArray m_window;
    mutable qint64 m_windowFirst = 0;
    mutable qint64 m_windowCount = 0;
};

} // namespace dbase

#include "dbase/DbfRecord.h"
