// The window "Сдача отчетов": the districts and, under each, its institutions, one column per form
// with the state of each cell in its colour, "сдали N из M" per district and for the region, the
// share of each form, a legend; filters (only those missing, one form, one district), the order of
// institutions, export to .xlsx and printing through the page set-up of the query tab. A double
// click on an institution's cell of the annual status asks for that institution's table of the
// form on the annual tab.
#pragma once

#include "campaign/CampaignStatus.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace ui {
class Prompter;
}

namespace campaign {

class CampaignStatusWindow : public QDialog
{
    Q_OBJECT
public:
    // Item data roles of the table's cells.
    enum Role { LpuRole = Qt::UserRole + 1, FormRole, StateRole };

    // load reads the status afresh ("Обновить"); it may throw, the caller's handler reports it.
    CampaignStatusWindow(std::function<CampaignStatus()> load, ui::Prompter& prompter,
                         QWidget* parent = nullptr);

    void setStatus(const CampaignStatus& status);
    // The status as the filters and the order show it.
    const CampaignStatus& shown() const { return m_shown; }
    QTableView* table() const { return m_table; }

    void exportWorkbook();
    void printStatus();

signals:
    // The institution's table of the form, to be opened on the annual tab.
    void openTableRequested(int idLpu, const QString& institution, const QString& district,
                            const QString& form);

private:
    void refresh();
    void applyFilters();
    void fillModel();
    void fillChoices();
    void cellDoubleClicked(const QModelIndex& index);

    std::function<CampaignStatus()> m_load;
    ui::Prompter& m_prompter;
    CampaignStatus m_all;
    CampaignStatus m_shown;
    QLabel* m_caption;
    QLabel* m_region;
    QCheckBox* m_missingOnly;
    QComboBox* m_form;
    QComboBox* m_district;
    QComboBox* m_order;
    QTableView* m_table;
    QStandardItemModel* m_model;
    QLabel* m_shares;
};

} // namespace campaign
