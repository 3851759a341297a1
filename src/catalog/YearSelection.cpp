/*
 * Drives the annual bar and the approval panel from the server's year procedure. Each event stores
 * its text in the matching YearBar and calls run(). run() asks the procedure with year, district,
 * institution, form and the kind of change, and hands the keys to the caller. Then, by the words
 * in the mode, it rebuilds districts, institutions, forms and tables, fills registered lists and
 * recomputes the approval flag through the approval test. Finally it calls the refresh handlers of
 * the bar it changed. The last keys are remembered only for the annual bar.
 */
#include "catalog/YearSelection.h"

#include "catalog/YearListSink.h"
#include "common/Platform.h"
#include "ui/Prompter.h"

namespace catalog {

namespace {

const QString kGod = QStringLiteral("Год");
const QString kQuery = QStringLiteral("Показатели");
const QString kSeveral = QStringLiteral("Несколько");
const QString kHelp = QStringLiteral("Справка");
const QString kForm47 = QStringLiteral("Форма 47");
const QString kOut = QStringLiteral("Out");
const QString kLoad = QStringLiteral("Load");
// The separator between an institution key and its name in the keyed lists.
const QString kTwentyBlanks(20, u' ');

// Compares exactly against each listed value. run() uses it to pick the sections that a given
// change touches.
bool oneOf(const QString& change, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (change == QLatin1String(v))
            return true;
    return false;
}

} // namespace

YearSelection::YearSelection(SelectionProcedures& procedures, ui::Prompter& prompter,
                             const QString& machineKey)
    : m_procedures(procedures), m_prompter(prompter), m_machineKey(machineKey)
{
}

void YearSelection::registerList(const QString& modeWord, YearListSink* sink)
{
    m_sinks << qMakePair(modeWord, sink);
}

void YearSelection::clearInstitutionLists(const QString& modeWord)
{
    for (const auto& [word, sink] : m_sinks)
        if (word == modeWord)
            sink->clearInstitutions();
}

// A sink is returned only when its word is among the wanted ones and also occurs in the mode, so a
// mode text holding several words selects the sinks of each.
QList<YearListSink*> YearSelection::sinksFor(const QString& mode, const QStringList& words) const
{
    QList<YearListSink*> out;
    for (const auto& [word, sink] : m_sinks)
        if (words.contains(word) && mode.contains(word))
            out << sink;
    return out;
}

bool YearSelection::formPassesFilters(const YearBar& bar, const QString& form)
{
    // The period is decided by substring: "ПОЛУГОД" means half-yearly, "КВАРТ" means quarterly,
    // and anything else is annual. A form with both words passes if either of those filters is on.
    const bool polu = form.contains(QStringLiteral("ПОЛУГОД"));
    const bool kvart = form.contains(QStringLiteral("КВАРТ"));
    return (bar.filterYear && !polu && !kvart) || (bar.filterPolu && polu) || (bar.filterKvart && kvart);
}

QString YearSelection::shownForm(const QString& lpuText, const QString& answerForm, const QStringList& forms)
{
    const QString first = forms.value(0);
    // When the institution or the answer's form mentions 47 or 62, the first form of the filtered
    // list is shown instead. With an empty list, value(0) gives an empty text.
    for (const QString& number : {QStringLiteral("47"), QStringLiteral("62")})
        if (lpuText.contains(number) || answerForm.contains(number))
            return first;
    return answerForm.trimmed();
}

QString YearSelection::shownTable(const QString& remembered, const QStringList& items)
{
    QString shown;
    if (!remembered.isEmpty()) {
        for (const QString& item : items) {
            const QString trimmed = item.trimmed();
            // Matching works both ways, and the last match wins. For example, remembered "T2" with
            // items "T1" and "T2 (x)" picks "T2 (x)".
            if (item.contains(remembered) || (!trimmed.isEmpty() && remembered.contains(trimmed)))
                shown = item;
        }
    }
    // With no match, or nothing remembered, the first item is shown, or an empty text when there
    // are no items.
    return shown.isNull() ? items.value(0) : shown;
}

QString YearSelection::formCaption(const QString& nameForma)
{
    return QStringLiteral("Ф: ") + common::upperLatin(nameForma.trimmed());
}

void YearSelection::resolveInstitutionAndCatalogueYear(const QString& raion, const QString& lpu, int year,
                                                       const QString& form, const QString& change,
                                                       const QString& mode, int* idLpu, int* yearUpdate)
{
    // false selects the annual bar: keys are remembered there, and the "not reg" warning, the
    // tables and the caption apply.
    run(m_bar, false, raion, lpu, year, form, change, mode, idLpu, yearUpdate);
}

void YearSelection::resolveApprovalInstitutionAndCatalogueYear(const QString& raion, const QString& lpu,
                                                               int year, const QString& form,
                                                               const QString& change, const QString& mode,
                                                               int* idLpu, int* yearUpdate)
{
    // true selects the approval panel: no keys are remembered, there are no tables, caption or
    // warning, and the 62-only restriction on load lists is skipped.
    run(m_approval, true, raion, lpu, year, form, change, mode, idLpu, yearUpdate);
}

void YearSelection::run(YearBar& bar, bool approvalPanel, const QString& raion, const QString& lpu, int year,
                        const QString& form, const QString& change, const QString& mode, int* idLpu,
                        int* yearUpdate)
{
    // The output pointers are filled even in key-only mode.
    const YearAnswer a = m_procedures.year({raion, lpu, year, form, change, m_machineKey});
    if (idLpu)
        *idLpu = a.idLpu;
    if (yearUpdate)
        *yearUpdate = a.yearUpdate;
    if (!approvalPanel) {
        m_lastIdLpu = a.idLpu;
        m_lastYearUpdate = a.yearUpdate;
    }
    // A mode containing "idlpu_year" only wants the keys, so no list changes and no refresh runs.
    if (mode.contains(QStringLiteral("idlpu_year")))
        return;

    const bool god = mode.contains(kGod);
    const bool yeary = change == QLatin1String("yeary");

    // Districts.
    if (yeary && god) {
        bar.raions = a.raions;
        bar.raion = a.nameRaion.trimmed();
    }

    // Institutions.
    const QList<YearListSink*> withKeys = sinksFor(mode, {kQuery, kSeveral});
    const QList<YearListSink*> help = sinksFor(mode, {kHelp});
    const QList<YearListSink*> form47 = sinksFor(mode, {kForm47});
    if (oneOf(change, {"yeary", "raion"})) {
        if (god)
            bar.lpus.clear();
        // Names, keys and short names are parallel lists, and a missing key or short name reads as
        // empty. Query and "Несколько" lists get key, twenty blanks and name. Help lists get the
        // bare name. Form-47 lists get key, blanks and short name, skipped when the short name is
        // empty.
        for (qsizetype i = 0; i < a.lpuNames.size(); ++i) {
            const QString& name = a.lpuNames[i];
            const QString key = a.lpuKeys.value(i).trimmed();
            const QString shortName = a.lpuShortNames.value(i);
            if (god)
                bar.lpus << name;
            for (YearListSink* s : withKeys)
                s->addInstitution(key + kTwentyBlanks + name);
            for (YearListSink* s : help)
                s->addInstitution(name);
            if (!shortName.isEmpty())
                for (YearListSink* s : form47)
                    s->addInstitution(key + kTwentyBlanks + shortName);
        }
        if (god) {
            bar.lpu = a.nameLpu.trimmed();
            // The bar is refreshed first so that the lists are there behind the warning.
            if (a.text.trimmed() == QLatin1String("not reg") && !approvalPanel) {
                refreshBar();
                m_prompter.message(QStringLiteral("Выбранное вами учреждение не зарегистрировано!"), {},
                                   ui::MessageKind::Warning);
            }
        }
    }

    // Forms.
    if (oneOf(change, {"yeary", "raion", "lpu"})) {
        const QList<YearListSink*> formLists = sinksFor(mode, {kQuery, kOut, kLoad});
        const QList<YearListSink*> loadLists = sinksFor(mode, {kLoad});
        const bool anyFormMode = god || mode.contains(kQuery) || mode.contains(kOut) || mode.contains(kLoad);
        if (anyFormMode) {
            if (god)
                bar.forms.clear();
            for (YearListSink* s : formLists)
                s->clearForms();
            if (m_severalForms)
                m_severalForms->clearForms();
            // Access group 4 limits the load lists of the annual bar to forms containing "62". All
            // other lists still get every form.
            const bool only62 = m_accessGroup == 4 && !approvalPanel;
            for (const QString& f : a.forms) {
                // Only the bar's own list follows the period check boxes.
                if (god && formPassesFilters(bar, f))
                    bar.forms << f;
                for (YearListSink* s : formLists) {
                    if (loadLists.contains(s) && only62 && !f.contains(QStringLiteral("62")))
                        continue;
                    s->addForm(f);
                }
                if (m_severalForms)
                    m_severalForms->addForm(f);
            }
            // Outside a "Год" mode each list shows its first form. In "Год" the bar picks its form
            // through shownForm and, on the annual bar, sets its caption.
            if (!god)
                for (YearListSink* s : formLists)
                    s->showFirstForm();
            else {
                bar.form = shownForm(bar.lpu, a.nameFormShort, bar.forms);
                if (!approvalPanel)
                    bar.formCaption = formCaption(a.nameForma);
            }
        }
    }

    // Tables (the annual bar only).
    if (god && !approvalPanel && oneOf(change, {"yeary", "raion", "lpu", "form"})) {
        // The old table text is read before the list is replaced, so the same table can stay
        // selected across the reload.
        const QString remembered = bar.tabl.trimmed();
        bar.tables = a.tables;
        bar.tabl = shownTable(remembered, bar.tables);
        // This also runs on a "form" change, which skips the forms section. Resetting the caption
        // here means the approval suffix below is appended to a fresh caption only once.
        bar.formCaption = formCaption(a.nameForma);
    }

    // Approval.
    if (god) {
        // The form counts as not approved when the institution or form is empty or no test is set.
        // The test gets the year passed to run(), not the bar's text.
        bar.approved = !bar.lpu.trimmed().isEmpty() && !bar.form.trimmed().isEmpty() && m_approvalTest &&
                       m_approvalTest(year, bar.lpu, bar.form);
        if (!approvalPanel && bar.approved)
            bar.formCaption += QStringLiteral("  Форма утверждена");
    }

    // Only one set of handlers runs: the approval panel always refreshes, the annual bar only in a
    // "Год" mode.
    if (approvalPanel)
        refreshApprovalPanel();
    else if (god)
        refreshBar();
}

void YearSelection::refreshBar()
{
    for (const auto& handler : m_refresh)
        handler();
}

void YearSelection::refreshApprovalPanel()
{
    for (const auto& handler : m_approvalRefresh)
        handler();
}

void YearSelection::annualChange(const QString& change)
{
    resolveInstitutionAndCatalogueYear(m_bar.raion, m_bar.lpu, m_bar.yearValue(), m_bar.form, change, kGod);
}

void YearSelection::onYearTyped(const QString& text)
{
    m_bar.year = text;
    if (text.trimmed().size() == 4)
        annualChange(QStringLiteral("yeary"));
}

void YearSelection::onDistrictChosen(const QString& text)
{
    m_bar.raion = text;
    annualChange(QStringLiteral("raion"));
}

void YearSelection::onInstitutionChosen(const QString& text)
{
    m_bar.lpu = text;
    annualChange(QStringLiteral("lpu"));
}

void YearSelection::onFormChosen(const QString& text)
{
    m_bar.form = text;
    annualChange(QStringLiteral("form"));
}

void YearSelection::onTableChosen(const QString& text)
{
    // Choosing a table only stores it and asks nothing of the server.
    m_bar.tabl = text;
}

void YearSelection::onPeriodFilterToggled(Filter filter, bool checked)
{
    switch (filter) {
    case Filter::Year: m_bar.filterYear = checked; break;
    case Filter::Polu: m_bar.filterPolu = checked; break;
    case Filter::Kvart: m_bar.filterKvart = checked; break;
    }
    // A filter change reloads as an institution change, which rebuilds the form list under the new
    // filters and reloads the tables.
    annualChange(QStringLiteral("lpu"));
}

void YearSelection::approvalChange(const QString& change)
{
    resolveApprovalInstitutionAndCatalogueYear(m_approval.raion, m_approval.lpu, m_approval.yearValue(),
                                               m_approval.form, change, kGod);
}

void YearSelection::approvalYearChange(const QString& text)
{
    m_approval.year = text;
    // "year" matches none of the change lists in run(), so a typed year on the panel only
    // recomputes the approval flag and refreshes.
    if (text.trimmed().size() == 4)
        approvalChange(QStringLiteral("year"));
}

void YearSelection::approvalRaionChange(const QString& text)
{
    m_approval.raion = text;
    approvalChange(QStringLiteral("raion"));
}

void YearSelection::approvalLpuChange(const QString& text)
{
    m_approval.lpu = text;
    approvalChange(QStringLiteral("lpu"));
}

void YearSelection::approvalFormChange(const QString& text)
{
    m_approval.form = text;
    approvalChange(QStringLiteral("form"));
}

void YearSelection::refreshApproval()
{
    // Recomputes only the flag from the panel's current texts, without calling the year procedure.
    m_approval.approved = !m_approval.lpu.trimmed().isEmpty() && !m_approval.form.trimmed().isEmpty() &&
                          m_approvalTest &&
                          m_approvalTest(m_approval.yearValue(), m_approval.lpu, m_approval.form);
    refreshApprovalPanel();
}

} // namespace catalog
