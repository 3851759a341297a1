/*
 * Runs one control request against the database and writes the result to the control sheet. run()
 * hands the presence and last-update reports to their own classes and everything else to
 * runRuleChecks. That method selects the rules, writes the header, checks each rule through
 * RuleChecker over a figure source and writes a four-row block per reported failure. In quarterly
 * and annual in-form runs a failure can instead enter the error-correction mode, which opens and
 * colours the failing table through the host and stops the run. continueControl saves and reruns
 * the remembered request m_last, and leaveCorrection ends the mode; m_correctionFlag and m_last
 * persist between these calls.
 */
#include "control/ControlRunner.h"
#include "control/ControlOutcomeLog.h"

#include "control/ControlCorrectionHost.h"
#include "control/ControlSheetModel.h"
#include "control/CorrectionColouring.h"
#include "control/FailureBlock.h"
#include "control/KontrolTabl.h"
#include "control/KontrolUpdateLast.h"
#include "control/PrefetchingFigureSource.h"
#include "control/RuleChecker.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <memory>

namespace control {
namespace {

// Removes only the first "End" in the side text; any later one stays.
QString withoutEnd(QString side)
{
    const auto at = side.indexOf(QLatin1String("End"));
    if (at >= 0)
        side.remove(at, 3);
    return side;
}

} // namespace

ControlRunner::ControlRunner(db::Transaction& transaction, ui::Prompter& prompter, ui::Progress& progress,
                             ControlSheetModel& sheet, const QLocale& locale)
    : m_tr(transaction), m_prompter(prompter), m_progress(progress), m_sheet(sheet), m_locale(locale)
{
}

ControlRunner::~ControlRunner() = default;

// Does nothing until a commit callback is set. It is called at the start of every run and after a
// completed rule check.
void ControlRunner::commit()
{
    if (m_commit)
        m_commit();
}

int ControlRunner::runInstitution(const ControlRequest& request)
{
    // An annual run whose form text contains "47" checks institution 48 instead of the requested
    // one; every other run uses request.idLpu.
    if (request.mode == ReportMode::Year && request.form.contains(QLatin1String("47")))
        return 48;
    return request.idLpu;
}

QString ControlRunner::institutionName(const ControlRequest& request, int idLpu)
{
    // The caller's name is used only for the requested institution. A substituted key is looked up
    // in lpu or lpu_kvartal, and an unknown key gives an empty name.
    if (!request.lpuName.isEmpty() && idLpu == request.idLpu)
        return request.lpuName;
    const QString table =
        request.mode == ReportMode::Kvartal ? QStringLiteral("lpu_kvartal") : QStringLiteral("lpu");
    db::Statement st(m_tr,
                     QStringLiteral("select name_lpu from ") + table + QStringLiteral(" where id_lpu = :k"));
    st.set("k", idLpu);
    st.execute();
    return st.next() ? st.value(0).toString().trimmed() : QString();
}

RunResult ControlRunner::run(const ControlRequest& request)
{
    if (request.mode == ReportMode::Year && request.kind == ControlKind::Presence) {
        commit();
        m_last = request;
        try {
            KontrolTabl check(m_tr, m_sheet, m_progress);
            const int found = check.run(request.year);
            if (m_display)
                m_display->showSheet(false);
            // The presence report ends as Failures with its count whenever it found anything. Its
            // sheet is shown without stay-on-top.
            return {found > 0 ? RunOutcome::Failures : RunOutcome::Clean, found};
        } catch (const db::Error& e) {
            m_progress.setMemo({});
            m_progress.setPosition(0);
            m_prompter.message(e.message(), {}, ui::MessageKind::Error);
            return {RunOutcome::Error, 0};
        }
    }
    if (request.mode == ReportMode::Year && request.kind == ControlKind::LastUpdate) {
        commit();
        m_last = request;
        try {
            KontrolUpdateLast report(m_tr, m_sheet, m_progress, m_prompter);
            // The forms of the form selector: those the institution fills.
            QList<int> forms = request.forms;
            // An empty form list falls back to the forms the institution fills that year.
            if (forms.isEmpty())
                forms = RuleSelection(m_tr).formsOfInstitution(request.idLpu, request.year);
            // A false from the report ends the run as Error, without showing the sheet.
            if (!report.run(request.year, request.idLpu, forms))
                return {RunOutcome::Error, 0};
            // Unlike every other kind, this report's sheet is shown kept on top.
            if (m_display)
                m_display->showSheet(true);
            return {RunOutcome::Clean, 0};
        } catch (const db::Error& e) {
            m_progress.setMemo({});
            m_progress.setPosition(0);
            m_prompter.message(e.message(), {}, ui::MessageKind::Error);
            return {RunOutcome::Error, 0};
        }
    }
    return runRuleChecks(request);
}

RunResult ControlRunner::runRuleChecks(const ControlRequest& request)
{
    commit();
    m_last = request;
    const bool quarterly = request.mode == ReportMode::Kvartal;
    // Only quarterly runs and the annual in-form kind for the selected form may enter the
    // correction mode; every other kind writes all its failures to the sheet.
    const bool correctionAllowed = quarterly || request.kind == ControlKind::InForm;
    RunResult result;
    try {
        const int idLpu = runInstitution(request);
        const QString lpuName = institutionName(request, idLpu);

        RuleSelection selection(m_tr);
        QList<SelectedRule> rules;
        if (quarterly) {
            rules = selection.quarterly(idLpu, request.year);
        } else {
            AnnualSelection s;
            s.kind = request.kind;
            s.year = request.year;
            s.layoutYear = request.layoutYear;
            s.form = request.form;
            s.table = request.table;
            s.forms = request.forms;
            // Kind 5 checks the forms of the form selector, those the institution fills.
            if (s.kind == ControlKind::InFormAllForms && s.forms.isEmpty())
                s.forms = selection.formsOfInstitution(idLpu, request.year);
            rules = selection.annual(s, &m_progress);
        }
        // When no rules match, the run ends as NoRules and neither the sheet nor the outcome log
        // is touched.
        if (rules.isEmpty()) {
            m_progress.setMemo({});
            m_progress.setPosition(0);
            m_prompter.message(quarterly ? QStringLiteral("Не найдены условия контроля")
                                         : QStringLiteral("Не найдены условия контроля для выбранной формы"));
            return {RunOutcome::NoRules, 0};
        }

        // Created only once the rules are known, so its zero seed covers every checked form.
        ControlOutcomeLog outcomes(m_tr, request, idLpu, rules);
        m_progress.setRange(1, static_cast<int>(rules.size()));
        m_progress.setMemo(QStringLiteral("  Контроль таблицы"));

        const QString header =
            quarterly ? quarterlyHeader(lpuName, request.year, request.periodText)
                      : controlHeader(request.kind, {request.form, RuleSelection::tableText(request.table),
                                                     lpuName, request.year});
        m_sheet.resetRows();
        m_sheet.setText(0, header);
        m_sheet.setText(2, QString::fromUtf8(ControlSheetModel::NoErrors));
        // line is the sheet row where the next failure block starts; blocks are four rows apart.
        int line = 1;

        if (!m_correctionFlag && m_host)
            m_host->setTableControlsEnabled(true);

        // A source set from outside (m_source) is used as it is. Otherwise a prefetching source is
        // made for this run and freed when the method returns.
        std::unique_ptr<PrefetchingFigureSource> own;
        FigureSource* source = m_source;
        if (!source) {
            own = std::make_unique<PrefetchingFigureSource>(m_tr);
            // Every form of the institution: all of its figures are read at once.
            own->setWholeInstitution(!quarterly && request.kind == ControlKind::InFormAllForms);
            source = own.get();
        }
        RuleEvaluator evaluator(*source, m_prompter, m_locale);
        RuleChecker checker(evaluator, m_prompter, m_locale);
        EvalScope scope;
        scope.idLpu = idLpu;
        scope.mode = request.mode;
        scope.year = request.year;
        scope.period = request.period;

        for (int i = 0; i < rules.size(); ++i) {
            SelectedRule selected = rules[i];
            ControlRule& rule = selected.rule;
            // The rule is a copy, so stripping "End" leaves the selected list unchanged.
            rule.left = withoutEnd(rule.left);
            rule.right = withoutEnd(rule.right);
            m_progress.setPosition(i + 1);
            m_progress.setMemo(QStringLiteral("   Проверяется условие: ") + rule.kod.right(3));
            const RuleCheckResult checked = checker.check(rule, scope);
            for (const PairResult& pair : checked.pairs) {
                m_sheet.setText(0, header);
                // Pairs that are not reported are skipped. Every reported pair either enters the
                // correction mode or becomes a failure block.
                if (!pair.comparison.reported)
                    continue;
                if (correctionAllowed && m_host) {
                    // The question is asked only when the mode is not already on, the request
                    // allows it and the open table can be saved. Cancel writes this failure to the
                    // sheet, and the question comes again at the next reported failure.
                    if (!m_correctionFlag && request.useCorrectionMode && m_host->saveEnabled()) {
                        const ui::Answer answer = m_prompter.question(
                            QStringLiteral("Обнаружена ошибка. Перейти в <Режим исправления ошибок>?"),
                            QStringLiteral("Сообщение"), ui::Buttons::OkCancel, ui::Answer::Ok);
                        if (answer == ui::Answer::Ok)
                            m_correctionFlag = true;
                    }
                    // In the mode, the first reported failure stops the run and the result counts
                    // that single failure. No outcome is stored and no commit is made.
                    if (m_correctionFlag) {
                        enterCorrection(request, selected, pair);
                        return {RunOutcome::Correction, 1};
                    }
                }
                FailureBlock::write(m_sheet, line, rule, pair, request.kind, m_locale);
                // Example: three failures put blocks at rows 1, 5 and 9 and leave line at 13, so
                // the last used row becomes 12. With no failures line stays 1 and the last used
                // row is 2.
                line += 4;
                ++result.failures;
                outcomes.failed(selected);
            }
        }

        // When row 2 still holds the no-errors text and a host is set, the correction controls are
        // hidden and the table controls enabled.
        if (m_sheet.text(2) == QString::fromUtf8(ControlSheetModel::NoErrors) && m_host) {
            m_host->setCorrectionControlsVisible(false);
            m_host->setTableControlsEnabled(true);
        }
        m_sheet.setLastUsedRow(qMax(2, line - 1));
        m_progress.setMemo({});
        m_progress.setPosition(0);
        // The outcome goes in its own transaction before the commit, so a failed store leaves this
        // run's result as it is.
        outcomes.store();
        if (m_display)
            m_display->showSheet(false);
        commit();
        result.outcome = result.failures > 0 ? RunOutcome::Failures : RunOutcome::Clean;
        return result;
    } catch (const db::Error& e) {
        m_progress.setMemo({});
        m_progress.setPosition(0);
        m_prompter.message(e.message(), {}, ui::MessageKind::Error);
        return {RunOutcome::Error, result.failures};
    }
}

void ControlRunner::enterCorrection(const ControlRequest& request, const SelectedRule& selected,
                                    const PairResult& pair)
{
    const ControlRule& rule = selected.rule;
    // The target is the first table named on the rule's left side. If none is found, forma and
    // tabl stay 0 and only idTabl identifies the table.
    const auto leftTable = CorrectionColouring::firstTable(rule.left);
    CorrectionTarget target;
    if (leftTable) {
        target.forma = leftTable->forma;
        target.tabl = leftTable->tabl;
    }
    target.idTabl = selected.idTabl;
    const bool opened = m_host->openTable(target);

    m_progress.setMemo(QStringLiteral("РЕЖИМ ИСПРАВЛЕНИЯ ОШИБОК"));
    m_progress.setPosition(0);
    m_host->setCorrectionControlsVisible(true);
    // The sheet is reduced and coloured only when the table opened. The correction controls and
    // the failure block appear either way.
    if (opened)
        m_host->reduceToReportingPeriod();

    FailureBlock::write(m_sheet, 1, rule, pair, request.kind, m_locale);

    if (opened) {
        const QList<int> rows = m_host->tableRowNumbers();
        m_host->colourCells({CorrectionColouring::matchingRows(pair.leftRow, rows), pair.leftCol,
                             colourFromNumber(LeftColour)});
        const auto rightTable = CorrectionColouring::firstTable(rule.right);
        // The right side is coloured as well only when its first table is the same form and table
        // as the left, because only one table is open.
        if (leftTable && rightTable && rightTable->forma == leftTable->forma &&
            rightTable->tabl == leftTable->tabl)
            m_host->colourCells({CorrectionColouring::matchingRows(pair.rightRow, rows), pair.rightCol,
                                 colourFromNumber(RightColour)});
    }

    QString selector = m_host->tableSelectorText();
    // A leading "+" in the selector text is left out of the sheet header.
    if (selector.startsWith(QLatin1Char('+')))
        selector.remove(0, 1);
    m_sheet.setText(0, QStringLiteral("ТАБЛИЦА: ") + selector);
    m_sheet.setLastUsedRow(1);
    if (m_display)
        m_display->showSheet(false);
}

RunResult ControlRunner::continueControl()
{
    if (m_display)
        m_display->hideSheet();
    // Saves the corrected table when saving is possible and keeps the flag on, so the rerun enters
    // the mode at the next failure without asking.
    if (m_host && m_host->saveEnabled()) {
        m_host->save();
        m_correctionFlag = true;
    }
    // The rerun starts again from the first rule, with a fresh sheet.
    return runRuleChecks(m_last);
}

void ControlRunner::leaveCorrection()
{
    // With the flag cleared, the next run asks again before entering the mode.
    m_correctionFlag = false;
    if (m_host) {
        m_host->setCorrectionControlsVisible(false);
        m_host->setTableControlsEnabled(true);
    }
    m_prompter.message(QStringLiteral("Текущая операция была прервана"));
    m_progress.setMemo({});
}

} // namespace control
