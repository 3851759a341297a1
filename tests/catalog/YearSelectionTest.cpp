// resolveInstitutionAndCatalogueYear against prepared procedure answers: which lists each mode fills and the
// rules of the annual bar.
#include "catalog/YearSelection.h"
#include "catalog/TypedYear.h"
#include "catalog/YearListSink.h"

#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Fake procedure layer. Each `year` call is logged and given the prepared answer, so a test can
// count requests and check what they asked for. `kvartal` answers with an empty default.
class FakeProcedures final : public SelectionProcedures
{
public:
    YearAnswer year(const YearRequest& request) override
    {
        // The request is logged before answering, so `requests` holds one entry per call,
        // including calls whose answer goes unused.
        requests << request;
        // The answer is read at call time, so changing `answer` between calls changes what the
        // next request brings back.
        return answer;
    }
    KvartalAnswer kvartal(const KvartalRequest&) override { return {}; }

    YearAnswer answer;
    QList<YearRequest> requests;
};

// Stands in for a list on another tab. Each clear empties its list, so after a fill the lists hold
// only the latest contents, and `firstShown` counts how often the first form was shown.
class RecordingSink final : public YearListSink
{
public:
    void clearInstitutions() override { institutions.clear(); }
    void addInstitution(const QString& text) override { institutions << text; }
    void clearForms() override { forms.clear(); }
    void addForm(const QString& name) override { forms << name; }
    void showFirstForm() override { ++firstShown; }
    QStringList institutions, forms;
    int firstShown = 0;
};

// Three institutions, with names, short names and keys kept in parallel by index; the third has an
// empty short name. Among the forms, one contains ПОЛУГОД, one contains КВАРТ and two contain
// neither. The `name*` fields carry stray spaces, which the tests expect to be trimmed.
YearAnswer demoAnswer()
{
    YearAnswer a;
    a.raions = {"Областные", "Березовский"};
    a.lpuNames = {"Свод", "Больница 1", "Без краткого"};
    a.lpuShortNames = {"Св", "Б1", ""};
    a.lpuKeys = {"20", "1501", "1502"};
    a.forms = {"ф.12", "ф.30", "ф.14-ПОЛУГОДовая", "ф.7-КВАРТальная"};
    a.tables = {"1000", "3100"};
    a.nameRaion = "Областные ";
    a.nameLpu = " Больница 1";
    a.nameFormShort = "ф.30 ";
    a.nameForma = "Form of staff Сведения";
    a.idLpu = 1501;
    a.yearUpdate = 2023;
    return a;
}

class YearSelectionTest : public ::testing::Test
{
protected:
    // "777" is the machine key that every request must carry; the refresh handler only counts how
    // often the bar asked to be redrawn.
    YearSelectionTest() : selection(procedures, prompter, "777")
    {
        procedures.answer = demoAnswer();
        selection.addRefreshHandler([this] { ++refreshes; });
    }
    // The bar's year is set before resolving, as on a first showing of the annual bar. The mode
    // "Год" with change "yeary" is the path that fills the bar.
    void firstShowing()
    {
        selection.bar().year = "2024";
        selection.resolveInstitutionAndCatalogueYear("Областные", "Больница 1", 2024, "ф.30", "yeary", "Год");
    }

    FakeProcedures procedures;
    ui::ScriptedPrompter prompter;
    YearSelection selection;
    int refreshes = 0;
};

// In annual mode the bar takes the lists from the answer, and the shown raion, institution and
// form from the trimmed `name*` fields. The table is the first one, and the caption is built as
// "Ф: " plus the form name with "Form of staff" upper-cased. The institution id and update year
// are kept for later calls.
TEST_F(YearSelectionTest, AnnualModeFillsTheBar)
{
    firstShowing();
    const YearBar& bar = selection.bar();
    EXPECT_EQ(bar.raions, demoAnswer().raions);
    EXPECT_EQ(bar.raion, "Областные");
    EXPECT_EQ(bar.lpus, demoAnswer().lpuNames);
    EXPECT_EQ(bar.lpu, "Больница 1");
    EXPECT_EQ(bar.forms, demoAnswer().forms);
    EXPECT_EQ(bar.form, "ф.30");
    EXPECT_EQ(bar.tables, (QStringList{"1000", "3100"}));
    EXPECT_EQ(bar.tabl, "1000");
    EXPECT_EQ(bar.formCaption, "Ф: FORM OF STAFF Сведения");
    EXPECT_EQ(selection.lastIdLpu(), 1501);
    EXPECT_EQ(selection.lastYearUpdate(), 2023);
    EXPECT_GE(refreshes, 1);
    ASSERT_EQ(procedures.requests.size(), 1);
    EXPECT_EQ(procedures.requests[0].machineKey, "777");
    EXPECT_EQ(procedures.requests[0].change, "yeary");
}

// The mode "idlpu_year" only writes the id and update year through the two pointers: the bar stays
// empty and no refresh is asked for.
TEST_F(YearSelectionTest, IdlpuYearModeOnlyReturnsTheResults)
{
    int idLpu = 0, yearUpdate = 0;
    selection.resolveInstitutionAndCatalogueYear("Областные", "Больница 1", 2024, "ф.30", "lpu", "idlpu_year",
                                                 &idLpu, &yearUpdate);
    EXPECT_EQ(idLpu, 1501);
    EXPECT_EQ(yearUpdate, 2023);
    EXPECT_TRUE(selection.bar().lpus.isEmpty());
    EXPECT_EQ(refreshes, 0);
}

// A year is looked up only once four characters are typed. That request carries the typed year as
// a number and the change "yeary".
TEST_F(YearSelectionTest, YearRefreshesOnlyAtTheFourthDigit)
{
    for (const char* typed : {"2", "20", "202"}) {
        selection.onYearTyped(typed);
        EXPECT_TRUE(procedures.requests.isEmpty()) << typed;
    }
    selection.onYearTyped("2024");
    ASSERT_EQ(procedures.requests.size(), 1);
    EXPECT_EQ(procedures.requests[0].year, 2024);
    EXPECT_EQ(procedures.requests[0].change, "yeary");
    EXPECT_EQ(selection.bar().raions.size(), 2);
}

// The period filters pick forms by their name: annual takes forms with neither ПОЛУГОД nor КВАРТ,
// half-year takes ПОЛУГОД and quarterly takes КВАРТ. With every filter off the list is empty.
TEST_F(YearSelectionTest, FiltersChooseTheForms)
{
    firstShowing();
    struct Case
    {
        bool year, polu, kvart;
        QStringList forms;
    };
    const QList<Case> cases = {
        {true, false, false, {"ф.12", "ф.30"}},
        {false, true, false, {"ф.14-ПОЛУГОДовая"}},
        {false, false, true, {"ф.7-КВАРТальная"}},
        {false, false, false, {}},
    };
    // The annual and half-year flags are set directly, which requests nothing. Toggling the
    // quarterly filter sends a request with change "lpu", and the list then reflects all three
    // flags as they stand.
    for (const Case& c : cases) {
        selection.bar().filterYear = c.year;
        selection.bar().filterPolu = c.polu;
        selection.onPeriodFilterToggled(YearSelection::Filter::Kvart, c.kvart);
        EXPECT_EQ(selection.bar().forms, c.forms);
        EXPECT_EQ(procedures.requests.last().change, "lpu");
    }
    // The shown form stays the one chosen before the list was emptied.
    EXPECT_EQ(selection.bar().form, "ф.30");
}

// `shownForm` keeps the chosen form when its trimmed name is in the list. It falls back to the
// first form when either the institution name or the form name contains 47 or 62, and an empty
// list gives "".
TEST_F(YearSelectionTest, FormsNamedBy47Or62FallBackToTheFirstForm)
{
    const QStringList forms = {"ф.12", "ф.30"};
    EXPECT_EQ(YearSelection::shownForm("Больница", "ф.30 ", forms), "ф.30");
    EXPECT_EQ(YearSelection::shownForm("Ф47-подчинение 47", "ф.30", forms), "ф.12");
    EXPECT_EQ(YearSelection::shownForm("Больница 62", "ф.30", forms), "ф.12");
    EXPECT_EQ(YearSelection::shownForm("Больница", "ф.47", forms), "ф.12");
    EXPECT_EQ(YearSelection::shownForm("Больница", "ф.62-экон", forms), "ф.12");
    EXPECT_EQ(YearSelection::shownForm("Свод 47", "ф.30", {}), "");

    // Passing through the full resolve path, an institution named "Область 47" shows the first
    // form, "ф.12", even though "ф.30" was asked for.
    procedures.answer.nameLpu = "Область 47";
    firstShowing();
    EXPECT_EQ(selection.bar().form, "ф.12");
}

// `shownTable` keeps an entry found in the list and otherwise takes the first. An empty list gives
// "".
TEST_F(YearSelectionTest, TableListKeepsTheShownEntry)
{
    const QStringList items = {"1", "2", "3"};
    EXPECT_EQ(YearSelection::shownTable("2", items), "2");
    EXPECT_EQ(YearSelection::shownTable("9", items), "1");
    EXPECT_EQ(YearSelection::shownTable("", items), "1");
    EXPECT_EQ(YearSelection::shownTable("2", {}), "");
    EXPECT_EQ(YearSelection::shownTable("3100", {"1000", "3100"}), "3100");

    firstShowing();
    // After choosing 3100, a form change asks for tables again. 3100 survives because it is in the
    // new list {3100, 4000}; with {1, 2} the first entry, "1", is shown.
    selection.onTableChosen("3100");
    procedures.answer.tables = {"3100", "4000"};
    selection.onFormChosen("ф.30");
    EXPECT_EQ(selection.bar().tables, (QStringList{"3100", "4000"}));
    EXPECT_EQ(selection.bar().tabl, "3100");
    procedures.answer.tables = {"1", "2"};
    selection.onFormChosen("ф.12");
    EXPECT_EQ(selection.bar().tabl, "1");
    // A form change touches no other list.
    EXPECT_EQ(selection.bar().lpus, demoAnswer().lpuNames);
}

// An answer whose text is "not reg" adds one warning through the prompter, yet all lists are still
// filled from the answer.
TEST_F(YearSelectionTest, NotRegisteredWarnsAndStillFills)
{
    procedures.answer.text = "not reg";
    firstShowing();
    EXPECT_EQ(prompter.messages(), QStringList{"Выбранное вами учреждение не зарегистрировано!"});
    EXPECT_EQ(selection.bar().lpus, demoAnswer().lpuNames);
    EXPECT_EQ(selection.bar().forms, demoAnswer().forms);
    EXPECT_EQ(selection.bar().tables, demoAnswer().tables);
    // A change of institution does not warn again.
    selection.onInstitutionChosen("Свод");
    EXPECT_EQ(prompter.messages().size(), 1);
}

// The approval test is called once per resolve with the year, the trimmed institution and the
// form. A true result appends "  Форма утверждена" to the caption, and choosing another form tests
// again and drops it.
TEST_F(YearSelectionTest, ApprovedFormIsNamedInTheCaption)
{
    QList<std::tuple<int, QString, QString>> tested;
    selection.setApprovalTest([&](int year, const QString& lpu, const QString& form) {
        tested << std::make_tuple(year, lpu, form);
        return form == "ф.30";
    });
    firstShowing();
    EXPECT_EQ(selection.bar().formCaption, "Ф: FORM OF STAFF Сведения  Форма утверждена");
    ASSERT_EQ(tested.size(), 1);
    EXPECT_EQ(tested[0], std::make_tuple(2024, QString("Больница 1"), QString("ф.30")));
    selection.onFormChosen("ф.12");
    EXPECT_FALSE(selection.bar().approved);
    EXPECT_EQ(selection.bar().formCaption, "Ф: FORM OF STAFF Сведения");
}

// Lists on other tabs are registered by tab name; the mode string names which of them a resolve
// fills.
TEST_F(YearSelectionTest, RegisteredListsOfOtherTabs)
{
    RecordingSink query, several, help, f47, out, load, severalForms;
    selection.registerList("Показатели", &query);
    selection.registerList("Несколько", &several);
    selection.registerList("Справка", &help);
    selection.registerList("Форма 47", &f47);
    selection.registerList("Out", &out);
    selection.registerList("Load", &load);
    selection.registerSeveralForms(&severalForms);

    // In "Показатели" mode each institution is written as key, 20 spaces and full name. Forms go
    // in unfiltered and the first form is shown once. The form list registered through
    // `registerSeveralForms` is filled too, but the "Несколько" institutions are not, and the
    // annual bar and refresh count stay untouched.
    selection.resolveInstitutionAndCatalogueYear("Областные", "", 2024, "ф.30", "yeary", "Показатели");
    const QString blanks(20, ' ');
    EXPECT_EQ(query.institutions, (QStringList{"20" + blanks + "Свод", "1501" + blanks + "Больница 1",
                                               "1502" + blanks + "Без краткого"}));
    EXPECT_EQ(query.forms, demoAnswer().forms); // no filters outside the annual bar
    EXPECT_EQ(query.firstShown, 1);
    EXPECT_EQ(severalForms.forms, demoAnswer().forms);
    EXPECT_TRUE(several.institutions.isEmpty());
    EXPECT_TRUE(selection.bar().lpus.isEmpty()); // the annual bar is left alone
    EXPECT_EQ(refreshes, 0);

    // A mode string naming two tabs fills both. "Справка" gets the plain names. "Форма 47" gets
    // key, blanks and short name, and drops the institution whose short name is empty. Tabs not
    // named keep their old contents.
    selection.resolveInstitutionAndCatalogueYear("Областные", "", 2024, "", "raion", "Справка Форма 47");
    EXPECT_EQ(help.institutions, demoAnswer().lpuNames);
    EXPECT_EQ(f47.institutions, (QStringList{"20" + blanks + "Св", "1501" + blanks + "Б1"}));
    EXPECT_TRUE(query.institutions.size() == 3);

    // With access group 4, the plain resolve for "Load" keeps only "ф.62-экон.ГОДОВАЯ" out of the
    // two forms. The approval resolve for "Load" and the plain resolve for "Out" both keep all
    // forms.
    selection.setAccessGroup(4);
    procedures.answer.forms = {"ф.30", "ф.62-экон.ГОДОВАЯ"};
    selection.resolveInstitutionAndCatalogueYear("", "", 2024, "", "lpu", "Load");
    EXPECT_EQ(load.forms, QStringList{"ф.62-экон.ГОДОВАЯ"});
    selection.resolveApprovalInstitutionAndCatalogueYear("", "", 2024, "", "lpu", "Load");
    EXPECT_EQ(load.forms, procedures.answer.forms);
    selection.resolveInstitutionAndCatalogueYear("", "", 2024, "", "lpu", "Out");
    EXPECT_EQ(out.forms, procedures.answer.forms);
}

// The approval panel keeps its own bar and refresh handlers. Resolving it writes the id and update
// year, fills its institutions and form but not its tables, leaves the annual bar empty and shows
// no warning.
TEST_F(YearSelectionTest, ApprovalPanelHasItsOwnState)
{
    int approvalRefreshes = 0;
    selection.addApprovalRefreshHandler([&] { ++approvalRefreshes; });
    bool approved = false;
    selection.setApprovalTest([&](int, const QString&, const QString&) { return approved; });
    int idLpu = 0, yearUpdate = 0;
    selection.approvalBar().year = "2024";
    selection.resolveApprovalInstitutionAndCatalogueYear("Областные", "Больница 1", 2024, "ф.30", "yeary",
                                                         "Год", &idLpu, &yearUpdate);
    EXPECT_EQ(idLpu, 1501);
    EXPECT_EQ(yearUpdate, 2023);
    EXPECT_EQ(selection.approvalBar().lpus, demoAnswer().lpuNames);
    EXPECT_EQ(selection.approvalBar().form, "ф.30");
    EXPECT_TRUE(selection.approvalBar().tables.isEmpty());
    EXPECT_TRUE(selection.bar().lpus.isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());

    approved = true;
    // Three digits trigger no lookup, so `approved` stays false even though the test would now
    // return true.
    selection.approvalYearChange("202");
    EXPECT_FALSE(selection.approvalBar().approved);
    // At four digits the panel requests with change "year", tests approval again and refills its
    // lists.
    selection.approvalYearChange("2023");
    EXPECT_EQ(procedures.requests.last().change, "year");
    EXPECT_TRUE(selection.approvalBar().approved);
    EXPECT_EQ(selection.approvalBar().lpus, demoAnswer().lpuNames);
    EXPECT_GE(approvalRefreshes, 2);
}

} // namespace

// The year a job is run for, as typed: a whole number is taken, anything else is said and refused.
TEST(TypedYear, WholeNumbersAreTakenAnythingElseIsSaid)
{
    // Text is trimmed before reading, so " 2024 " is taken. A refused text is quoted as typed in
    // the single message.
    const struct
    {
        QString text;
        std::optional<int> year;
    } cases[] = {
        {"2025", 2025}, {" 2024 ", 2024}, {"abc", std::nullopt}, {"20x5", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        // A fresh prompter per case keeps messages from one case out of the next case's check.
        ui::ScriptedPrompter prompter;
        EXPECT_EQ(catalog::readTypedYear(c.text, prompter), c.year) << c.text.toStdString();
        EXPECT_EQ(prompter.messages(),
                  c.year ? QStringList{}
                         : QStringList{QStringLiteral("'%1' не является целым числом").arg(c.text)})
            << c.text.toStdString();
    }
}
