// Control runs (runRuleChecks) and the error-correction mode. A run selects the rules of its kind,
// checks each for the institution and year, and writes every reported failure into the control
// sheet (row 0 the header, row 2 "Ошибок нет" until the first failure block). The presence check
// (kind 4) and the last-change report (kind 6) go through the same entry point.
//
// Error correction: an annual run of kind 0 or a quarterly run, with the check box ticked and the
// tab's save button enabled, asks at each failure whether to enter the mode; once entered (the flag
// stays set until leaveCorrection), a failure opens its table through the host, reduces it to the
// reporting period, colours the rows and columns of both sides and ends the run. continueControl()
// saves the table and runs the same control again from its first rule.
#pragma once

#include "control/ControlKind.h"
#include "control/RuleEvaluator.h"
#include "control/RuleSelection.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>

namespace db {
class Transaction;
}
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace control {

class ControlCorrectionHost;
class ControlSheetDisplay;
class ControlSheetModel;
class FigureSource;
struct PairResult;

struct ControlRequest
{
    ReportMode mode = ReportMode::Year;
    ControlKind kind = ControlKind::InForm;
    int idLpu = 0;
    QString lpuName; // empty: looked up by key
    int year = 0;
    int layoutYear = 0; // catalogue year in force for the form; 0: looked up
    QString form;       // form short name
    QString table;      // the table selector's text
    QList<int> forms;   // form numbers of the form list (kinds 5 and 6); empty: every form of the catalogue
    int period = 0;     // quarterly period code 1 to 7
    QString periodText; // as the period selector shows it
    bool useCorrectionMode = false; // "Использовать РЕЖИМ ИСПРАВЛЕНИЯ ОШИБОК"
};

enum class RunOutcome {
    Clean,      // no failure
    Failures,   // failures (or, for the presence check, findings) listed
    NoRules,    // nothing to check; the message was shown
    Correction, // stopped at a failure in the error-correction mode
    Error,      // a database error; the message was shown
};

struct RunResult
{
    RunOutcome outcome = RunOutcome::Clean;
    int failures = 0;
};

class ControlRunner
{
public:
    static constexpr int LeftColour = 12533296;
    static constexpr int RightColour = 12622296;

    ControlRunner(db::Transaction& transaction, ui::Prompter& prompter, ui::Progress& progress,
                  ControlSheetModel& sheet, const QLocale& locale = QLocale());
    ~ControlRunner();

    void setHost(ControlCorrectionHost* host) { m_host = host; }
    void setDisplay(ControlSheetDisplay* display) { m_display = display; }
    // Called where a run commits the shared transaction (commitShared).
    void setCommit(std::function<void()> commit) { m_commit = std::move(commit); }
    // Figures come from here instead of a fresh PrefetchingFigureSource per run (tests).
    void setFigureSource(FigureSource* source) { m_source = source; }

    // Runs the request's kind.
    RunResult run(const ControlRequest& request);
    // Formerly StartKontrol.
    RunResult runRuleChecks(const ControlRequest& request);

    // "Продолжить КОНТРОЛЬ ": hides the sheet, saves the table when it can be saved, and runs the
    // same control again.
    RunResult continueControl();
    // "Выйти из РЕЖИМА ИСПРАВЛЕНИЯ".
    void leaveCorrection();

    bool correctionFlag() const { return m_correctionFlag; }
    const ControlRequest& lastRequest() const { return m_last; }

    // The institution a request's run checks: key 48 for a form whose name contains "47".
    static int runInstitution(const ControlRequest& request);

private:
    QString institutionName(const ControlRequest& request, int idLpu);
    void enterCorrection(const ControlRequest& request, const SelectedRule& rule, const PairResult& pair);
    void commit();

    db::Transaction& m_tr;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    ControlSheetModel& m_sheet;
    QLocale m_locale;
    ControlCorrectionHost* m_host = nullptr;
    ControlSheetDisplay* m_display = nullptr;
    FigureSource* m_source = nullptr;
    std::function<void()> m_commit;
    bool m_correctionFlag = false;
    ControlRequest m_last;
};

} // namespace control
