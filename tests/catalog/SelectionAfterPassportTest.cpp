// What saving a passport refreshes: the annual bar on the passport's institution, then the quarterly
// selectors on the district the annual bar now shows, and the query tab's institution list.
#include "catalog/SelectionAfterPassport.h"
#include "catalog/KvartalSelection.h"
#include "catalog/YearListSink.h"
#include "catalog/YearSelection.h"

#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Stands in for the selection procedures, keeping each request for inspection and returning fixed
// lists. The annual answer's district name carries a trailing space, which the bar is expected not
// to show.
class RecordingProcedures final : public SelectionProcedures
{
public:
    YearAnswer year(const YearRequest& request) override
    {
        yearRequests << request;
        YearAnswer a;
        a.raions = {"Областные", "Березовский"};
        a.nameRaion = "Березовский ";
        a.lpuNames = {"Березовская ЦРБ"};
        a.lpuKeys = {"220100"};
        a.nameLpu = "Березовская ЦРБ";
        a.forms = {"ф.30"};
        a.nameFormShort = "ф.30";
        return a;
    }
    KvartalAnswer kvartal(const KvartalRequest& request) override
    {
        kvartalRequests << request;
        KvartalAnswer a;
        a.raions = {"Областные", "Березовский"};
        a.nameRaion = "Березовский";
        a.lpuNames = {"Березовская ЦРБ"};
        a.nameLpu = "Березовская ЦРБ";
        a.tables = {"Кадры", "Койки"};
        a.nameTable = "Койки";
        return a;
    }
    QList<YearRequest> yearRequests;
    QList<KvartalRequest> kvartalRequests;
};

// Starts with one earlier entry, so whether a list was emptied can be seen.
class ListSink final : public YearListSink
{
public:
    void clearInstitutions() override { items.clear(); }
    void addInstitution(const QString& text) override { items << text; }
    QStringList items{"1501                    ранее выбранное"};
};

} // namespace

TEST(SelectionAfterPassport, AnnualThenQuarterlyOnTheDistrictTheAnnualBarShows)
{
    RecordingProcedures procedures;
    ui::ScriptedPrompter prompter;
    YearSelection year(procedures, prompter, "777");
    KvartalSelection kvartal(procedures, "777");
    year.bar().year = "2024";
    year.bar().form = "ф.12";
    year.bar().raion = "Областные";
    // The leading and trailing spaces and the "+" mark are expected to be gone from the quarterly
    // request: year 2025, table "Кадры".
    kvartal.bar().year = " 2025";
    kvartal.bar().period = "9 месяцев";
    kvartal.bar().raion = "Областные";
    kvartal.bar().lpu = "Областная больница";
    kvartal.bar().table = " +Кадры ";
    int quarterlyRefreshes = 0;
    kvartal.addRefreshHandler([&] { ++quarterlyRefreshes; });

    // A single refresh must send one annual request, then one quarterly request, and fire the
    // quarterly refresh handler once.
    SelectionAfterPassport::refresh(year, &kvartal, "Березовская ЦРБ");

    ASSERT_EQ(procedures.yearRequests.size(), 1);
    const YearRequest& y = procedures.yearRequests[0];
    // The annual request sends no district, only the passport's institution, so the answer decides
    // the district.
    EXPECT_EQ(y.raion, QString());
    EXPECT_EQ(y.lpu, "Березовская ЦРБ");
    EXPECT_EQ(y.year, 2024);
    EXPECT_EQ(y.formShort, "ф.12");
    EXPECT_EQ(y.change, "yeary");
    EXPECT_EQ(year.bar().raion, "Березовский");

    ASSERT_EQ(procedures.kvartalRequests.size(), 1);
    const KvartalRequest& k = procedures.kvartalRequests[0];
    // The bar's period text "9 месяцев" is sent as kvartal 6.
    EXPECT_EQ(k.kvartal, 6);
    EXPECT_EQ(k.raion, "Березовский"); // the annual bar's district after its refresh
    EXPECT_EQ(k.lpu, QString());
    EXPECT_EQ(k.year, 2025);
    EXPECT_EQ(k.table, "Кадры");
    EXPECT_EQ(k.change, "yeary");
    // The quarterly selectors show the answer.
    EXPECT_EQ(quarterlyRefreshes, 1);
    EXPECT_EQ(kvartal.bar().raion, "Березовский");
    EXPECT_EQ(kvartal.bar().lpu, "Березовская ЦРБ");
    EXPECT_EQ(kvartal.bar().table, "Койки");
}

TEST(SelectionAfterPassport, TheQueryInstitutionListIsEmptiedAndNoOtherList)
{
    RecordingProcedures procedures;
    ui::ScriptedPrompter prompter;
    YearSelection year(procedures, prompter, "777");
    ListSink query, several;
    year.registerList("Показатели", &query);
    year.registerList("Несколько", &several);
    // Only the list registered as "Показатели" is emptied. The other list keeps its entry, and no
    // procedure is called.
    SelectionAfterPassport::clearQueryInstitutions(year);
    EXPECT_TRUE(query.items.isEmpty());
    EXPECT_EQ(several.items.size(), 1);
    EXPECT_TRUE(procedures.yearRequests.isEmpty());
}
