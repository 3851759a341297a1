// One record of an open DbfTable, read by field name or position; and the table's iterator.
// A record is a light view: it stays valid while its table lives.
#pragma once

#include "dbase/DbfTable.h"

namespace dbase {

// A record holds only a table pointer and an index. Every read goes through the table, which
// checks the index and the field on each call.
class DbfRecord
{
public:
    DbfRecord(const DbfTable* table, qint64 index) : m_table(table), m_index(index) {}

    qint64 index() const { return m_index; }
    bool isDeleted() const { return m_table->isDeleted(m_index); }

    QString text(int field) const { return m_table->text(m_index, field); }
    // Reading by name runs a case-insensitive linear search over the fields on every call and
    // throws for an unknown name. In loops over many records, resolve the index once with
    // requireField.
    QString text(QAnyStringView name) const { return text(m_table->requireField(name)); }
    std::optional<double> number(int field) const { return m_table->number(m_index, field); }
    std::optional<double> number(QAnyStringView name) const { return number(m_table->requireField(name)); }
    QDate date(int field) const { return m_table->date(m_index, field); }
    QDate date(QAnyStringView name) const { return date(m_table->requireField(name)); }
    std::optional<bool> logical(int field) const { return m_table->logical(m_index, field); }
    std::optional<bool> logical(QAnyStringView name) const { return logical(m_table->requireField(name)); }

private:
    const DbfTable* m_table;
    qint64 m_index;
};

// Visits every index from 0 to the record count, deleted records included; callers check isDeleted
// themselves.
class DbfTable::const_iterator
{
public:
    const_iterator(const DbfTable* table, qint64 index) : m_table(table), m_index(index) {}
    DbfRecord operator*() const { return DbfRecord(m_table, m_index); }
    const_iterator& operator++()
    {
        ++m_index;
        return *this;
    }
    // The defaulted comparison compares both the table pointer and the index, so iterators of
    // different tables never compare equal.
    bool operator==(const const_iterator& other) const = default;

private:
    const DbfTable* m_table;
    qint64 m_index;
};

inline DbfRecord DbfTable::record(qint64 index) const
{
    return DbfRecord(this, index);
}

inline DbfTable::const_iterator DbfTable::begin() const
{
    return const_iterator(this, 0);
}

inline DbfTable::const_iterator DbfTable::end() const
{
    // end is one past the last counted record. For a streamed table, walking begin to end reads
    // the file in order, one window at a time.
    return const_iterator(this, m_recordCount);
}

} // namespace dbase
