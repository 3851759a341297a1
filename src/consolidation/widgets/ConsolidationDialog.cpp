// "Пересчёт сводов": the lists, the year and the three actions over SwodRecalculation.
#include "consolidation/widgets/ConsolidationDialog.h"

#include "consolidation/SwodRecalculation.h"
#include "consolidation/widgets/MembersWindow.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/widgets/QtPrompter.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace consolidation {

// Every widget is parented to the dialog, so Qt deletes them with it. The lists are not read here
// but on the first showing.
ConsolidationDialog::ConsolidationDialog(db::Database& database, ui::Progress& progress,
                                         common::Platform& platform, QWidget* parent)
    : QDialog(parent), m_database(database), m_progress(progress), m_platform(platform),
      m_forms(new QComboBox(this)), m_consolidations(new QComboBox(this)), m_year(new QLineEdit(this)),
      m_members(new QPushButton(QStringLiteral(">>"), this)),
      m_recalculate(new QPushButton(QStringLiteral("Пересчитать"), this)),
      m_recalculateAll(new QPushButton(QStringLiteral("Пересчитать все формы свода"), this)),
      m_close(new QPushButton(QStringLiteral("Закрыть"), this))
{
    setObjectName(QStringLiteral("TCalculateSwod"));
    setWindowTitle(QStringLiteral("Пересчёт сводов"));
    m_forms->setObjectName(QStringLiteral("CBForm"));
    m_consolidations->setObjectName(QStringLiteral("CBSwod"));
    m_year->setObjectName(QStringLiteral("EYear"));
    m_forms->setEditable(false);
    m_consolidations->setEditable(false);
    m_forms->setMinimumWidth(320);
    m_consolidations->setMinimumWidth(320);
    m_year->setInputMask(QStringLiteral("9999"));
    // Starts with the year before the current one. parseYear still checks whatever the user types.
    m_year->setText(QString::number(QDate::currentDate().year() - 1));
    m_year->setMaximumWidth(80);
    m_members->setToolTip(QStringLiteral("Показать состав свода"));

    auto* swodRow = new QHBoxLayout;
    swodRow->addWidget(m_consolidations, 1);
    swodRow->addWidget(m_members);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Форма"), m_forms);
    fields->addRow(QStringLiteral("Свод"), swodRow);
    fields->addRow(QStringLiteral("Год"), m_year);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_recalculate);
    buttons->addWidget(m_recalculateAll);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_members, &QPushButton::clicked, this, &ConsolidationDialog::showMembers);
    connect(m_recalculate, &QPushButton::clicked, this, &ConsolidationDialog::recalculate);
    connect(m_recalculateAll, &QPushButton::clicked, this, &ConsolidationDialog::recalculateAll);
    // Closing accepts the dialog, so exec() returns Accepted.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

ConsolidationDialog::~ConsolidationDialog() = default;

// A prompter set through setPrompter takes precedence. Otherwise a QtPrompter is created on first
// use, owned by the dialog and reused after that.
ui::Prompter& ConsolidationDialog::prompter()
{
    if (m_prompter)
        return *m_prompter;
    if (!m_ownPrompter)
        m_ownPrompter = std::make_unique<ui::QtPrompter>(this);
    return *m_ownPrompter;
}

void ConsolidationDialog::showEvent(QShowEvent* event)
{
    // Shows the base dialog first, then reads the lists on the first showing only.
    QDialog::showEvent(event);
    if (!m_filled)
        fillLists();
}

void ConsolidationDialog::fillLists()
{
    // Marked as filled before the connection check, so a dialog first shown while unconnected
    // keeps empty lists on later showings too.
    m_filled = true;
    if (!m_database.isConnected())
        return;
    try {
        // Both lists are read in one transaction and committed before any box is touched. If
        // either read throws, both boxes keep their previous items.
        db::Transaction tr(m_database, db::Transaction::readParameters());
        const QList<ListEntry> forms = readForms(tr);
        const QList<ListEntry> consolidations = readConsolidations(tr);
        tr.commit();
        m_forms->clear();
        for (const ListEntry& f : forms)
            m_forms->addItem(f.name, f.key);
        m_consolidations->clear();
        for (const ListEntry& c : consolidations)
            m_consolidations->addItem(c.name, c.key);
    } catch (const db::Error& e) {
        prompter().message(e.message(), windowTitle(), ui::MessageKind::Error);
    }
}

ListEntry ConsolidationDialog::chosen(QComboBox* box) const
{
    // With nothing selected this returns key 0 and an empty name, which showMembers and
    // checkArguments reject as no consolidation.
    if (box->currentIndex() < 0)
        return {};
    return {box->currentData().toInt(), box->currentText()};
}

// Returns every form in list order, whatever is selected, for recalculateAll.
QList<ListEntry> ConsolidationDialog::allForms() const
{
    QList<ListEntry> forms;
    for (int i = 0; i < m_forms->count(); ++i)
        forms.append({m_forms->itemData(i).toInt(), m_forms->itemText(i)});
    return forms;
}

void ConsolidationDialog::showMembers()
{
    const ListEntry swod = chosen(m_consolidations);
    // The key is checked first, then the year, so a missing consolidation is the warning shown
    // even when the year is also wrong.
    if (swod.key <= 0) {
        prompter().message(QStringLiteral("Не указан свод"), windowTitle(), ui::MessageKind::Warning);
        return;
    }
    // The members of the year typed: those the recalculation of that year sums.
    const std::optional<int> year = SwodRecalculation::parseYear(m_year->text());
    if (!year) {
        prompter().message(QStringLiteral("Отчётный год должен состоять из четырёх цифр"), windowTitle(),
                           ui::MessageKind::Warning);
        return;
    }
    // The members are read in a transaction of their own. On an error the window opened earlier
    // stays.
    QList<ListEntry> members;
    try {
        db::Transaction tr(m_database, db::Transaction::readParameters());
        members = readMembers(tr, swod.key, *year);
        tr.commit();
    } catch (const db::Error& e) {
        prompter().message(e.message(), windowTitle(), ui::MessageKind::Error);
        return;
    }
    // At most one members window exists: the previous one is deleted first, which does nothing on
    // the first click because the pointer is still null.
    delete m_lastMembers;
    auto* window = new MembersWindow(swod.name, members, m_platform, this);
    m_lastMembers = window;
    // open() shows the window modally over the dialog and returns at once.
    window->open();
}

void ConsolidationDialog::recalculate()
{
    // Only the form is checked here. The year and consolidation checks belong to
    // SwodRecalculation::checkArguments.
    if (m_forms->currentIndex() < 0) {
        prompter().message(QStringLiteral("Не указана форма"), windowTitle(), ui::MessageKind::Warning);
        return;
    }
    SwodRecalculation run(m_database, prompter(), m_progress);
    run.recalculate(m_year->text(), chosen(m_forms), chosen(m_consolidations));
}

void ConsolidationDialog::recalculateAll()
{
    // No form check here: an empty form list still goes through the question and the checks.
    SwodRecalculation run(m_database, prompter(), m_progress);
    run.recalculateAll(m_year->text(), allForms(), chosen(m_consolidations));
}

} // namespace consolidation
