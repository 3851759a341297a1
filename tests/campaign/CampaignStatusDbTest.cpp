// The campaign status read from a region with an institution in every state: each cell, the
// tallies, the filters and the order, against hand-counted expectations.
#include "CampaignFixture.h"

#include "campaign/CampaignStatusReader.h"
#include "campaign/StatusText.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

using namespace campaign;

namespace {

// Each TEST_F gets its own fixture object, so each test reads from a database that SetUp filled
// from the every-state script; the helpers below only look into a CampaignStatus already read.
class CampaignStatusTest : public ::testing::Test
{
protected:
    // SetUp runs after fx is constructed, so the script is in this test's database before any
    // read.
    void SetUp() override { campaigntest::loadEveryState(fx.database()); }

    // With the defaults it reads the campaign year at period 0. The transaction ends when this
    // returns, and the status is returned by value.
    CampaignStatus read(int year = campaigntest::kYear, int period = 0)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        return readCampaignStatus(tr, {year, period});
    }

    // Linear search through every district's institutions. Returns a pointer into s that is only
    // valid while s lives. When asked, it also reports the owning district's name. Null means the
    // institution is not listed, which the tests use to check exclusions.
    static const InstitutionStatus* find(const CampaignStatus& s, int idLpu, QString* district = nullptr)
    {
        for (const DistrictStatus& d : s.districts)
            for (const InstitutionStatus& i : d.institutions)
                if (i.idLpu == idLpu) {
                    if (district)
                        *district = d.name;
                    return &i;
                }
        return nullptr;
    }

    // Flattens the institution keys district by district, so a comparison checks both which
    // institutions are listed and their order.
    static QList<int> keys(const CampaignStatus& s)
    {
        QList<int> out;
        for (const DistrictStatus& d : s.districts)
            for (const InstitutionStatus& i : d.institutions)
                out << i.idLpu;
        return out;
    }

    dbtest::ReportDatabaseFixture fx;
};

TEST_F(CampaignStatusTest, EveryCellHasTheStateCountedByHand)
{
    const CampaignStatus s = read();
    // Only these two forms become columns. s.columnOf maps a form number to its column index for
    // the cell lookup below.
    ASSERT_EQ(s.forms.size(), 2);
    EXPECT_EQ(s.forms[0].name, "ф.12");
    EXPECT_EQ(s.forms[1].name, "ф.30");

    struct Case
    {
        int idLpu;
        const char* district;
        int forma;
        CellState state;
        const char* text;
        const char* detail;
    };
    // Each case is one cell: the institution, the district expected to hold it, the form, the
    // state, the short text from cellText and the longer text from cellDetail.
    const Case cases[] = {
        {1001, "Альфа", 12, CellState::NoFigures, "нет данных", ""},
        // Figures of another year and of a table the catalogue lacks do not count.
        {1001, "Альфа", 30, CellState::NoFigures, "нет данных", ""},
        {1002, "Альфа", 12, CellState::NotRequired, "", ""},
        // The latest of two saves; a quarterly run and a released approval say nothing here.
        {1002, "Альфа", 30, CellState::FiguresPresent, "данные 01.03.2024 10:00",
         "изменены 01.03.2024 10:00"},
        {1003, "Альфа", 12, CellState::NoFigures, "нет данных", ""},
        {1003, "Альфа", 30, CellState::ControlFailed, "ошибок: 2",
         "изменены 01.03.2024 10:00; контроль 02.03.2024 09:00: ошибок 2"},
        {1004, "Бета", 30, CellState::ControlPassed, "контроль пройден",
         "изменены 01.03.2024 10:00; контроль 02.03.2024 09:00: ошибок 0; открыта: Иванова И.И."},
        {1005, "Бета", 30, CellState::Approved, "утверждена", "изменены 01.03.2024 10:00"},
        // Changed after its control run: the run's failures no longer describe the figures.
        {1006, "Бета", 30, CellState::FiguresPresent, "данные 05.03.2024 12:00",
         "изменены 05.03.2024 12:00; контроль 01.03.2024 11:00: ошибок 3"},
        // No server stamp: the text the saving program wrote.
        {1008, "Вне районов", 12, CellState::FiguresPresent, "данные 05.03.2024 09:00:00",
         "изменены 05.03.2024 09:00:00"},
        {1008, "Вне районов", 30, CellState::NotRequired, "", ""},
    };
    for (const Case& c : cases) {
        // Tags every failure in the loop with institution and form, so a failing case can be
        // identified.
        SCOPED_TRACE(testing::Message() << c.idLpu << " ф." << c.forma);
        QString district;
        const InstitutionStatus* i = find(s, c.idLpu, &district);
        // ASSERT ends the test at the first unlisted institution, before i is dereferenced.
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(district, QString::fromUtf8(c.district));
        const StatusCell& cell = i->cells.at(s.columnOf(c.forma));
        EXPECT_EQ(cell.state, c.state);
        EXPECT_EQ(cellText(cell), QString::fromUtf8(c.text));
        EXPECT_EQ(cellDetail(cell), QString::fromUtf8(c.detail));
    }
    // Closed in the year, or a consolidation: not listed.
    EXPECT_EQ(find(s, 1007), nullptr);
    EXPECT_EQ(find(s, 21), nullptr);
    // Institutions of Альфа come first, then Бета, and 1008 comes last, in the district without a
    // name of its own.
    EXPECT_EQ(keys(s), (QList<int>{1001, 1002, 1003, 1004, 1005, 1006, 1008}));
}

TEST_F(CampaignStatusTest, TalliesCountInstitutionsThatSentEveryFormTheyFill)
{
    const CampaignStatus s = read();
    ASSERT_EQ(s.districts.size(), 3);
    // Tally indexes follow the district order. An institution counts as sent only when every form
    // it must fill has figures. For example, in Альфа 1001 and 1003 lack ф.12.
    EXPECT_EQ(tallyText(s.districtTally(0)), "сдали 1 из 3"); // Альфа: only 1002
    EXPECT_EQ(tallyText(s.districtTally(1)), "сдали 3 из 3"); // Бета
    EXPECT_EQ(tallyText(s.districtTally(2)), "сдали 1 из 1"); // 1008, in no district
    // Sent: 1002, 1003, 1004, 1005, 1006 (ф.30 present, ф.12 not required) and 1008 (ф.12 present,
    // ф.30 not required) — minus 1003, which lacks ф.12, gives 5 of the 7 listed.
    EXPECT_EQ(s.regionTally(), (Tally{5, 7}));
    // ф.12 is required of 1001, 1003 and 1008, and only 1008 has figures: {1, 3}. ф.30 is required
    // of 1001–1006 and all but 1001 have figures, so a failed control still counts: {5, 6}.
    EXPECT_EQ(s.formTally(s.columnOf(12)), (Tally{1, 3}));
    EXPECT_EQ(s.formTally(s.columnOf(30)), (Tally{5, 6}));
    // 5/6 is about 83.3 with one decimal. The expected text uses the default QLocale, so its
    // decimal separator matches the running locale.
    EXPECT_EQ(shareText(s.formTally(s.columnOf(30))),
              QStringLiteral("5 из 6 (%1%)").arg(QLocale().toString(83.3, 'f', 1)));
}

TEST_F(CampaignStatusTest, FiltersAndOrderNarrowTheSameStatus)
{
    const CampaignStatus all = read();
    struct Case
    {
        const char* what;
        // The cases fill these fields in order: the missing-only flag, an optional form number and
        // an optional district key.
        StatusFilter filter;
        QList<int> keys;
        int columns;
    };
    // With form 30 and missing-only, only 1001 is left, because 1003 has ф.30 figures. A form not
    // in force leaves neither columns nor rows.
    const Case cases[] = {
        {"missing only", {true, std::nullopt, std::nullopt}, {1001, 1003}, 2},
        {"form 12", {false, 12, std::nullopt}, {1001, 1003, 1008}, 1},
        {"form 12, missing", {true, 12, std::nullopt}, {1001, 1003}, 1},
        {"form 30, missing", {true, 30, std::nullopt}, {1001}, 1},
        {"district 21", {false, std::nullopt, 21}, {1004, 1005, 1006}, 2},
        {"district 21, missing", {true, std::nullopt, 21}, {}, 2},
        {"a form not in force", {false, 47, std::nullopt}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The status is read once into all and every filter works on that same value.
        const CampaignStatus s = filtered(all, c.filter);
        EXPECT_EQ(keys(s), c.keys);
        EXPECT_EQ(s.forms.size(), c.columns);
    }
    const CampaignStatus form12 = filtered(all, {false, 12, std::nullopt});
    // Under the ф.12 filter, the region tally equals that form's column tally.
    EXPECT_EQ(form12.regionTally(), (Tally{1, 3}));
    EXPECT_EQ(totalCaption(form12), "Итого по отбору");
    EXPECT_EQ(totalCaption(all), "По области");
    // Column 0 is ф.12 here. With a zero total, the share text carries no percentage.
    EXPECT_EQ(shareText(filtered(all, {false, std::nullopt, 21}).formTally(0)), "0 из 0"); // ф.12 in Бета

    // A copy, because sortInstitutions reorders the status it is given.
    CampaignStatus sorted = all;
    sortInstitutions(sorted, SortOrder::ByMissingFirst);
    // The two institutions missing a form, 1001 and 1003, move ahead of 1002; the rest keep
    // ascending key order.
    EXPECT_EQ(keys(sorted), (QList<int>{1001, 1003, 1002, 1004, 1005, 1006, 1008}));
    sortInstitutions(sorted, SortOrder::ByKey);
    EXPECT_EQ(keys(sorted), (QList<int>{1001, 1002, 1003, 1004, 1005, 1006, 1008}));
}

// The colon list matches whole numbers only (":130:" does not name 30). An empty or blank list
// names every form. "+" and "," lists are split at ",", ";" and "(". A bare number with no
// delimiters names nothing.
TEST(CampaignFormList, NamesAFormAsTheFormSelectorDoes)
{
    struct Case
    {
        const char* list;
        int forma;
        bool named;
    };
    const Case cases[] = {
        {":30:12:", 30, true}, {":30:12:", 12, true},    {":130:", 30, false},  {":30:", 3, false},
        {"", 47, true},        {"  ", 47, true},         {"+30,12;", 12, true}, {"+30(1000)", 30, true},
        {",12;", 12, true},    {"+130,112;", 12, false}, {"30", 30, false},
    };
    // The list and the form number are printed on failure, since the cases share one loop.
    for (const Case& c : cases)
        EXPECT_EQ(formListNames(QString::fromUtf8(c.list), c.forma), c.named) << c.list << " " << c.forma;
}

} // namespace
