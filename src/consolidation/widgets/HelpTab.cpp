// The help tab: two boxes side by side over HelpReport.
#include "consolidation/widgets/HelpTab.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/widgets/QtPrompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace consolidation {

// Each kind is set before buildBox, which reads it to add the year field and the population
// choices to the annual box only.
HelpTab::HelpTab(db::Database& database, QWidget* parent) : QWidget(parent), m_database(database)
{
    setObjectName(QStringLiteral("TS_Help"));
    m_annual.kind = HelpBox::Annual;
    m_quarterly.kind = HelpBox::Quarterly;
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildBox(m_annual, QStringLiteral("Годовой отчёт")), 1);
    layout->addWidget(buildBox(m_quarterly, QStringLiteral("Квартальный отчёт")), 1);
}

HelpTab::~HelpTab() = default;

// In the quarterly box the year stays null, which is how showChoice tells it gives no year text.
QWidget* HelpTab::buildBox(Box& box, const QString& title)
{
    const bool annual = box.kind == HelpBox::Annual;
    auto* group = new QGroupBox(title, this);
    box.consolidations = new QComboBox(group);
    box.institutions = new QComboBox(group);
    box.consolidations->setMinimumWidth(240);
    box.institutions->setMinimumWidth(240);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Свод"), box.consolidations);
    fields->addRow(QStringLiteral("Учреждение"), box.institutions);
    if (annual) {
        box.year = new QLineEdit(group);
        box.year->setInputMask(QStringLiteral("9999"));
        box.year->setMaximumWidth(80);
        fields->addRow(QStringLiteral("Отчётный год"), box.year);
    }
    box.choices = new QButtonGroup(group);
    auto* choices = new QVBoxLayout;
    auto addChoice = [&](const QString& text, HelpChoice choice) {
        auto* radio = new QRadioButton(text, group);
        // Each radio button's id is its HelpChoice value, so showChoice turns checkedId back into
        // the choice.
        box.choices->addButton(radio, int(choice));
        choices->addWidget(radio);
    };
    addChoice(QStringLiteral("Показать учреждения, входящие в выбранный свод"), HelpChoice::Members);
    addChoice(QStringLiteral("Показать своды, в которые входит выбранное учреждение "),
              HelpChoice::Consolidations);
    if (annual) {
        addChoice(QStringLiteral("Численность населения"), HelpChoice::Population);
        addChoice(QStringLiteral("Работающее население"), HelpChoice::WorkingPopulation);
    }
    // Members is checked from the start, so checkedId never returns -1.
    box.choices->button(int(HelpChoice::Members))->setChecked(true);
    auto* showButton = new QPushButton(QStringLiteral("Показать"), group);
    const HelpBox kind = box.kind;
    // Captures the kind by value, and showChoice looks the box up again by that kind.
    connect(showButton, &QPushButton::clicked, this, [this, kind] { showChoice(kind); });
    box.label = new QLabel(group);
    box.label->setWordWrap(true);
    box.memo = new QPlainTextEdit(group);
    box.memo->setReadOnly(true);
    box.memo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* layout = new QVBoxLayout(group);
    layout->addLayout(fields);
    layout->addLayout(choices);
    layout->addWidget(showButton, 0, Qt::AlignLeft);
    layout->addWidget(box.label);
    layout->addWidget(box.memo, 1);
    return group;
}

ui::Prompter& HelpTab::prompter()
{
    if (m_prompter)
        return *m_prompter;
    if (!m_ownPrompter)
        m_ownPrompter = std::make_unique<ui::QtPrompter>(this);
    return *m_ownPrompter;
}

void HelpTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_filled)
        fillLists();
}

void HelpTab::fillLists()
{
    // Returns before m_filled is set, so a later showing tries again.
    if (!m_database.isConnected())
        return; // read on a later showing, once the database is connected
    m_filled = true;
    try {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        // All four lists are read in one transaction. The annual box reads lpu and the quarterly
        // box reads lpu_kvartal: consolidations are keys up to 1000 in key order, institutions are
        // keys above 1000 in name order.
        for (Box* box : {&m_annual, &m_quarterly}) {
            const QString table =
                box->kind == HelpBox::Annual ? QStringLiteral("lpu") : QStringLiteral("lpu_kvartal");
            auto fill = [&](QComboBox* combo, const QString& sql) {
                combo->clear();
                // The blank first item has key 0, which showChoice's entry treats as nothing
                // chosen.
                combo->addItem(QString(), 0); // nothing chosen
                db::Statement st(tr, sql);
                st.execute();
                while (st.next())
                    combo->addItem(st.value(1).toString().trimmed(), st.value(0).toInt());
            };
            fill(box->consolidations,
                 QStringLiteral("select id_lpu, name_lpu from %1 where id_lpu<=1000 order by id_lpu")
                     .arg(table));
            fill(box->institutions,
                 QStringLiteral("select id_lpu, name_lpu from %1 where id_lpu>1000 order by name_lpu")
                     .arg(table));
        }
        tr.commit();
    } catch (const db::Error& e) {
        // A failure partway leaves the boxes filled so far in place. m_filled is already true, so
        // no later showing retries.
        prompter().message(e.message(), QStringLiteral("Справка"), ui::MessageKind::Error);
    }
}

void HelpTab::showChoice(HelpBox kind)
{
    const Box& b = box(kind);
    HelpRequest request;
    request.box = kind;
    // Reads the chosen option back from the radio id set in buildBox.
    request.choice = HelpChoice(b.choices->checkedId());
    auto entry = [](QComboBox* combo) -> std::optional<ListEntry> {
        // A blank item or an empty box gives nullopt, and helpText decides what a missing
        // consolidation or institution means for the choice.
        if (combo->currentIndex() < 0 || combo->currentData().toInt() <= 0)
            return std::nullopt;
        return ListEntry{combo->currentData().toInt(), combo->currentText()};
    };
    request.consolidation = entry(b.consolidations);
    request.institution = entry(b.institutions);
    if (b.year)
        request.yearText = b.year->text();
    try {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        const std::optional<HelpText> text = helpText(tr, prompter(), request);
        tr.commit();
        // helpText returning nothing leaves the label and memo as they were.
        if (!text)
            return;
        b.label->setText(text->label);
        b.memo->setPlainText(text->lines.join(u'\n'));
    } catch (const db::Error& e) {
        prompter().message(e.message(), QStringLiteral("Справка"), ui::MessageKind::Error);
    }
}

} // namespace consolidation
