// The control sheet: one column of 10000 text rows, each with its own height (15, or 30 and 60 for
// wrapped rows) and optional background. Row 0 holds the run's header; findings start at row 2.
// A table model, so that the control sheet window shows it in a plain table view.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace control {

// A colour written as the number the catalogue and the rule texts use: blue in the high byte, red
// in the low one (12533296 is a dark blue).
QColor colourFromNumber(int bgr);

inline constexpr int SilverColour = 0xC0C0C0;

class ControlSheetModel : public QAbstractTableModel
{
public:
    static constexpr int RowCount = 10000;
    static constexpr int ColumnWidth = 660;
    static constexpr int RowHeight = 15;
    // Rows cleared at the start of a run.
    static constexpr int ResetRows = 1000;
    static constexpr const char* NoErrors = "Ошибок нет";

    explicit ControlSheetModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Rows 0 to 1000 (or the given last row) back to height 15, empty, no background.
    void resetRows(int lastRow = ResetRows);

    QString text(int row) const;
    void setText(int row, const QString& text);
    int height(int row) const;
    void setHeight(int row, int height);
    std::optional<QColor> background(int row) const;
    void setBackground(int row, const std::optional<QColor>& colour);

    // The last row with text (0 when the sheet is empty).
    int lastFilledRow() const;
    // The row printing stops at, as the last run left it.
    int lastUsedRow() const { return m_lastUsedRow; }
    void setLastUsedRow(int row) { m_lastUsedRow = row; }

    // Texts of rows first..last (inclusive).
    QStringList lines(int first, int last) const;

private:
    struct Row
    {
        QString text;
        int height = RowHeight;
        std::optional<QColor> background;
    };
    bool valid(int row) const { return row >= 0 && row < RowCount; }
    void changed(int row);

    QList<Row> m_rows;
    int m_lastUsedRow = 0;
};

} // namespace control
