// Controls shared by the unload and load windows.
#include "exchange/widgets/ExchangeDialog.h"

#include "exchange/widgets/FolderPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace exchange {

// The constructor builds the toolbar, the form rows, the folder panel, an empty body layout for
// subclasses, the memo and the gauge. It ends by calling setContext, so first opening and later
// prepare calls go through the same path.
ExchangeDialog::ExchangeDialog(const ExchangeDialogContext& context, const QString& title, int year,
                               QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(title);
    setModal(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xAB, 0xD6, 0xD6)); // 14079659
    setPalette(palette);
    // Without auto-fill the Window colour set in the palette would not be painted behind the
    // controls.
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    outer->addWidget(m_toolBar);

    auto* form = new QFormLayout;
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("EditYear"));
    // The four-character limit matches the check in the textChanged handler that triggers
    // refilling the form list.
    m_year->setMaxLength(4);
    form->addRow(QStringLiteral("Отч. год:"), m_year);
    m_forms = new QComboBox(this);
    m_forms->setObjectName(QStringLiteral("ComboBoxForm"));
    m_formLabel = new QLabel(QStringLiteral("Форма:"), this);
    form->addRow(m_formLabel, m_forms);
    m_allForms = new QCheckBox(QStringLiteral("Все формы"), this);
    m_allForms->setObjectName(QStringLiteral("CheckBoxAllForms"));
    // The empty label places the checkbox in the field column, under the form list.
    form->addRow(QString(), m_allForms);
    m_quarters = new QComboBox(this);
    m_quarters->setObjectName(QStringLiteral("ComboBoxKvartal"));
    m_quarters->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    m_quarterLabel = new QLabel(QStringLiteral("Квартал:"), this);
    form->addRow(m_quarterLabel, m_quarters);
    m_institutions = new QComboBox(this);
    m_institutions->setObjectName(QStringLiteral("ComboBoxLPU"));
    form->addRow(QStringLiteral("ЛПУ:"), m_institutions);
    outer->addLayout(form);

    m_folders = new FolderPanel(this);
    outer->addWidget(m_folders, 1);
    // This layout stays empty here; subclasses add their own widgets to it through body().
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setValue(0);
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    outer->addWidget(m_memo);
    outer->addWidget(m_gauge);

    // While "Все формы" is ticked the single-form list is disabled, but request still reads its
    // current text; allForms tells which of the two counts.
    connect(m_allForms, &QCheckBox::toggled, m_forms, [this](bool on) { m_forms->setEnabled(!on); });
    connect(m_year, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The list is refilled only at exactly four characters. Typing "2", "20" and "202" does
        // nothing, and "2023" refills, so partial years are never queried.
        if (text.trimmed().size() == 4)
            refillForms();
    });
    setContext(context, year);
}

void ExchangeDialog::setContext(const ExchangeDialogContext& context, int year)
{
    m_context = context;
    m_folders->setPrompter(context.prompter);
    const bool annual = context.report == Report::Annual;
    // The form label, list and checkbox appear only for the annual report; the quarter controls
    // appear only for the quarterly report.
    for (QWidget* w : {static_cast<QWidget*>(m_formLabel), static_cast<QWidget*>(m_forms),
                       static_cast<QWidget*>(m_allForms)})
        w->setVisible(annual);
    m_quarterLabel->setVisible(!annual);
    m_quarters->setVisible(!annual);
    if (annual)
        m_quarters->setCurrentIndex(0);
    m_institutions->clear();
    m_institutions->addItems(context.institutions);
    // On a non-editable combo box this selects the matching entry. When there is no match, the
    // first entry stays selected after addItems.
    m_institutions->setCurrentText(context.institution);
    // Setting the text fires textChanged, which refills the form list when four digits are
    // present; showEvent refills again when the window appears.
    m_year->setText(QString::number(year)); // refills the forms
}

void ExchangeDialog::refillForms()
{
    // When there is no forms callback, or the report is quarterly, the list is left untouched.
    if (!m_context.formsOfYear || m_context.report != Report::Annual)
        return;
    bool ok = false;
    const int year = m_year->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    m_forms->clear();
    m_forms->addItems(m_context.formsOfYear(year));
    // The tab's form is looked up after trimming. For example, "12 " found at index 2 selects 2; a
    // form that is not found selects the first entry, and an empty list gives -1.
    const int chosen = m_context.form.isEmpty() ? -1 : m_forms->findText(m_context.form.trimmed());
    m_forms->setCurrentIndex(chosen >= 0 ? chosen : (m_forms->count() > 0 ? 0 : -1));
}

QString ExchangeDialog::startFolder(const QString& last, const QString& settings)
{
    // The last folder is tried before the settings folder, and empty or non-directory entries are
    // skipped. For example, a deleted last folder falls through to the settings folder, and if
    // both are unusable the result is home.
    for (const QString& folder : {last, settings})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

void ExchangeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refilling on every show keeps the list in step with the year shown, even when setContext's
    // text change fired no refill.
    refillForms();
}

ExchangeRequest ExchangeDialog::request() const
{
    ExchangeRequest r;
    r.report = m_context.report;
    // A year that is not a number becomes 0.
    r.year = m_year->text().trimmed().toInt();
    // The quarter travels as its text, "1" to "4".
    r.quarter = m_quarters->currentText();
    r.institution = m_institutions->currentText();
    r.form = m_forms->currentText();
    r.allForms = m_allForms->isChecked();
    r.workFolder = m_context.workFolder;
    r.folder = m_folders->folder();
    r.login = m_context.login;
    r.reportFolder = m_context.reportFolder;
    return r;
}

} // namespace exchange
