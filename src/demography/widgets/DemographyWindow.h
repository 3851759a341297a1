// The window "Демография": one year's population figures in an editable grid whose key and district
// columns stay in place, stored row by row; the dBase file of every year, the workbook of the year
// shown and the population chart of a district.
#pragma once

#include "demography/Demography.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <set>

class QPushButton;
class QSpinBox;
class QTableView;

namespace db {
class Database;
}
namespace ui {
class Prompter;
}
namespace common {
class Platform;
}

namespace demography {

// The rows of the year shown; figures are whole numbers, anything else typed is refused.
class DemographyModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(const QList<DemographyRow>& rows);
    const QList<DemographyRow>& rows() const { return m_rows; }
    const std::set<int>& editedRows() const { return m_edited; }
    void markStored(int row) { m_edited.erase(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    std::function<void()> edited;
    // A typed figure was refused; the text names the district and the column.
    std::function<void(const QString&)> refused;

private:
    QList<DemographyRow> m_rows;
    std::set<int> m_edited;
};

struct DemographyContext
{
    db::Database* database = nullptr;
    ui::Prompter* prompter = nullptr;
    common::Platform* platform = nullptr; // opens the exported workbook (nullptr: not opened)
    QString programDir;
    int currentYear = 0;
};

class DemographyWindow : public QDialog
{
public:
    explicit DemographyWindow(const DemographyContext& context, QWidget* parent = nullptr);

    QSpinBox* yearBox() const { return m_year; }
    DemographyModel& model() { return m_model; }
    QTableView* grid() const { return m_grid; }
    QPushButton* saveButton() const { return m_save; }

    void showYear();       // "Показать"
    bool saveEdited();     // "Сохранить изменения": false when a row could not be stored
    void unloadDbf();      // "Выгрузить в *.DBF"
    void exportWorkbook(); // "Excel"
    void showChart();      // "Диаграмма по выбранному району"

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrozenColumns();
    void updateFrozenGeometry();

    DemographyContext m_context;
    DemographyModel m_model;
    bool m_shown = false;
    QSpinBox* m_year;
    QTableView* m_grid;
    QTableView* m_frozen = nullptr;
    QPushButton* m_save;
};

} // namespace demography
