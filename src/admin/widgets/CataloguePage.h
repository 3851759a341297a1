// The sub-tab "Новая форма/табл.": the form and table fields with their buttons and the three grids
// of catalogue entries, columns and rows. The work is CatalogueEditor's; the page refreshes the grid
// concerned after each change.
#pragma once

#include "admin/CatalogueEditor.h"
#include "admin/widgets/AdminContext.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QTableView;
class QPushButton;

namespace admin {

class DataSetModel;

class CataloguePage : public QWidget
{
    Q_OBJECT
public:
    explicit CataloguePage(const AdminContext& context, QWidget* parent = nullptr);
    ~CataloguePage() override;

    // The form field, which the rule sheet reads for in-form rules.
    QString formText() const;

private:
    QWidget* buildTablePart();
    QWidget* buildColumnPart();
    QWidget* buildRowPart();
    QPushButton* button(const QString& caption, const char* name, void (CataloguePage::*slot)());
    QLineEdit* field(const char* name, int maxLength = 0);
    QTableView* grid(DataSetModel* model, const char* name);
    CatalogueFields fields() const;
    ColumnFields columnFields() const;
    RowFields rowFields() const;

    void showTables();
    void showColumns();
    void showRows();
    void addTable();
    void deleteForm();
    void deleteTable();
    void renameTable();
    void addColumn();
    void deleteColumn();
    void changeColumn();
    void addRow();
    void deleteRow();
    void changeRow();
    void guarded(const std::function<void()>& work);

    AdminContext m_context;
    std::unique_ptr<CatalogueEditor> m_editor;
    QLineEdit *m_year, *m_form, *m_table, *m_name, *m_short, *m_id;
    QLineEdit *m_ncol, *m_grafa, *m_formatCol, *m_colFormat;
    QLineEdit *m_nstr, *m_stroka, *m_stroka1, *m_rowFormat, *m_color, *m_rang;
    DataSetModel* m_tables;
    DataSetModel* m_columns;
    DataSetModel* m_rows;
};

} // namespace admin
