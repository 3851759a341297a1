/*
 * Presents a result table held in memory as a flat, read-only model. Rows and cells come from the
 * table, and the horizontal header uses the titles where given, falling back to the field names.
 */
#include "admin/widgets/DataSetModel.h"

#include <QDateTime>
#include <QLocale>

namespace admin {

void DataSetModel::setTable(const office::DataSetTable& table, const QStringList& titles)
{
    // The reset around the swap makes attached views drop their old indexes and read everything
    // anew.
    beginResetModel();
    m_table = table;
    m_titles = titles;
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() gives an empty QVariant for an index outside the data, so a row shorter than
    // fieldCount shows blank cells.
    const QVariant value = m_table.rows.value(index.row()).value(index.column());
    // Trimming applies only to display; EditRole returns the string with its blanks.
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QString)
        return value.toString().trimmed();
    // Times in the fixed form of the program's other texts, whatever the locale's month names.
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QDateTime)
        return QLocale::c().toString(value.toDateTime(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QDate)
        return QLocale::c().toString(value.toDate(), QStringLiteral("dd.MM.yyyy"));
    return value;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    // Titles may cover fewer columns than the table: with 2 titles and 4 fields, sections 2 and 3
    // show field names.
    if (section < m_titles.size())
        return m_titles[section];
    return m_table.fieldNames.value(section);
}

} // namespace admin
