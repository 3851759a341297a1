// A named table of values handed to a report: field names and rows. Field names are matched
// without regard to case, as the database returns them upper-cased.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace modreport {

class DataSet
{
public:
    DataSet() = default;
    explicit DataSet(QStringList fields) : m_fields(std::move(fields)) {}

    const QStringList& fields() const { return m_fields; }
    // Index of a field, or -1 when the dataset has no such field.
    int fieldIndex(const QString& name) const;

    void appendRow(QList<QVariant> row);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const QList<QVariant>& row(int index) const { return m_rows.at(index); }
    QVariant value(int row, int field) const;

private:
    QStringList m_fields;
    QList<QList<QVariant>> m_rows;
};

} // namespace modreport
