// Control runs on the demo region: the control sheet of a clean and of a failing run, the
// inter-year run, the error-correction mode with a fake tab, the presence check.
#include "control/ControlCorrectionHost.h"
#include "control/ControlRunner.h"
#include "control/ControlSheetModel.h"
#include "control/RuleSelection.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace control;

namespace {

// Locale passed to the runner for number and text formatting on the sheet.
const QLocale ru(QLocale::Russian, QLocale::Russia);
constexpr int Clean = 210100;   // passes every rule of the last reporting year
constexpr int Failing = 240100; // fails in-form, inter-form, inter-year and staff rules
// The failing institution's name as it appears in sheet headers and findings.
const QString Kamensk = "ГБУЗ \"Каменская центральная районная больница\"";

// Records what the runner asks of the editing window (tables opened, cells coloured, saves,
// reductions) so tests can check it; canSave decides what saveEnabled reports.
class FakeHost final : public ControlCorrectionHost
{
public:
    bool canSave = true;
    QList<CorrectionTarget> opened;
    QList<CellColouring> coloured;
    int saves = 0;
    int reduced = 0;
    bool correctionControls = false;

    bool saveEnabled() const override { return canSave; }
    void setTableControlsEnabled(bool) override {}
    void setCorrectionControlsVisible(bool visible) override { correctionControls = visible; }
    bool openTable(const CorrectionTarget& target) override
    {
        opened.append(target);
        return true;
    }
    void reduceToReportingPeriod() override { ++reduced; }
    // A fixed table of rows 1 to 6 against which the runner's colouring is checked.
    QList<int> tableRowNumbers() const override { return {1, 2, 3, 4, 5, 6}; }
    void colourCells(const CellColouring& cells) override { coloured.append(cells); }
    // Matches the table selector that the runs ask for.
    QString tableSelectorText() const override { return "+1000"; }
    bool save() override
    {
        ++saves;
        return true;
    }
};

// Each test gets a fresh demo database and transaction, so rules added by one test do not reach
// another.
class ControlRunTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the fixture and transaction exist before the
    // runner that takes tr.
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    db::Transaction tr{fx.database()};
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    ControlSheetModel sheet;
    ControlRunner runner{tr, prompter, progress, sheet, ru};
    // The last full reporting year of the demo data.
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;

    // Builds a request for form ф.30 in that year; tests change the other fields as needed.
    ControlRequest request(ControlKind kind, int lpu)
    {
        ControlRequest r;
        r.kind = kind;
        r.idLpu = lpu;
        r.year = year;
        r.form = "ф.30";
        return r;
    }
    // A second in-form rule of ф.30 that the failing institution breaks (staffed posts of its
    // doctors below those of its therapists).
    void addSecondInFormRule()
    {
        // Adds rule kod 1030030099: row 1 column 3 must exceed twice row 2 column 3.
        db::Statement st(
            tr, "insert into uslov (yeary, kod, leftusl, usl, rightusl, text) "
                "values (:y, 1030030099, '30,1000,1,3', '>', '30,1000,2,3*\"2\"', 'врачей <> двойного')");
        st.set("y", year);
        st.execute();
    }
};

TEST_F(ControlRunTest, CleanRunLeavesNoErrorsBelowTheHeader)
{
    const RunResult r = runner.run(request(ControlKind::InForm, Clean));
    EXPECT_EQ(r.outcome, RunOutcome::Clean);
    // Row 0 is the header, row 1 is blank, row 2 holds "Ошибок нет", and nothing follows.
    EXPECT_EQ(sheet.text(0),
              "ВНУТРИФОРМ.КОНТРОЛЬ по форме: ф.30 -> ЛПУ: ГБУ \"Тальская городская больница № 1\"   "
              "ОТЧЕТНЫЙ ГОД: " +
                  QString::number(year));
    EXPECT_TRUE(sheet.text(1).isEmpty());
    EXPECT_EQ(sheet.text(2), "Ошибок нет");
    EXPECT_TRUE(sheet.text(3).isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(ControlRunTest, TwoFailuresMakeTwoBlocks)
{
    // With the added rule the failing institution breaks two in-form rules of ф.30.
    addSecondInFormRule();
    const RunResult r = runner.run(request(ControlKind::InForm, Failing));
    EXPECT_EQ(r.outcome, RunOutcome::Failures);
    EXPECT_EQ(r.failures, 2);
    // Blocks start at rows 2 and 6: three text rows each, then a blank row.
    EXPECT_EQ(sheet.text(2), "ОШИБКА ПО УСЛОВИЮ: 30,1000,1,3 >= 30,1000,2,3+30,1000,3,3");
    EXPECT_EQ(sheet.text(3), "т.1000: врачей всего (стр.1) < терапевтов и хирургов (стр.2+3), гр.3");
    EXPECT_TRUE(sheet.text(4).startsWith("Лев. {стр.1, гр.3 = ")) << sheet.text(4).toStdString();
    EXPECT_TRUE(sheet.text(5).isEmpty());
    EXPECT_EQ(sheet.text(6), "ОШИБКА ПО УСЛОВИЮ: 30,1000,1,3 > 30,1000,2,3*\"2\"");
    // The rule text shows the sign that was found: ">" failed, so "<>" becomes "<=".
    EXPECT_EQ(sheet.text(7), "врачей <= двойного");
    EXPECT_TRUE(sheet.text(8).contains("Разница {")) << sheet.text(8).toStdString();
    EXPECT_TRUE(sheet.text(10).isEmpty());
    // Only the first row of each block gets the silver background.
    EXPECT_EQ(sheet.background(2), QColor(192, 192, 192));
    EXPECT_EQ(sheet.background(6), QColor(192, 192, 192));
    EXPECT_EQ(sheet.lastUsedRow(), 8);
}

TEST_F(ControlRunTest, InterYearRunReadsTheRightSideAYearBack)
{
    // Reads data_11 of row 1 in form 30 table 3100 under the latest version not after y, the
    // figure the inter-year rule compares.
    const auto figure = [&](int y) {
        db::Statement st(
            tr, "select d.data_11 from data_obl d where d.yeary = :y and d.id_lpu = :l and d.nstr = 1 "
                "and d.id_tabl = (select max(id_tabl) from tables where forma = 30 and tabl = 3100 "
                "and yeary <= :y)");
        st.set("y", y);
        st.set("l", Failing);
        return QString::number(st.scalar().toInt());
    };
    const RunResult r = runner.run(request(ControlKind::InterYear, Failing));
    ASSERT_EQ(r.outcome, RunOutcome::Failures);
    EXPECT_TRUE(sheet.text(0).startsWith("МЕЖГОДОВОЙ КОНТРОЛЬ-> ЛПУ: " + Kamensk));
    const QString last = figure(year);
    const QString before = figure(year - 1);
    // Equal figures in the two years would leave the check below unable to tell them apart.
    ASSERT_NE(last, before);
    bool found = false;
    // Scans rows 4, 8, 12 and 16, the value rows of blocks that start at row 2 and take four rows
    // each; blanks are removed so wrapping cannot break the match.
    for (int row = 4; row < 20; row += 4) {
        const QString text = QString(sheet.text(row)).remove(' ');
        // The right side shows the previous year's figure times 100, e.g. 12 shows as 1200.
        if (text.startsWith(QString("Лев.-отчетныйгод{стр.1,гр.13=") + last +
                            "}Прав.-предыдущийгод{стр.1,гр.13=" + QString::number(before.toInt() * 100)))
            found = true;
    }
    EXPECT_TRUE(found) << sheet.lines(0, 12).join("\n").toStdString();

    EXPECT_EQ(runner.run(request(ControlKind::InterYear, Clean)).outcome, RunOutcome::Clean);
}

TEST_F(ControlRunTest, EveryKindFindsTheFailingInstitutionAndSparesTheCleanOne)
{
    for (ControlKind kind :
         {ControlKind::InForm, ControlKind::InFormTable, ControlKind::InterForm, ControlKind::InterYear,
          ControlKind::InFormAllForms, ControlKind::InterFormOfForm, ControlKind::StaffVisits}) {
        ControlRequest failing = request(kind, Failing);
        // The table selector is set for every kind, including those that run on a single table.
        failing.table = "+1000";
        ControlRequest clean = failing;
        clean.idLpu = Clean;
        EXPECT_EQ(runner.run(failing).outcome, RunOutcome::Failures) << int(kind);
        EXPECT_EQ(runner.run(clean).outcome, RunOutcome::Clean) << int(kind);
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join("\n").toStdString();
}

// Every form's in-form rules, each form under its own catalogue year (a form the catalogue lacks
// under the year of the form before it), rules of type 911 left out, in key order: the same rules
// as one select per form gives.
TEST_F(ControlRunTest, AllFormsSelectionTakesEachFormsRulesInKeyOrder)
{
    RuleSelection selection(tr);
    AnnualSelection s;
    s.kind = ControlKind::InFormAllForms;
    s.year = year;
    s.forms = selection.formsUpTo(year);
    ASSERT_GT(s.forms.size(), 2);
    // Form 998 goes at position 1, so it takes the catalogue year of the form at position 0.
    s.forms.insert(1, 998); // not in the catalogue
    db::Statement add(tr, "insert into uslov (yeary, kod, leftusl, usl, rightusl, text, tip) "
                          "values (:y, :k, '30,1000,1,1', '>', '\"0\"', 'added', :t)");
    // The catalogue year of the first form, or the run year when the catalogue has none.
    const int yf = selection.formYear(s.forms[0], year).value_or(year);
    const QString fff = RuleSelection::paddedForm(s.forms[0]);
    const QString ggg = RuleSelection::paddedForm(998);
    // Three rules under that year: one of form 998 with no type (kept), one of type 911 (left
    // out), one of type 1 (kept); each kod is 1, the padded form twice, and four digits.
    for (const auto& [kod, tip] : {std::pair{"1" + ggg + ggg + "0001", QVariant()},
                                   {"1" + fff + fff + "0998", QVariant(911)},
                                   {"1" + fff + fff + "0999", QVariant(1)}}) {
        add.set("y", yf);
        add.set("k", kod.toLongLong());
        add.set("t", db::Value::fromVariant(tip));
        add.execute();
    }

    QList<qint64> expected;
    // Carries the year of the form before, for forms the catalogue lacks, as the selection does.
    int previous = year;
    db::Statement one(tr,
                      "select kod from uslov where yeary = :y and cast(kod as varchar(20)) starting with :k "
                      "and (tip <> 911 or tip is null)");
    for (const int forma : s.forms) {
        const int y = selection.formYear(forma, year).value_or(previous);
        previous = y;
        one.set("y", y);
        one.set("k", "1" + RuleSelection::paddedForm(forma) + RuleSelection::paddedForm(forma));
        one.execute();
        while (one.next())
            expected.append(one.value(0).toInt64());
    }
    // The selection returns rules in key order, so the expected list is sorted to match.
    std::sort(expected.begin(), expected.end());
    QList<qint64> got;
    for (const SelectedRule& r : selection.annual(s))
        got.append(r.rule.kod.toLongLong());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(got.contains(("1" + ggg + ggg + "0001").toLongLong()));
    EXPECT_TRUE(got.contains(("1" + fff + fff + "0999").toLongLong()));
    EXPECT_FALSE(got.contains(("1" + fff + fff + "0998").toLongLong()));
}

TEST_F(ControlRunTest, NoRulesSaysSo)
{
    ControlRequest r = request(ControlKind::InForm, Clean);
    // A form with no rules ends the run with NoRules and one message.
    r.form = "нет такой формы";
    EXPECT_EQ(runner.run(r).outcome, RunOutcome::NoRules);
    EXPECT_EQ(prompter.messages(), QStringList{"Не найдены условия контроля для выбранной формы"});
}

TEST_F(ControlRunTest, CorrectionAsksOnlyWithTheBoxTickedAndSaveEnabled)
{
    addSecondInFormRule();
    FakeHost host;
    runner.setHost(&host);
    ControlRequest r = request(ControlKind::InForm, Failing);

    // Box not ticked: every failure listed, nothing asked.
    EXPECT_EQ(runner.run(r).failures, 2);
    // Box ticked, no table open for editing: the same.
    r.useCorrectionMode = true;
    // With save disabled the box alone does not lead to a question.
    host.canSave = false;
    EXPECT_EQ(runner.run(r).failures, 2);
    EXPECT_TRUE(prompter.questions().isEmpty());
    // Box ticked and save enabled: asked at each failure; Cancel goes on to the next one.
    host.canSave = true;
    // Two Cancel answers are queued, one per failure; each lets the run go on to the next failure.
    prompter.answer(ui::Answer::Cancel).answer(ui::Answer::Cancel);
    EXPECT_EQ(runner.run(r).failures, 2);
    EXPECT_EQ(prompter.questions(),
              QStringList(2, "Обнаружена ошибка. Перейти в <Режим исправления ошибок>?"));
    // Cancel leaves the correction flag off and opens no table.
    EXPECT_FALSE(runner.correctionFlag());
    EXPECT_TRUE(host.opened.isEmpty());
    // Kinds other than 0 never ask.
    prompter.clear();
    EXPECT_EQ(runner.run(request(ControlKind::InFormAllForms, Failing)).outcome, RunOutcome::Failures);
    EXPECT_TRUE(prompter.questions().isEmpty());
}

TEST_F(ControlRunTest, CorrectionOpensTheTableAndColoursBothSides)
{
    FakeHost host;
    runner.setHost(&host);
    ControlRequest r = request(ControlKind::InForm, Failing);
    r.useCorrectionMode = true;
    // Ok at the first failure stops the run in correction mode.
    prompter.answer(ui::Answer::Ok);
    const RunResult first = runner.run(r);
    EXPECT_EQ(first.outcome, RunOutcome::Correction);
    EXPECT_TRUE(runner.correctionFlag());
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0].forma, 30);
    EXPECT_EQ(host.opened[0].tabl, 1000);
    EXPECT_EQ(host.reduced, 1);
    EXPECT_TRUE(host.correctionControls);
    // The left side of the failing rule, row 1 column 3, gets LeftColour; the right side gets
    // RightColour.
    ASSERT_EQ(host.coloured.size(), 2);
    EXPECT_EQ(host.coloured[0].rowNumbers, QList<int>{1});
    EXPECT_EQ(host.coloured[0].column, "3");
    EXPECT_EQ(host.coloured[0].colour, colourFromNumber(ControlRunner::LeftColour));
    EXPECT_EQ(host.coloured[1].colour, colourFromNumber(ControlRunner::RightColour));
    EXPECT_EQ(sheet.text(0), "ТАБЛИЦА: 1000");
    EXPECT_EQ(sheet.text(2), "ОШИБКА ПО УСЛОВИЮ: 30,1000,1,3 >= 30,1000,2,3+30,1000,3,3");
    EXPECT_EQ(sheet.lastUsedRow(), 1);

    // Continue: the table is saved and the run starts again, entering correction without asking.
    const RunResult again = runner.continueControl();
    EXPECT_EQ(again.outcome, RunOutcome::Correction);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(prompter.questions().size(), 1);
    EXPECT_EQ(host.opened.size(), 2);

    // Leaving clears the flag, hides the correction controls and reports that the operation was
    // interrupted.
    runner.leaveCorrection();
    EXPECT_FALSE(runner.correctionFlag());
    EXPECT_FALSE(host.correctionControls);
    EXPECT_EQ(prompter.messages(), QStringList{"Текущая операция была прервана"});
}

TEST_F(ControlRunTest, PresenceCheckAndLastChanges)
{
    // Lists forms and tables that hold figures but are missing from an institution's list of
    // forms.
    ControlRequest r = request(ControlKind::Presence, Failing);
    EXPECT_EQ(runner.run(r).outcome, RunOutcome::Failures);
    EXPECT_EQ(sheet.text(0), "КОНТРОЛЬ НАЛИЧИЯ ФОРМ/ТАБЛИЦ  Отчётный год: " + QString::number(year));
    const QString all = sheet.lines(2, 20).join("\n");
    EXPECT_TRUE(all.contains("Найдена форма (ф.62т.1000), которая не заполняется для данного учреждения (" +
                             Kamensk + ")"))
        << all.toStdString();
    EXPECT_TRUE(
        all.contains("Найдена таблица (ф.30т.3100), которая не заполняется для данного учреждения (ГБУЗ "
                     "\"Озерная врачебная амбулатория\")"))
        << all.toStdString();

    r = request(ControlKind::LastUpdate, Failing);
    // The last-update report is limited to forms 30 and 12.
    r.forms = {30, 12};
    EXPECT_EQ(runner.run(r).outcome, RunOutcome::Clean);
    EXPECT_TRUE(sheet.text(0).startsWith("ОТЧЕТ ПО ДАТАМ ПОСЛЕДНЕГО ИЗМЕНЕНИЯ ФОРМ"));
    EXPECT_TRUE(sheet.text(2).startsWith(Kamensk + "  Ф.:30  Посл.изм.:")) << sheet.text(2).toStdString();
}

TEST_F(ControlRunTest, AllFormsKindsTakeOnlyTheFormsTheInstitutionFills)
{
    // Kamensk keeps figures in form 62, which its form list does not name; a rule of form 62 that
    // those figures break must stay out of its runs.
    db::Statement formYear(tr, "select max(yeary) from tables where forma = 62 and yeary <= :y");
    formYear.set("y", year);
    const int yf = formYear.scalar().toInt();
    ASSERT_GT(yf, 0);
    // The kod is the next free one in 1062062000 to 1062062999; with none there, coalesce gives
    // 1062062001. Any figure breaks the bound 999999999.
    db::Statement add(tr,
                      "insert into uslov (yeary, kod, leftusl, usl, rightusl, text) "
                      "select :y, coalesce(max(kod), 1062062000) + 1, '62,1000,1,3', '>', '\"999999999\"', "
                      "'ф.62 <> предела' from uslov where kod between 1062062000 and 1062062999");
    add.set("y", yf);
    add.execute();

    // The run still fails on other rules of the forms the institution fills, yet the form 62 rule
    // must not appear.
    EXPECT_EQ(runner.run(request(ControlKind::InFormAllForms, Failing)).outcome, RunOutcome::Failures);
    EXPECT_FALSE(sheet.lines(0, 400).join("\n").contains("62,1000,1,3"))
        << sheet.lines(0, 400).join("\n").toStdString();

    EXPECT_EQ(runner.run(request(ControlKind::LastUpdate, Failing)).outcome, RunOutcome::Clean);
    const QString report = sheet.lines(0, 400).join("\n");
    EXPECT_TRUE(report.contains("Ф.:30")) << report.toStdString();
    // The last-update report likewise names form 30 and not form 62.
    EXPECT_FALSE(report.contains("Ф.:62")) << report.toStdString();
}

} // namespace
