/*
 * Builds the annual tab's two-row selection bar and keeps it in step with a YearSelection. The
 * constructor wires each user edit to the matching YearSelection handler. It also registers
 * refresh, so the bar redraws from bar() after every change. The signals used (textEdited,
 * textActivated and clicked) are ones Qt emits only for user actions, so refresh can write values
 * back without them returning as choices. The find button and Ctrl+F open the search window set
 * from outside, and the chosen institution is reached through jumpTo.
 */
#include "catalog/widgets/YearSelectionBar.h"

#include "catalog/YearSelection.h"
#include "catalog/widgets/ShowingCombo.h"
#include "catalog/widgets/WideComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace catalog {

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace

YearSelectionBar::YearSelectionBar(YearSelection& selection, QWidget* parent)
    : QWidget(parent), m_selection(selection)
{
    setObjectName(QStringLiteral("YearSelectionBar"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("E1Year"));
    m_year->setMaxLength(4);
    // The width comes from the font: the advance of five zeros plus 12 pixels, which leaves room
    // for the four-character limit above.
    m_year->setMaximumWidth(m_year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_raion = new QComboBox(this);
    makeShowingCombo(m_raion, "CB1Raion", 14);
    // Only the institution box is a WideComboBox, so only its drop-down grows past the box's own
    // width.
    m_lpu = new WideComboBox(this);
    makeShowingCombo(m_lpu, "CB1LPU", 30);
    m_find = new QToolButton(this);
    m_find->setObjectName(QStringLiteral("btnYearlyFindLPU"));
    m_find->setText(QStringLiteral("..."));
    m_find->setToolTip(QStringLiteral("Поиск ЛПУ (Ctrl + F)"));
    // The shortcut is an action of the bar with window context, so Ctrl+F works anywhere in the
    // bar's window while the bar is shown, not only when the bar has focus.
    auto* findShortcut = new QAction(this);
    findShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findShortcut->setShortcutContext(Qt::WindowShortcut);
    addAction(findShortcut);
    m_form = new QComboBox(this);
    makeShowingCombo(m_form, "CB1Form", 18);
    m_tabl = new QComboBox(this);
    makeShowingCombo(m_tabl, "CB1Tabl", 4);
    m_filterYear = new QCheckBox(QStringLiteral("ГОДовые формы"), this);
    m_filterYear->setObjectName(QStringLiteral("FiltrFormYear"));
    m_filterPolu = new QCheckBox(QStringLiteral("ПОЛУГОДовые"), this);
    m_filterPolu->setObjectName(QStringLiteral("FiltrFormPolu"));
    m_filterKvart = new QCheckBox(QStringLiteral("КВАРТальные"), this);
    m_filterKvart->setObjectName(QStringLiteral("FiltrFormKvart"));
    m_nameForm = new QLabel(QStringLiteral("Ф:"), this);
    m_nameForm->setObjectName(QStringLiteral("LNameForm"));
    m_nameTabl = new QLabel(this);
    m_nameTabl->setObjectName(QStringLiteral("LNameTabl"));
    // Long form and table names wrap within the width the window has; they never widen it.
    for (QLabel* name : {m_nameForm, m_nameTabl}) {
        name->setWordWrap(true);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    auto* row = new QHBoxLayout;
    row->addWidget(caption(QStringLiteral("Отч.год"), this));
    row->addWidget(m_year);
    row->addWidget(caption(QStringLiteral("Район/свод:"), this));
    row->addWidget(m_raion);
    row->addWidget(caption(QStringLiteral("ЛПУ/свод:"), this));
    // Stretch factor 1 gives the institution box the row's spare width; the other boxes keep their
    // own sizes.
    row->addWidget(m_lpu, 1);
    row->addWidget(m_find);
    row->addWidget(caption(QStringLiteral("Форма:"), this));
    row->addWidget(m_form);
    row->addWidget(caption(QStringLiteral("Табл:"), this));
    row->addWidget(m_tabl);
    grid->addLayout(row, 0, 0);
    auto* second = new QHBoxLayout;
    second->addWidget(m_filterYear);
    second->addWidget(m_filterPolu);
    second->addWidget(m_filterKvart);
    // The form and table names share the second row's spare width equally, with 12 pixels between
    // them.
    second->addWidget(m_nameForm, 1);
    second->addSpacing(12);
    second->addWidget(m_nameTabl, 1);
    grid->addLayout(second, 1, 0);

    // textEdited fires only for typing, so the setText in refresh does not call onYearTyped again.
    connect(m_year, &QLineEdit::textEdited, this, [this](const QString& t) { m_selection.onYearTyped(t); });
    connect(m_raion, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onDistrictChosen(t); });
    connect(m_lpu, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onInstitutionChosen(t); });
    connect(m_form, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onFormChosen(t); });
    connect(m_tabl, &QComboBox::textActivated, this,
            [this](const QString& t) { m_selection.onTableChosen(t); });
    // clicked, unlike toggled, is not emitted by the setChecked calls in refresh, so a redraw
    // never counts as a filter change.
    connect(m_filterYear, &QCheckBox::clicked, this,
            [this](bool on) { m_selection.onPeriodFilterToggled(YearSelection::Filter::Year, on); });
    connect(m_filterPolu, &QCheckBox::clicked, this,
            [this](bool on) { m_selection.onPeriodFilterToggled(YearSelection::Filter::Polu, on); });
    connect(m_filterKvart, &QCheckBox::clicked, this,
            [this](bool on) { m_selection.onPeriodFilterToggled(YearSelection::Filter::Kvart, on); });
    connect(m_find, &QToolButton::clicked, this, &YearSelectionBar::findLpu);
    connect(findShortcut, &QAction::triggered, this, &YearSelectionBar::findLpu);

    // Registered before the first refresh; from then on YearSelection calls refresh after each
    // change, including the ones the lambdas above trigger.
    m_selection.addRefreshHandler([this] { refresh(); });
    refresh();
}

void YearSelectionBar::refresh()
{
    const YearBar& bar = m_selection.bar();
    // The text is only rewritten when it differs. A refresh that follows a keystroke therefore
    // leaves the text and cursor the person is editing untouched.
    if (m_year->text() != bar.year) {
        const QSignalBlocker block(m_year);
        m_year->setText(bar.year);
    }
    showItems(m_raion, bar.raions, bar.raion);
    showItems(m_lpu, bar.lpus, bar.lpu);
    showItems(m_form, bar.forms, bar.form);
    showItems(m_tabl, bar.tables, bar.tabl);
    // Each check box is set with its own signals blocked, one pair at a time.
    for (auto [box, on] : {std::pair{m_filterYear, bar.filterYear}, std::pair{m_filterPolu, bar.filterPolu},
                           std::pair{m_filterKvart, bar.filterKvart}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    // With no form caption the label falls back to the bare prefix, and the tooltip is emptied.
    m_nameForm->setText(bar.formCaption.isEmpty() ? QStringLiteral("Ф:") : bar.formCaption);
    m_nameForm->setToolTip(bar.formCaption);
}

void YearSelectionBar::findLpu()
{
    // Nothing happens when no search window was given or when the window was cancelled.
    if (!m_searchWindow)
        return;
    const std::optional<Choice> choice = m_searchWindow(this);
    if (!choice)
        return;
    // Without a lookup the district is an empty text. That text matches only a list entry that is
    // blank after trimming.
    jumpTo(m_raionLookup ? m_raionLookup(choice->idLpu) : QString(), choice->name);
}

void YearSelectionBar::jumpTo(const QString& raion, const QString& lpu)
{
    // Texts are compared after trimming, but the entry is returned as it stands in the list, so
    // the handlers get the exact item text. A null text means no entry matched.
    auto find = [](const QStringList& items, const QString& text) {
        for (const QString& item : items)
            if (item.trimmed() == text.trimmed())
                return item;
        return QString();
    };
    const QString raionItem = find(m_selection.bar().raions, raion);
    if (!raionItem.isNull())
        m_selection.onDistrictChosen(raionItem);
    // The institution list is read only after the district choice, so it is the list that choice
    // leaves behind.
    const QString lpuItem = find(m_selection.bar().lpus, lpu);
    if (!lpuItem.isNull())
        m_selection.onInstitutionChosen(lpuItem);
}

} // namespace catalog
