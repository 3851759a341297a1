// The approval panel "Утверждение форм" of the users tab: year, district, institution and form
// (filled through resolveApprovalInstitutionAndCatalogueYear) and the check box "Утверждение формы".
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace catalog {

class FormApproval;
class YearSelection;
class WideComboBox;

class ApprovalPanel : public QWidget
{
public:
    ApprovalPanel(YearSelection& selection, FormApproval& approval, QWidget* parent = nullptr);
    void refresh();

private:
    void checkBoxClicked(bool checked);

    YearSelection& m_selection;
    FormApproval& m_approval;
    QLineEdit* m_year;
    QComboBox* m_raion;
    WideComboBox* m_lpu;
    QComboBox* m_form;
    QCheckBox* m_approve;
};

} // namespace catalog
