// The sub-tab "Обновление": writes the per-year update files into "Out" under the program folder,
// or the complete copy of the catalogue and rules into a chosen folder (UpdateFileMaker).
#pragma once

#include "admin/widgets/AdminContext.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace admin {

struct UpdateRequest;

class UpdatePage : public QWidget
{
    Q_OBJECT
public:
    explicit UpdatePage(const AdminContext& context, QWidget* parent = nullptr);

    UpdateRequest request() const;

private:
    QCheckBox* check(const QString& caption, const char* name, bool checked = false);
    void kindChanged();
    void allFormsToggled(bool on);
    void makeUpdate();
    void dumpAll();

    AdminContext m_context;
    QRadioButton* m_annual;
    QRadioButton* m_quarterly;
    QLineEdit* m_year;
    QLineEdit* m_forms;
    QCheckBox *m_allForms, *m_inForm, *m_interForm, *m_interYear;
    QCheckBox *m_rows, *m_columns, *m_lpu, *m_tables, *m_demography, *m_form47, *m_districts;
    QProgressBar* m_gauge;
};

} // namespace admin
