// A named table of values handed to a report.
#include "modreport/DataSet.h"

namespace modreport {

// Linear, case-insensitive scan; with duplicate names, the first one wins.
int DataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DataSet::appendRow(QList<QVariant> row)
{
    // Pads with null QVariants or truncates, so every stored row has exactly one value per field.
    row.resize(m_fields.size());
    m_rows.append(std::move(row));
}

QVariant DataSet::value(int row, int field) const
{
    const auto& values = m_rows.at(row);
    // An out-of-range field gives a null QVariant; the row index must be valid.
    return field >= 0 && field < values.size() ? values.at(field) : QVariant();
}

} // namespace modreport
