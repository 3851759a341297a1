/*
 * Builds the batch dialog: a toolbar with the make button, a gauge and a read-only memo, the xls
 * and doc checkboxes (xls ticked at start), and two check lists, with institutions on the left and
 * forms on the right. The catalogue fills the lists through the two sinks, which write straight
 * into the list widgets. Pressing the button gathers the ticked items into a BatchRequest. It
 * hands that request, with a progress that drives the gauge and memo, to the callback given by
 * setRun. Until a callback is set, the button does nothing.
 */
#include "documents/widgets/DocumentBatchDialog.h"

#include "sheet/SheetTypes.h"
#include "ui/widgets/WidgetProgress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace documents {

namespace {

// Each entry starts unticked, and the list becomes the item's owner through the constructor
// argument.
void addChecked(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

class InstitutionSink final : public catalog::YearListSink
{
public:
    explicit InstitutionSink(QListWidget* list) : m_list(list) {}
    void clearInstitutions() override { m_list->clear(); }
    void addInstitution(const QString& text) override { addChecked(m_list, text); }

private:
    QListWidget* m_list;
};

class FormSink final : public catalog::YearListSink
{
public:
    explicit FormSink(QListWidget* list) : m_list(list) {}
    void clearForms() override { m_list->clear(); }
    // A short name already in the list is skipped, so a form reported more than once appears once;
    // the institution sink does no such check.
    void addForm(const QString& shortName) override
    {
        if (m_list->findItems(shortName, Qt::MatchExactly).isEmpty())
            addChecked(m_list, shortName);
    }

private:
    QListWidget* m_list;
};

// Gives the texts of the ticked items in list order, and an empty list when nothing is ticked.
QStringList checkedTexts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

} // namespace

DocumentBatchDialog::DocumentBatchDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Формирование документа по нескольким ЛПУ и формам"));
    resize(800, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    auto* make = new QPushButton(QStringLiteral("Сформировать"), bar);
    make->setObjectName(QStringLiteral("ButtonMake"));
    bar->addWidget(make);
    m_gauge = new QProgressBar(bar);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setValue(0);
    bar->addWidget(m_gauge);
    m_memo = new QLineEdit(bar);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    bar->addWidget(m_memo);
    layout->addWidget(bar);

    auto* formats = new QHBoxLayout;
    formats->addWidget(new QLabel(QStringLiteral("Сохранить в формате:"), this));
    m_xls = new QCheckBox(QStringLiteral("*.xls"), this);
    m_doc = new QCheckBox(QStringLiteral("*.doc"), this);
    m_xls->setObjectName(QStringLiteral("CheckBoxXls"));
    m_doc->setObjectName(QStringLiteral("CheckBoxDoc"));
    m_xls->setChecked(true);
    formats->addWidget(m_xls);
    formats->addWidget(m_doc);
    formats->addStretch(1);
    layout->addLayout(formats);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("По ЛПУ:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("По формам:"), this), 0, 1);
    m_institutions = new QListWidget(this);
    m_institutions->setObjectName(QStringLiteral("CheckListBoxLpu"));
    m_forms = new QListWidget(this);
    m_forms->setObjectName(QStringLiteral("CheckListBoxForm"));
    lists->addWidget(m_institutions, 1, 0);
    lists->addWidget(m_forms, 1, 1);
    // The institution column gets three parts of the width to the forms' one.
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 1);
    layout->addLayout(lists, 1);

    // The progress and the sinks keep raw pointers to widgets created above, so they are made
    // last; those widgets are the dialog's children and live as long as these members.
    m_progress = std::make_unique<ui::WidgetProgress>(m_gauge, m_memo);
    m_institutionSink = std::make_unique<InstitutionSink>(m_institutions);
    m_formSink = std::make_unique<FormSink>(m_forms);
    connect(make, &QPushButton::clicked, this, &DocumentBatchDialog::runBatch);
}

DocumentBatchDialog::~DocumentBatchDialog() = default;

// Besides emptying the list, it sets a fixed background colour, which stays until the palette is
// set again.
void DocumentBatchDialog::clearInstitutions()
{
    m_institutions->clear();
    QPalette p = m_institutions->palette();
    p.setColor(QPalette::Base, sheet::toQColor(14079659));
    m_institutions->setPalette(p);
}

BatchRequest DocumentBatchDialog::request() const
{
    BatchRequest r;
    r.forms = checkedTexts(m_forms);
    // A ticked text that parseItem rejects is dropped without notice, so the request can hold
    // fewer institutions than were ticked.
    for (const QString& text : checkedTexts(m_institutions))
        if (const auto item = DocumentBatch::parseItem(text))
            r.institutions.append(*item);
    r.xls = m_xls->isChecked();
    r.doc = m_doc->isChecked();
    return r;
}

void DocumentBatchDialog::runBatch()
{
    if (m_run)
        m_run(request(), *m_progress);
}

} // namespace documents
