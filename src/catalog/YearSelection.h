// The annual selection of year, district, institution or consolidation, form and table, and the
// same selection on the users tab's approval panel. resolveInstitutionAndCatalogueYear runs the server
// procedure SmenalpuTabl_Year and fills the lists its mode names; the windows only show the YearBar states.
//
// How other tabs use it:
//  - Read the annual choice: bar().year / raion / lpu / form / tabl (the texts the bar shows), or
//    yearText(), raionText(), lpuText(), formText(), tablText().
//  - Before opening or saving an annual table, get the institution key and the catalogue year in
//    force for the current texts:
//        int idLpu = 0, yearUpdate = 0;
//        sel.resolveInstitutionAndCatalogueYear(sel.raionText(), sel.lpuText(), sel.bar().yearValue(),
//                                               sel.formText(), QStringLiteral("lpu"),
//                                               QStringLiteral("idlpu_year"), &idLpu, &yearUpdate);
//    (mode "idlpu_year" touches no list; lastIdLpu()/lastYearUpdate() keep the latest results.)
//  - A tab with its own lists (query tab, several institutions, help, form 47, unload, load)
//    registers a YearListSink under its mode word ("Показатели", "Несколько", "Справка",
//    "Форма 47", "Out", "Load") with registerList(); calls whose mode contains that word fill it.
//    The check list of forms of the several-institutions window is registerSeveralForms().
//  - addRefreshHandler() is called after every change of the annual bar (the bar window and
//    anything else showing the choice).
#pragma once

#include "catalog/SelectionProcedures.h"
#include "catalog/YearBar.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace ui {
class Prompter;
}

namespace catalog {

class YearListSink;

class YearSelection
{
public:
    // Whether form `form` is approved for institution `lpu` (its name) in `year`.
    using ApprovalTest = std::function<bool(int year, const QString& lpu, const QString& form)>;

    YearSelection(SelectionProcedures& procedures, ui::Prompter& prompter, const QString& machineKey);

    YearBar& bar() { return m_bar; }
    const YearBar& bar() const { return m_bar; }
    YearBar& approvalBar() { return m_approval; }
    const YearBar& approvalBar() const { return m_approval; }

    QString yearText() const { return m_bar.year; }
    QString raionText() const { return m_bar.raion; }
    QString lpuText() const { return m_bar.lpu; }
    QString formText() const { return m_bar.form; }
    QString tablText() const { return m_bar.tabl; }
    int lastIdLpu() const { return m_lastIdLpu; }
    int lastYearUpdate() const { return m_lastYearUpdate; }
    const QString& machineKey() const { return m_machineKey; }

    void addRefreshHandler(std::function<void()> handler) { m_refresh << std::move(handler); }
    void addApprovalRefreshHandler(std::function<void()> handler) { m_approvalRefresh << std::move(handler); }
    void setApprovalTest(ApprovalTest test) { m_approvalTest = std::move(test); }
    // Access group of the signed-in user: group 4 sees only forms with "62" in the load window.
    void setAccessGroup(int group) { m_accessGroup = group; }
    void registerList(const QString& modeWord, YearListSink* sink);
    // Empties the institutions of the lists registered under modeWord.
    void clearInstitutionLists(const QString& modeWord);
    void registerSeveralForms(YearListSink* sink) { m_severalForms = sink; }

    // The operation of the main window. The two results are stored when asked for (and always
    // kept in lastIdLpu()/lastYearUpdate()).
    // Formerly SmenaLpuTabl_Year.
    void resolveInstitutionAndCatalogueYear(const QString& raion, const QString& lpu, int year,
                                            const QString& form, const QString& change, const QString& mode,
                                            int* idLpu = nullptr, int* yearUpdate = nullptr);
    // The same for the approval panel; never touches a table list.
    // Formerly SmenaLpuTabl_Year_UTV.
    void resolveApprovalInstitutionAndCatalogueYear(const QString& raion, const QString& lpu, int year,
                                                    const QString& form, const QString& change,
                                                    const QString& mode, int* idLpu = nullptr,
                                                    int* yearUpdate = nullptr);

    // Events of the annual bar: the new text of the control, then the refresh.
    // Formerly E1YearChange.
    void onYearTyped(const QString& text);
    // Formerly CB1RaionChange.
    void onDistrictChosen(const QString& text);
    // Formerly CB1LPUChange.
    void onInstitutionChosen(const QString& text);
    // Formerly CB1FormChange.
    void onFormChosen(const QString& text);
    // Formerly CB1TablChange.
    void onTableChosen(const QString& text);
    enum class Filter { Year, Polu, Kvart };
    // Formerly filterClick.
    void onPeriodFilterToggled(Filter filter, bool checked);

    // Events of the approval panel.
    void approvalYearChange(const QString& text);
    void approvalRaionChange(const QString& text);
    void approvalLpuChange(const QString& text);
    void approvalFormChange(const QString& text);
    // Runs the approval test on the panel's values (after a change or an approval).
    void refreshApproval();

    // Rules of the bar, open for tests.
    static bool formPassesFilters(const YearBar& bar, const QString& form);
    // The form shown after a refresh: the answer's form unless the institution text or the
    // answer's form names form 47 or 62, in which case the first form of the list.
    static QString shownForm(const QString& lpuText, const QString& answerForm, const QStringList& forms);
    // The table shown after a refresh: the last item containing the remembered text or whose
    // trimmed text occurs in it, else the first item.
    static QString shownTable(const QString& remembered, const QStringList& items);
    static QString formCaption(const QString& nameForma);

private:
    void run(YearBar& bar, bool approvalPanel, const QString& raion, const QString& lpu, int year,
             const QString& form, const QString& change, const QString& mode, int* idLpu, int* yearUpdate);
    QList<YearListSink*> sinksFor(const QString& mode, const QStringList& words) const;
    void refreshBar();
    void refreshApprovalPanel();
    void annualChange(const QString& change);
    void approvalChange(const QString& change);

    SelectionProcedures& m_procedures;
    ui::Prompter& m_prompter;
    QString m_machineKey;
    YearBar m_bar;
    YearBar m_approval;
    QList<std::function<void()>> m_refresh;
    QList<std::function<void()>> m_approvalRefresh;
    ApprovalTest m_approvalTest;
    int m_accessGroup = -1;
    QList<QPair<QString, YearListSink*>> m_sinks;
    YearListSink* m_severalForms = nullptr;
    int m_lastIdLpu = 0;
    int m_lastYearUpdate = 0;
};

} // namespace catalog
