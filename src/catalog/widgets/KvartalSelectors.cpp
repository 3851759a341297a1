/*
 * Lays out the quarterly tab's selectors in one row and keeps them in step with KvartalSelection.
 * Each user edit or pick goes to the selection's matching handler, and the selection's refresh
 * handlers call refresh(), which copies KvartalSelection::bar() back into the controls without
 * emitting signals. The constructor's own refresh() shows the bar's state at creation.
 */
#include "catalog/widgets/KvartalSelectors.h"

#include "catalog/KvartalSelection.h"
#include "catalog/widgets/ShowingCombo.h"
#include "catalog/widgets/WideComboBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace catalog {

KvartalSelectors::KvartalSelectors(KvartalSelection& selection, QWidget* parent)
    : QWidget(parent), m_selection(selection)
{
    setObjectName(QStringLiteral("KvartalSelectors"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("Edit1"));
    m_year->setMaxLength(4);
    // Room for five digit widths plus 12 pixels, a little more than a four-digit year needs.
    m_year->setMaximumWidth(m_year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("ComboBox2"));
    m_period->addItems(KvartalSelection::periodItems());
    m_raion = new QComboBox(this);
    makeShowingCombo(m_raion, "ComboBox3", 14);
    m_lpu = new WideComboBox(this);
    makeShowingCombo(m_lpu, "ComboBox4", 30);
    m_table = new QComboBox(this);
    makeShowingCombo(m_table, "ComboBox1", 20);
    row->addWidget(new QLabel(QStringLiteral("Год:"), this));
    row->addWidget(m_year);
    row->addWidget(new QLabel(QStringLiteral("Квартал:"), this));
    row->addWidget(m_period);
    row->addWidget(new QLabel(QStringLiteral("Район/свод:"), this));
    row->addWidget(m_raion);
    row->addWidget(new QLabel(QStringLiteral("ЛПУ/свод:"), this));
    // The institution and table boxes take the row's spare width; the other widgets keep their
    // minimum size.
    row->addWidget(m_lpu, 1);
    row->addWidget(new QLabel(QStringLiteral("Табл."), this));
    row->addWidget(m_table, 1);

    // Only user actions are forwarded; refresh() blocks signals while it sets texts, so it never
    // calls back into the selection.
    connect(m_year, &QLineEdit::textEdited, this, [this](const QString& t) { m_selection.onYearTyped(t); });
    connect(m_period, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onPeriodChosen(t); });
    connect(m_raion, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onDistrictChosen(t); });
    connect(m_lpu, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onInstitutionChosen(t); });
    connect(m_table, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onTableChosen(t); });
    m_selection.addRefreshHandler([this] { refresh(); });
    refresh();
}

void KvartalSelectors::refresh()
{
    const KvartalBar& bar = m_selection.bar();
    if (m_year->text() != bar.year) {
        const QSignalBlocker block(m_year);
        m_year->setText(bar.year);
    }
    {
        const QSignalBlocker block(m_period);
        // The item index is one less than the period number KvartalSelection gives for bar.period,
        // so number 1 shows the first item.
        m_period->setCurrentIndex(KvartalSelection::kvartalNumber(bar.period) - 1);
    }
    // showItems rebuilds a list only when its items differ, and it shows the bar text even when
    // that text is not in the list.
    showItems(m_raion, bar.raions, bar.raion);
    showItems(m_lpu, bar.lpus, bar.lpu);
    showItems(m_table, bar.tables, bar.table);
}

} // namespace catalog
