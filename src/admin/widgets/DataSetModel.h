// A read-only table model over a result set read into memory (office::DataSetTable), with optional
// column titles; the grids of the administration pages show their selects through it.
#pragma once

#include "office/DataSetExport.h"

#include <QAbstractTableModel>

namespace admin {

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the contents; titles (when given) replace the field names in the header.
    void setTable(const office::DataSetTable& table, const QStringList& titles = {});
    void clear() { setTable({}); }
    const office::DataSetTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    office::DataSetTable m_table;
    QStringList m_titles;
};

} // namespace admin
