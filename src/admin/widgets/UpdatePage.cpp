/*
 * Builds the update page and turns its widget states into an UpdateRequest for UpdateFileMaker.
 * The kind radio buttons, the year field and the "all forms" box keep the form list and rule boxes
 * consistent with each other before anything is written. The make button writes into the "Out"
 * folder under the program directory, while the dump button writes into the folder of a file the
 * user picks. Both actions drive the page's progress bar through a WidgetProgress and reset it to
 * zero once the maker returns.
 */
#include "admin/widgets/UpdatePage.h"

#include "admin/UpdateFileMaker.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace admin {

namespace {

// Help text shown under the buttons, listing the codes to type in the comma-separated form list;
// it is UTF-8 and is converted with QString::fromUtf8 where the label is made.
const char* const formNote =
    "* Для списка форм (через запятую без пробелов) УЧИТЫВАТЬ:\n"
    "ф.1-Дети - 1; ф.14ДС - 141; ф.16вн - 161; ф.70 - 170; ф.36-ПЛ - 360;\n"
    "ф.7-травматизм - 70; приложение к ф.7-травматизм - 71; ф.41(разрез 1, по всем домам) - 411;\n"
    "ф.41(разрез 2, с пораж.ЦНС) - 412; ф.54(разрез 1, сист.Мин.обр.) - 541; ф.54(разрез 2, соцобесп.) - "
    "542;\n"
    "ф.12-Д-1 ГОДовая - 121; ф.12-Д-2 ГОДовая - 122; ф.12-Д-1 ПОЛУГОДовая - 123; ф.12-Д-2 ПОЛУГОДовая - "
    "124;\n"
    "ф.62 (экон. ГОДовая) - 62; ф.62 (экон. ПОЛУГОД.) - 621";

} // namespace

UpdatePage::UpdatePage(const AdminContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    // The object names set here and below give each widget a fixed name that code looking widgets
    // up by name can rely on.
    setObjectName(QStringLiteral("TSUpdate"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>Создание файла для ОБНОВЛЕНИЯ</b>"), this));
    auto* kinds = new QHBoxLayout;
    m_annual = new QRadioButton(QStringLiteral("Для ГОДОВОГО"), this);
    m_annual->setObjectName(QStringLiteral("RBAnnual"));
    m_quarterly = new QRadioButton(QStringLiteral("Для КВАРТАЛЬНОГО"), this);
    m_quarterly->setObjectName(QStringLiteral("RBQuarterly"));
    // Annual is the starting kind, so the form list and the inter-form, inter-year and form-47
    // boxes start enabled.
    m_annual->setChecked(true);
    kinds->addWidget(m_annual);
    kinds->addWidget(m_quarterly);
    kinds->addStretch();
    layout->addLayout(kinds);

    auto* form = new QFormLayout;
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("EditUpdateYear"));
    // A reporting year has four digits; request() and allFormsToggled read it with toInt, which
    // yields 0 for empty or unreadable text.
    m_year->setMaxLength(4);
    m_forms = new QLineEdit(this);
    m_forms->setObjectName(QStringLiteral("EditUpdateForms"));
    m_forms->setMaxLength(500);
    m_allForms = check(QStringLiteral("Все формы"), "CBAllForms");
    auto* formsRow = new QHBoxLayout;
    formsRow->addWidget(m_forms);
    formsRow->addWidget(m_allForms);
    form->addRow(QStringLiteral("Отчётный год:"), m_year);
    form->addRow(QStringLiteral("* По формам:"), formsRow);
    layout->addLayout(form);

    auto* groups = new QHBoxLayout;
    auto* rules = new QGroupBox(QStringLiteral("Условия контроля"), this);
    auto* rulesLayout = new QVBoxLayout(rules);
    // In-form rules are the only box checked by default, since the quarterly kind allows no other
    // rule kind.
    rulesLayout->addWidget(m_inForm = check(QStringLiteral("Внутриформенные"), "CBInForm", true));
    rulesLayout->addWidget(m_interForm = check(QStringLiteral("Межформенные"), "CBInterForm"));
    rulesLayout->addWidget(m_interYear = check(QStringLiteral("Межгодовые"), "CBInterYear"));
    auto* work = new QGroupBox(QStringLiteral("Рабочие таблицы"), this);
    auto* workLayout = new QVBoxLayout(work);
    workLayout->addWidget(m_rows = check(QStringLiteral("Строки"), "CBRows"));
    workLayout->addWidget(m_columns = check(QStringLiteral("Графы"), "CBColumns"));
    workLayout->addWidget(m_lpu = check(QStringLiteral("Список ЛПУ"), "CBLpu"));
    workLayout->addWidget(m_tables = check(QStringLiteral("Список таблиц"), "CBTables"));
    auto* service = new QGroupBox(QStringLiteral("Служебная инф."), this);
    auto* serviceLayout = new QVBoxLayout(service);
    serviceLayout->addWidget(m_demography = check(QStringLiteral("Демография"), "CBDemography"));
    serviceLayout->addWidget(m_form47 = check(QStringLiteral("Условия формир. ф.47"), "CBForm47"));
    serviceLayout->addWidget(m_districts = check(QStringLiteral("Список районов"), "CBDistricts"));
    for (const QString& caption : {QStringLiteral("Процедуры"), QStringLiteral("Триггеры")}) {
        // An empty name makes check() skip setObjectName; these two boxes are shown disabled and
        // feed nothing into request().
        QCheckBox* disabled = check(caption, "");
        disabled->setEnabled(false);
        serviceLayout->addWidget(disabled);
    }
    groups->addWidget(rules);
    groups->addWidget(work);
    groups->addWidget(service);
    layout->addLayout(groups);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("GaugeUpdate"));
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    auto* buttons = new QHBoxLayout;
    auto* make = new QPushButton(QStringLiteral("Создать файл обновления"), this);
    make->setObjectName(QStringLiteral("BtnMakeUpdate"));
    make->setToolTip(QStringLiteral("Создать"));
    auto* dump = new QPushButton(QStringLiteral("Выгрузить всё"), this);
    dump->setObjectName(QStringLiteral("BtnDumpAll"));
    dump->setToolTip(QStringLiteral("Выгрузить обновление для ЛПУ"));
    buttons->addWidget(make);
    buttons->addWidget(dump);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* note = new QLabel(QString::fromUtf8(formNote), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();

    // Only the annual button is connected: with two exclusive radio buttons its toggled signal
    // fires on every change of kind, in either direction.
    connect(m_annual, &QRadioButton::toggled, this, [this] { kindChanged(); });
    connect(m_allForms, &QCheckBox::toggled, this, &UpdatePage::allFormsToggled);
    // The form list that "all forms" fills belongs to one year, so editing the year drops it and
    // unchecks the box. If the box was checked, that uncheck also runs allFormsToggled(false).
    connect(m_year, &QLineEdit::textEdited, this, [this] {
        m_forms->clear();
        m_allForms->setChecked(false);
    });
    connect(make, &QPushButton::clicked, this, &UpdatePage::makeUpdate);
    connect(dump, &QPushButton::clicked, this, &UpdatePage::dumpAll);
}

QCheckBox* UpdatePage::check(const QString& caption, const char* name, bool checked)
{
    auto* box = new QCheckBox(caption, this);
    // An empty name, as with the disabled boxes, leaves the object name unset.
    if (*name)
        box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// The quarterly kind has no form list and only in-form rules, and no form-47 conditions.
void UpdatePage::kindChanged()
{
    const bool annual = m_annual->isChecked();
    // Unchecking first, while the box may still be enabled, lets allFormsToggled clear a list it
    // filled; setChecked(false) on an unchecked box emits nothing.
    m_allForms->setChecked(false);
    if (!annual)
        m_forms->clear();
    for (QWidget* w : {static_cast<QWidget*>(m_forms), static_cast<QWidget*>(m_allForms),
                       static_cast<QWidget*>(m_interForm), static_cast<QWidget*>(m_interYear),
                       static_cast<QWidget*>(m_form47)})
        w->setEnabled(annual);
    // Disabled boxes keep their state, so the inter-form and inter-year ones are also unchecked to
    // keep them out of request().
    if (!annual) {
        m_interForm->setChecked(false);
        m_interYear->setChecked(false);
    }
}

void UpdatePage::allFormsToggled(bool on)
{
    // Unchecking clears the field outright, including forms the user typed by hand.
    if (!on) {
        m_forms->clear();
        return;
    }
    try {
        // The list of all forms is read in a parameter-reading transaction for the year in the
        // field. A database error is reported through the prompter and leaves the field as it was.
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        m_forms->setText(UpdateFileMaker::allForms(tr, m_year->text().trimmed().toInt()));
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
    }
}

// Takes a snapshot of the widgets as they stand, with no checks; a year that is empty or
// unreadable becomes 0.
UpdateRequest UpdatePage::request() const
{
    UpdateRequest r;
    r.year = m_year->text().trimmed().toInt();
    r.quarterly = m_quarterly->isChecked();
    r.forms = m_forms->text();
    r.inForm = m_inForm->isChecked();
    r.interForm = m_interForm->isChecked();
    r.interYear = m_interYear->isChecked();
    r.rows = m_rows->isChecked();
    r.columns = m_columns->isChecked();
    r.institutions = m_lpu->isChecked();
    r.tables = m_tables->isChecked();
    r.demography = m_demography->isChecked();
    r.form47 = m_form47->isChecked();
    r.districts = m_districts->isChecked();
    return r;
}

void UpdatePage::makeUpdate()
{
    ui::WidgetProgress progress(m_gauge, nullptr);
    UpdateFileMaker maker(*m_context.database, *m_context.prompter, progress);
    maker.setFolderDescription(QStringLiteral("папке \"Out\" рабочей директории"));
    // Output goes to "Out" under the program directory; the folder description is the wording the
    // maker uses when it refers to that place.
    maker.make(request(), QDir(m_context.programDir).filePath(QStringLiteral("Out")));
    m_gauge->setValue(0);
}

void UpdatePage::dumpAll()
{
    const auto chosen = m_context.prompter->chooseSaveFile(
        QStringLiteral("Выгрузить всё"), QDir(m_context.programDir).filePath(QStringLiteral("Выгрузка")), {});
    // chooseSaveFile returns no value when the dialog is cancelled.
    if (!chosen)
        return; // nothing is written when the choice is cancelled
    ui::WidgetProgress progress(m_gauge, nullptr);
    UpdateFileMaker maker(*m_context.database, *m_context.prompter, progress);
    // Only the folder of the chosen path is used; the file name itself is ignored.
    maker.dumpAll(QFileInfo(*chosen).absolutePath());
    m_gauge->setValue(0);
}

} // namespace admin
