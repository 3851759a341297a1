// The selection procedures and the approval test on the demo region.
#include "catalog/SelectionProcedures.h"
#include "catalog/FormApproval.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Names exactly as the demo stores them, quotes included; the approval and answer checks compare
// whole names.
const QString kHospital = QStringLiteral("ГБУ \"Тальская областная клиническая больница\"");
const QString kBerezovskayaCrb = QStringLiteral("ГБУЗ \"Березовская центральная районная больница\"");

// fx is declared before procedures, so it is initialised first. The constructor hands procedures
// the fixture's database, and reordering the members would pass a fixture that is not yet built.
class SelectionProceduresTest : public ::testing::Test
{
protected:
    SelectionProceduresTest() : fx(dbtest::ReportDatabaseFixture::Content::Demo), procedures(fx.database()) {}

    // Registers the workstation key for an institution and commits, so later year requests with
    // that machine see it.
    void registerWorkstation(const QString& key, int idLpu)
    {
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        db::Statement st(tr, QStringLiteral("execute procedure Update_registr_lpu(:reg_idlpu, :name)"));
        st.set(QStringLiteral("reg_idlpu"), idLpu);
        st.set(QStringLiteral("name"), key);
        st.execute();
        tr.commit();
    }

    // Builds a year request for lastYear with change "yeary". Machine "1" is never registered
    // here, which is why its answers carry the text "not reg".
    YearAnswer ask(const QString& raion, const QString& lpu, const QString& form,
                   const QString& machine = "1")
    {
        return procedures.year({raion, lpu, lastYear, form, QStringLiteral("yeary"), machine});
    }

    dbtest::ReportDatabaseFixture fx;
    DbSelectionProcedures procedures;
    const int lastYear = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
};

TEST_F(SelectionProceduresTest, YearListsOfTheRegionalDistrict)
{
    const YearAnswer a = ask(QStringLiteral("Областные"), kHospital, QStringLiteral("ф.30"));
    // The first 24 entries are districts, the regional one first; anything after them is a group.
    ASSERT_GE(a.raions.size(), 24);
    EXPECT_EQ(a.raions.first(), QStringLiteral("Областные"));
    EXPECT_EQ(a.raions[1], QStringLiteral("г.Тальск"));
    // The groups with a consolidation follow the districts; those without one are not offered, and
    // the town's group is named like its district, so the town is listed once, as the district.
    EXPECT_EQ(a.raions.mid(24), (QStringList{QStringLiteral("г.Борвинск")}));
    EXPECT_EQ(a.raions.count(QStringLiteral("г.Тальск")), 1);

    EXPECT_EQ(a.nameRaion, QStringLiteral("Областные"));
    EXPECT_EQ(a.nameLpu, kHospital);
    EXPECT_EQ(a.idLpu, 150100);
    ASSERT_EQ(a.lpuNames.size(), a.lpuKeys.size());
    ASSERT_EQ(a.lpuNames.size(), a.lpuShortNames.size());
    // The district's consolidation first, then the region-wide consolidations, then institutions.
    EXPECT_EQ(a.lpuKeys.mid(0, 6), (QStringList{"20", "4", "5", "9", "47", "48"}));
    EXPECT_TRUE(a.lpuKeys.contains("3150862"));
    // indexOf returns -1 when the key is absent, which the next assertion catches before any
    // indexing.
    const qsizetype hospital = a.lpuKeys.indexOf("150100");
    ASSERT_GE(hospital, 0);
    EXPECT_EQ(a.lpuNames[hospital], kHospital);
    EXPECT_EQ(a.lpuShortNames[hospital], QStringLiteral("ТОКБ"));

    // The hospital's own forms (":30:12:62:"), of the catalogue in force.
    EXPECT_EQ(a.forms, (QStringList{QStringLiteral("ф.12"), QStringLiteral("ф.30"),
                                    QStringLiteral("ф.62-экон.ГОДОВАЯ")}));
    EXPECT_EQ(a.nameFormShort, QStringLiteral("ф.30"));
    EXPECT_EQ(a.nameForma, QStringLiteral("Сведения о медицинской организации"));
    EXPECT_EQ(a.yearUpdate, lastYear); // ф.30 got a new version last year
    EXPECT_EQ(a.tables, (QStringList{"1000", "2100", "3100"}));
    // The unregistered machine "1" gets "not reg".
    EXPECT_EQ(a.text, QStringLiteral("not reg"));
}

TEST_F(SelectionProceduresTest, CatalogueYearFollowsTheReportingYear)
{
    // For the year before last, the catalogue version in force dates from two years back.
    const YearAnswer a = procedures.year({QStringLiteral("Областные"), kHospital, lastYear - 1,
                                          QStringLiteral("ф.30"), QStringLiteral("form"), "1"});
    EXPECT_EQ(a.yearUpdate, lastYear - 2);
    // A consolidation lists every form of its form text, ф.47 included.
    const YearAnswer c =
        procedures.year({QStringLiteral("Областные"), QStringLiteral("Тальская область - всего"), lastYear,
                         QStringLiteral("ф.47"), QStringLiteral("lpu"), "1"});
    // Choosing the consolidation by name yields its key, 9, and the forms of its own form text.
    EXPECT_EQ(c.idLpu, 9);
    EXPECT_TRUE(c.forms.contains(QStringLiteral("ф.47")));
    EXPECT_EQ(c.nameFormShort, QStringLiteral("ф.47"));
    EXPECT_EQ(c.tables, (QStringList{"1", "2"}));
    EXPECT_TRUE(c.text.isEmpty()); // consolidations are nobody's workstation
}

TEST_F(SelectionProceduresTest, UnknownChoicesFallBackToTheFirstEntries)
{
    // None of the names match, so the district is kept and the first institution and first form
    // are taken. The first institution's key is 22.
    const YearAnswer a =
        ask(QStringLiteral("Березовский"), QStringLiteral("нет такого"), QStringLiteral("ф.99"));
    EXPECT_EQ(a.nameRaion, QStringLiteral("Березовский"));
    ASSERT_FALSE(a.lpuNames.isEmpty());
    EXPECT_EQ(a.nameLpu, a.lpuNames.first());
    EXPECT_EQ(a.idLpu, 22);
    EXPECT_EQ(a.nameFormShort, a.forms.value(0));

    // The closed maternity hospital is not offered for last year.
    const YearAnswer town = ask(QStringLiteral("г.Тальск"), {}, {});
    EXPECT_FALSE(town.lpuKeys.contains("210300"));
    EXPECT_TRUE(town.lpuKeys.contains("210100"));
    // A group lists the members of its consolidation.
    const YearAnswer group = ask(QStringLiteral("г.Борвинск"), {}, {});
    EXPECT_EQ(group.lpuKeys.first(), "5");
    EXPECT_TRUE(group.lpuKeys.contains("220100"));
    EXPECT_FALSE(group.lpuKeys.contains("150100"));
}

// Each registered key, asked with no district or institution, starts on its own institution and
// district with an empty text.
TEST_F(SelectionProceduresTest, TwoWorkstationsSeeTheirOwnInstitutionByDefault)
{
    registerWorkstation(QStringLiteral("1111"), 150100);
    registerWorkstation(QStringLiteral("2222"), 220100);

    const YearAnswer first = ask({}, {}, {}, QStringLiteral("1111"));
    EXPECT_EQ(first.nameRaion, QStringLiteral("Областные"));
    EXPECT_EQ(first.idLpu, 150100);
    EXPECT_TRUE(first.text.isEmpty());

    const YearAnswer second = ask({}, {}, {}, QStringLiteral("2222"));
    EXPECT_EQ(second.nameRaion, QStringLiteral("Березовский"));
    EXPECT_EQ(second.nameLpu, kBerezovskayaCrb);
    EXPECT_EQ(second.idLpu, 220100);
    EXPECT_TRUE(second.text.isEmpty());

    // Choosing another institution is allowed and flagged.
    const YearAnswer other = ask(QStringLiteral("Областные"), kHospital, {}, QStringLiteral("2222"));
    EXPECT_EQ(other.idLpu, 150100);
    EXPECT_EQ(other.text, QStringLiteral("not reg"));
}

TEST_F(SelectionProceduresTest, QuarterlyLists)
{
    {
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        // Only this test's quarterly catalogue: the demo's quarterly forms would come first.
        for (const char* table :
             {"data_kvartal", "kontrol_kvartal", "stroki_kvartal", "grafs_kvartal", "tables_kvartal"})
            db::Statement(tr, QStringLiteral("delete from %1").arg(QLatin1String(table))).execute();
        db::Statement st(
            tr, QStringLiteral("insert into tables_kvartal (id_tabl, yeary, forma, tabl, name, kvartal) "
                               "values (:id, :y, 30, :t, :n, :k)"));
        // Rows (id, year, table, name, kvartal): an earlier and a current version of table 1, a
        // table limited to period 5, and a table from a future year.
        const QList<std::tuple<int, int, int, QString, int>> rows = {
            {1, lastYear - 1, 1, QStringLiteral("Штаты"), 0},
            {2, lastYear, 1, QStringLiteral("Штаты"), 0},
            {3, lastYear, 2, QStringLiteral("Койки за полугодие"), 5},
            {4, lastYear + 5, 3, QStringLiteral("Будущая"), 0}};
        for (const auto& [id, y, t, n, k] : rows) {
            st.set("id", id);
            st.set("y", y);
            st.set("t", t);
            st.set("n", n);
            st.set("k", k);
            st.execute();
        }
        tr.commit();
    }
    // For period 2, the period-5 table and the future table are left out, and both versions of
    // table 1 show as the single entry "Штаты".
    const KvartalAnswer a = procedures.kvartal(
        {2, QStringLiteral("Областные"), kHospital, lastYear, {}, QStringLiteral("yeary"), "1"});
    EXPECT_EQ(a.nameRaion, QStringLiteral("Областные"));
    EXPECT_EQ(a.idLpu, 150100);
    EXPECT_EQ(a.lpuNames.size(), a.lpuKeys.size());
    EXPECT_EQ(a.tables, (QStringList{QStringLiteral("Штаты")}));
    EXPECT_EQ(a.nameTable, QStringLiteral("Штаты"));
    // For period 5, the period-limited table joins the list and, being asked for, becomes the
    // current one.
    const KvartalAnswer half =
        procedures.kvartal({5, QStringLiteral("Областные"), kHospital, lastYear,
                            QStringLiteral("Койки за полугодие"), QStringLiteral("kvartal"), "1"});
    EXPECT_EQ(half.tables, (QStringList{QStringLiteral("Штаты"), QStringLiteral("Койки за полугодие")}));
    EXPECT_EQ(half.nameTable, QStringLiteral("Койки за полугодие"));
}

TEST_F(SelectionProceduresTest, RaionOfAnInstitutionIsAnEntryThatListsIt)
{
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    // Takes the first district entry that the database names for a key, then checks that asking
    // for that district lists the key. Institutions and consolidations are both covered.
    db::Statement st(tr, QStringLiteral("select first 1 raion_name from sp_get_raion_for_lpu_list(:id)"));
    for (int key : {150100, 220100, 47, 9, 23}) {
        st.set("id", key);
        const QString raion = st.scalar().toString();
        const YearAnswer a = ask(raion, {}, {});
        EXPECT_TRUE(a.lpuKeys.contains(QString::number(key))) << key << " " << raion.toStdString();
    }
}

TEST_F(SelectionProceduresTest, ApprovalRoundTrip)
{
    ui::ScriptedPrompter prompter;
    FormApproval approval(fx.database(), prompter);
    const QString form = QStringLiteral("ф.30");
    EXPECT_FALSE(approval.isApproved(lastYear, kHospital, form));

    // Each toggle asks a question first. Ok lets the change through and makes toggleApproval
    // return true, while Cancel leaves the state and returns false.
    prompter.answer(ui::Answer::Ok);
    EXPECT_TRUE(approval.toggleApproval(QString::number(lastYear), kHospital, form, true));
    EXPECT_TRUE(approval.isApproved(lastYear, kHospital, form));
    EXPECT_FALSE(approval.isApproved(lastYear - 1, kHospital, form));

    prompter.answer(ui::Answer::Cancel);
    EXPECT_FALSE(approval.toggleApproval(QString::number(lastYear), kHospital, form, false));
    EXPECT_TRUE(approval.isApproved(lastYear, kHospital, form));

    prompter.answer(ui::Answer::Ok);
    EXPECT_TRUE(approval.toggleApproval(QString::number(lastYear), kHospital, form, false));
    EXPECT_FALSE(approval.isApproved(lastYear, kHospital, form));
    // All three toggles asked; only the two that went through printed a message.
    EXPECT_EQ(prompter.questions(),
              (QStringList{QStringLiteral("Вы действительно хотите утвердить форму?"),
                           QStringLiteral("Вы действительно хотите разрешить изменения формы?"),
                           QStringLiteral("Вы действительно хотите разрешить изменения формы?")}));
    EXPECT_EQ(prompter.messages(), (QStringList{QStringLiteral("Утверждение формы прошло успешно!"),
                                                QStringLiteral("Форму можно изменять!")}));
    // The demo's approved form, found by the name as shown.
    EXPECT_TRUE(approval.isApproved(lastYear - 1, kHospital, QStringLiteral(" ф.62-экон.ГОДОВАЯ ")));

    // A year that is not a number: said, nothing asked, nothing stored (not the approval of year 0).
    prompter.clear();
    // A year that is not a number gives a message instead of a question, and nothing is stored.
    EXPECT_FALSE(approval.toggleApproval(QStringLiteral("abc"), kHospital, form, true));
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("'abc' не является целым числом")});
    EXPECT_TRUE(prompter.questions().isEmpty());
    EXPECT_FALSE(approval.isApproved(0, kHospital, form));
}

TEST_F(SelectionProceduresTest, ApprovalTakesTypedNamesAsValues)
{
    ui::ScriptedPrompter prompter;
    FormApproval approval(fx.database(), prompter);
    // Quotes in a typed name are part of the name, never of the statement.
    const QString hostile = QStringLiteral("ф.30\" or 1=1 or name_short=\"");
    // Quote characters stay inside the form name, so neither name matches a form, and no message
    // is shown.
    EXPECT_FALSE(approval.isApproved(lastYear - 1, kHospital, hostile));
    EXPECT_FALSE(approval.isApproved(lastYear - 1, kHospital, QStringLiteral("ф.62' or '1'='1")));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // For an unknown institution, isApproved and store each show the same message once, giving two
    // messages.
    EXPECT_FALSE(approval.isApproved(lastYear, QStringLiteral("Нет такого ЛПУ"), QStringLiteral("ф.30")));
    EXPECT_FALSE(approval.store(lastYear, QStringLiteral("Нет такого ЛПУ"), QStringLiteral("ф.30"), true));
    EXPECT_EQ(prompter.messages(),
              QStringList(2, QStringLiteral("Такого ЛПУ/свод не существует. Обратитесь к разработчику.")));
}

} // namespace
