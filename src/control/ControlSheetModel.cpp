/*
 * Holds the control sheet in a fixed list of RowCount rows and shows it as a one-column table
 * model. Every setter ignores rows outside 0 to RowCount-1 and emits dataChanged for just the row
 * it changed, so an attached view repaints only that row.
 */
#include "control/ControlSheetModel.h"

#include <QSize>

namespace control {

QColor colourFromNumber(int bgr)
{
    // The low byte is red, the next green, the third blue: 12533296 is 0xBF3E30, giving red 48,
    // green 62, blue 191.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The list is sized to RowCount default rows up front, so every valid row index already has an
// entry.
ControlSheetModel::ControlSheetModel(QObject* parent) : QAbstractTableModel(parent), m_rows(RowCount) {}

int ControlSheetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, which keeps the model flat.
    return parent.isValid() ? 0 : RowCount;
}

int ControlSheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ControlSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !valid(index.row()) || index.column() != 0)
        return {};
    const Row& r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return r.text;
    case Qt::BackgroundRole: return r.background ? QVariant(*r.background) : QVariant();
    // The size hint carries the row's own height, so a view that honours size hints draws wrapped
    // rows at 30 or 60.
    case Qt::SizeHintRole: return QSize(ColumnWidth, r.height);
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

void ControlSheetModel::resetRows(int lastRow)
{
    // The row is clamped to the sheet; a negative lastRow clears nothing and emits no signal.
    lastRow = qMin(lastRow, RowCount - 1);
    for (int row = 0; row <= lastRow; ++row)
        m_rows[row] = Row();
    if (lastRow >= 0)
        emit dataChanged(index(0, 0), index(lastRow, 0));
}

QString ControlSheetModel::text(int row) const
{
    return valid(row) ? m_rows[row].text : QString();
}

void ControlSheetModel::setText(int row, const QString& text)
{
    if (!valid(row))
        return;
    m_rows[row].text = text;
    changed(row);
}

int ControlSheetModel::height(int row) const
{
    return valid(row) ? m_rows[row].height : RowHeight;
}

void ControlSheetModel::setHeight(int row, int height)
{
    if (!valid(row))
        return;
    m_rows[row].height = height;
    changed(row);
}

std::optional<QColor> ControlSheetModel::background(int row) const
{
    return valid(row) ? m_rows[row].background : std::nullopt;
}

void ControlSheetModel::setBackground(int row, const std::optional<QColor>& colour)
{
    if (!valid(row))
        return;
    m_rows[row].background = colour;
    changed(row);
}

int ControlSheetModel::lastFilledRow() const
{
    // The loop stops before row 0, so a sheet holding only the header in row 0 reports 0, the same
    // as an empty one.
    for (int row = RowCount - 1; row > 0; --row) {
        if (!m_rows[row].text.isEmpty())
            return row;
    }
    return 0;
}

QStringList ControlSheetModel::lines(int first, int last) const
{
    QStringList out;
    // Rows outside the sheet yield empty strings through text(), so the list has last-first+1
    // entries whenever last >= first.
    for (int row = first; row <= last; ++row)
        out.append(text(row));
    return out;
}

void ControlSheetModel::changed(int row)
{
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i);
}

} // namespace control
