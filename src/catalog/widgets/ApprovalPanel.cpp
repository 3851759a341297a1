/*
 * Shows and edits the approval selection held in YearSelection::approvalBar(). User edits go to
 * the selection's approval*Change methods, and the selection's approval refresh handlers call
 * refresh(), which copies the bar's texts, lists and approved flag back into the controls. Ticking
 * the box records the approval through FormApproval and reruns the approval test, so the box ends
 * up showing the stored state rather than the raw click.
 */
#include "catalog/widgets/ApprovalPanel.h"

#include "catalog/FormApproval.h"
#include "catalog/YearSelection.h"
#include "catalog/widgets/WideComboBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace catalog {

namespace {

// Shows text even when it is not one of the items: indexOf then gives -1, which clears the current
// item, and setEditText still writes the text.
void fill(QComboBox* box, const QStringList& items, const QString& text)
{
    // Blocked so that filling the box never reaches the selection as a user choice.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(items.indexOf(text));
    box->setEditText(text);
}

// An editable box with a read-only line edit displays any text but can be changed only by picking
// from the list.
void setUp(QComboBox* box, const char* name)
{
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setReadOnly(true);
}

} // namespace

ApprovalPanel::ApprovalPanel(YearSelection& selection, FormApproval& approval, QWidget* parent)
    : QWidget(parent), m_selection(selection), m_approval(approval)
{
    setObjectName(QStringLiteral("ApprovalControls"));
    auto* layout = new QFormLayout(this);
    m_raion = new QComboBox(this);
    setUp(m_raion, "Raion_SvodComboBox");
    m_lpu = new WideComboBox(this);
    setUp(m_lpu, "LPU_SvodComboBox");
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("Otch_YEAREdit"));
    m_year->setMaxLength(4);
    m_form = new QComboBox(this);
    setUp(m_form, "FormaComboBox");
    m_approve = new QCheckBox(QStringLiteral("Утверждение формы"), this);
    m_approve->setObjectName(QStringLiteral("CheckBoxUtver"));
    layout->addRow(QStringLiteral("Район/свод:"), m_raion);
    layout->addRow(QStringLiteral("ЛПУ/свод:"), m_lpu);
    layout->addRow(QStringLiteral("Отч.год"), m_year);
    layout->addRow(QStringLiteral("Форма"), m_form);
    layout->addRow(m_approve);

    // textEdited and textActivated fire only on user action, so refresh() setting the controls
    // does not call back into the selection.
    connect(m_year, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_selection.approvalYearChange(t); });
    connect(m_raion, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.approvalRaionChange(t); });
    connect(m_lpu, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.approvalLpuChange(t); });
    connect(m_form, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.approvalFormChange(t); });
    connect(m_approve, &QCheckBox::clicked, this, &ApprovalPanel::checkBoxClicked);
    m_selection.addApprovalRefreshHandler([this] { refresh(); });
    refresh();
}

void ApprovalPanel::refresh()
{
    const YearBar& bar = m_selection.approvalBar();
    // Rewritten only when it differs, since setText would move the cursor while a year is being
    // typed.
    if (m_year->text() != bar.year) {
        const QSignalBlocker block(m_year);
        m_year->setText(bar.year);
    }
    fill(m_raion, bar.raions, bar.raion);
    fill(m_lpu, bar.lpus, bar.lpu);
    fill(m_form, bar.forms, bar.form);
    const QSignalBlocker block(m_approve);
    m_approve->setChecked(bar.approved);
}

void ApprovalPanel::checkBoxClicked(bool checked)
{
    const YearBar& bar = m_selection.approvalBar();
    m_approval.toggleApproval(bar.year, bar.lpu, bar.form, checked);
    m_selection.refreshApproval();
}

} // namespace catalog
