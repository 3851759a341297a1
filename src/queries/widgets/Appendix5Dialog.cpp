// The parameter window of appendix 5.
#include "queries/widgets/Appendix5Dialog.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace queries {

// Builds the form, then reads the area list in its own read transaction; a database error is
// reported and leaves the combo empty. The area with key 4 is preselected, otherwise the first,
// and kindChanged finally syncs the quarter buttons and the reference path.
Appendix5Dialog::Appendix5Dialog(db::Database& database, ui::Prompter& prompter, const QString& reportsFolder,
                                 QWidget* parent)
    : QDialog(parent), m_database(database), m_prompter(prompter), m_reportsFolder(reportsFolder)
{
    setObjectName(QStringLiteral("TParam_5_prilForm"));
    setWindowTitle(QStringLiteral("Параметры 5 приложения"));
    setModal(true);
    auto* form = new QFormLayout(this);
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("EditYear"));
    form->addRow(QStringLiteral("Год:"), m_year);
    auto* kinds = new QHBoxLayout;
    m_annual = new QRadioButton(QStringLiteral("Годовой"), this);
    m_quarterly = new QRadioButton(QStringLiteral("Квартальный"), this);
    // Checked before the toggled connection exists, so no kindChanged runs here; the call at the
    // end of the constructor does it once.
    m_annual->setChecked(true);
    kinds->addWidget(m_annual);
    kinds->addWidget(m_quarterly);
    form->addRow(kinds);
    auto* quarterBox = new QGroupBox(this);
    quarterBox->setObjectName(QStringLiteral("RadioGroupKvartal"));
    auto* qrow = new QHBoxLayout(quarterBox);
    m_quarters = new QButtonGroup(this);
    // Ids 1 to 4 are the quarter numbers, so checkedId gives the quarter directly, and -1 while
    // none is ticked.
    for (int q = 1; q <= 4; ++q) {
        auto* r = new QRadioButton(QStringLiteral("%1 квартал").arg(q), quarterBox);
        m_quarters->addButton(r, q);
        qrow->addWidget(r);
    }
    m_quarters->setExclusive(true);
    form->addRow(quarterBox);
    m_area = new QComboBox(this);
    m_area->setObjectName(QStringLiteral("ComboBoxLpu"));
    form->addRow(QStringLiteral("Район/свод:"), m_area);
    auto* refRow = new QHBoxLayout;
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(QStringLiteral("EditReference"));
    m_reference->setMinimumWidth(420);
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    refRow->addWidget(m_reference, 1);
    refRow->addWidget(browse);
    form->addRow(QStringLiteral("Путь к справочнику:"), refRow);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    form->addRow(ok);
    connect(ok, &QPushButton::clicked, this, &Appendix5Dialog::accept);
    // Both kind radios have this dialog as parent and exclude each other, so switching either way
    // toggles m_annual and this one connection covers both.
    connect(m_annual, &QRadioButton::toggled, this, [this] { kindChanged(); });
    connect(browse, &QToolButton::clicked, this, [this] {
        // The file chooser starts in the folder of the current reference; a cancelled choice keeps
        // the text as it is.
        if (const auto path = m_prompter.chooseOpenFile(QStringLiteral("Справочник"),
                                                        QFileInfo(m_reference->text()).absolutePath(),
                                                        QStringLiteral("Все файлы (*.xls *.xlsx)")))
            m_reference->setText(*path);
    });

    try {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        m_areas = Appendix5Choice::areas(tr);
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), QString(), ui::MessageKind::Error);
    }
    // Keeps the last index whose key is 4; with no such area, index 0 stays chosen.
    int preselected = 0;
    for (int i = 0; i < m_areas.size(); ++i) {
        m_area->addItem(m_areas[i].second);
        if (m_areas[i].first == 4)
            preselected = i;
    }
    m_area->setCurrentIndex(preselected);
    kindChanged();
}

void Appendix5Dialog::setYear(int year)
{
    m_year->setText(QString::number(year));
}

// The kind is set first because toggling it runs kindChanged, which ticks quarter 1 and resets the
// reference; the stored quarter is ticked after that. A quarter with no button leaves the tick
// kindChanged set.
void Appendix5Dialog::setParameters(const Appendix5Parameters& p)
{
    m_year->setText(QString::number(p.year));
    (p.quarterly ? m_quarterly : m_annual)->setChecked(true);
    if (p.quarterly && m_quarters->button(p.quarter))
        m_quarters->button(p.quarter)->setChecked(true);
    // findText matches the whole name; an unknown name keeps the current area.
    const int index = m_area->findText(p.institutionName);
    if (index >= 0)
        m_area->setCurrentIndex(index);
}

// Quarterly enables the quarter buttons and ticks quarter 1; annual disables and unticks them. An
// exclusive group does not let its ticked button be unticked, so exclusivity is lifted for the
// unticking loop.
void Appendix5Dialog::kindChanged()
{
    const bool quarterly = m_quarterly->isChecked();
    for (QAbstractButton* b : m_quarters->buttons())
        b->setEnabled(quarterly);
    if (quarterly) {
        m_quarters->button(1)->setChecked(true);
    } else {
        m_quarters->setExclusive(false);
        for (QAbstractButton* b : m_quarters->buttons())
            b->setChecked(false);
        m_quarters->setExclusive(true);
    }
    // Every kind switch replaces the reference with the default for that kind.
    m_reference->setText(Appendix5Choice::defaultReference(m_reportsFolder, quarterly));
}

void Appendix5Dialog::showEvent(QShowEvent* event)
{
    // Each show puts the annual default back into the reference, whatever kind is ticked.
    m_reference->setText(Appendix5Choice::defaultReference(m_reportsFolder, false));
    QDialog::showEvent(event);
}

// Appendix5Choice::accept checks the inputs and reports problems itself; on failure it returns
// nothing and may name the field to focus, and the dialog stays open. A database error also keeps
// it open. Only a full parameter set closes it, and parameters() then holds it for the caller.
void Appendix5Dialog::accept()
{
    QString focus;
    try {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        m_parameters =
            Appendix5Choice::accept(tr, m_year->text(), m_quarterly->isChecked(), m_quarters->checkedId(),
                                    m_area->currentText(), m_areas, m_reference->text(), m_prompter, &focus);
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), QString(), ui::MessageKind::Error);
        return;
    }
    if (!m_parameters) {
        if (focus == QLatin1String("reference"))
            m_reference->setFocus();
        else if (focus == QLatin1String("year"))
            m_year->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace queries
