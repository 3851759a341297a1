// The window "Редактирование контроля" (TKontrolEditForm): the rules of a form and year listed by
// kind and sign, filtered by the beginnings of their sides as one types, edited by a double click,
// added with "Добавить условие" and exported to a workbook with "Excel".
#pragma once

#include "admin/RuleEditor.h"
#include "admin/widgets/AdminContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace admin {

class RuleEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RuleEditorDialog(const AdminContext& context, QWidget* parent = nullptr);

    // "Показать": lists the rules of the chosen kind, form, year and sign.
    void showRules();
    // The rows the grid shows (after the search filter).
    const QList<RuleRow>& shownRows() const { return m_shown; }
    // Opens the rule dialog for a shown row (as a double click does).
    void editRow(int row);
    void addRule();
    void exportRules();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool inForm() const;
    int year() const;
    int form() const;
    void fillYears();
    void applyFilter();
    void sizeColumns();
    QStringList dialogSigns() const;

    AdminContext m_context;
    RuleEditor m_editor;
    QComboBox* m_kind;
    QCheckBox* m_byLeft;
    QComboBox* m_forms;
    QComboBox* m_years;
    QComboBox* m_signs;
    QPushButton* m_add;
    QLineEdit* m_leftSearch;
    QLineEdit* m_rightSearch;
    QTableView* m_grid;
    QStandardItemModel* m_model;
    QLabel* m_status;
    QList<RuleRow> m_listed;
    QList<RuleRow> m_shown;
};

} // namespace admin
