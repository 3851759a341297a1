// The contributors of a consolidated figure, the double click that names it, the help tab's texts
// and the members list exported to a workbook.
#include "ConsolidationFixture.h"

#include "consolidation/ConsolidationContent.h"
#include "consolidation/HelpReport.h"
#include "consolidation/Membership.h"

#include "common/Platform.h"
#include "office/DataSetExport.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using consolidation::AnnualFigure;
using consolidation::AnnualSheetContext;
using consolidationtest::ConsolidationFixture;

// The read transaction is opened after the fixture's constructor has committed, so it sees the
// region's data. Changes a test commits later are read through a new transaction, as the tests
// below do.
class ContentTest : public ::testing::Test, public ConsolidationFixture
{
protected:
    db::Transaction tr{fx.database(), db::Transaction::readParameters()};
};

// An annual sheet as opening lays it out: fixed rows 1..4 (column numbers in row 3, years in row
// 4), data rows 5 to 7 with the row number in column 3; per data column: previous year, reporting
// year, comparison.
void layOut(sheet::Sheet& s)
{
    s.setFixedRows(4);
    for (int k = 1; k <= 3; ++k) {
        // Field k's previous-year column is 5 + 3(k - 1). Field 1 uses columns 5 to 7 and field 2
        // uses 8 to 10, so column 9 is field 2's reporting year. Row 3 numbers only the previous
        // and reporting columns.
        const int prev = 5 + 3 * (k - 1);
        s.setNumber(3, prev, k);
        s.setNumber(3, prev + 1, k);
        s.setText(4, prev, "2023");
        s.setText(4, prev + 1, "2024");
    }
    // Data rows 5 to 7 carry row numbers 1 to 3 in column 3.
    for (int r = 0; r < 3; ++r)
        s.setNumber(5 + r, 3, r + 1);
}

TEST(AnnualFigureAt, OnlyReportingYearFiguresOfAConsolidation)
{
    sheet::Workbook book;
    sheet::Sheet& s = book.sheet(1);
    layOut(s);
    // Key 21 is a consolidation, and the table is given as "+1000"; the caption below shows it as
    // [1000].
    const AnnualSheetContext context{2024, 21, 11, "ф.30", "+1000", 5, 7};

    // Row 6 holds row number 2, and column 9 is field 2's reporting year under "2024".
    const auto figure = consolidation::annualFigureAt(s, context, 6, 9); // row 2, data column 2
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->field, 2);
    EXPECT_EQ(figure->nstr, 2);
    EXPECT_EQ(figure->column, 2);
    EXPECT_EQ(consolidation::contentCaption(*figure),
              "Состав свода:  год - [2024]; [ф.30]; таблица - [1000]; строка - [2]; графа - [2]");

    // Column 8 is field 2's previous year, column 10 its comparison, and row 4 lies within the
    // fixed rows.
    EXPECT_FALSE(consolidation::annualFigureAt(s, context, 6, 8)) << "previous year";
    EXPECT_FALSE(consolidation::annualFigureAt(s, context, 6, 10)) << "comparison column";
    EXPECT_FALSE(consolidation::annualFigureAt(s, context, 4, 9)) << "title row";
    AnnualSheetContext institution = context;
    institution.key = 1001;
    EXPECT_FALSE(consolidation::annualFigureAt(s, institution, 6, 9)) << "an institution's table";
}

TEST_F(ContentTest, ContributorsAreMembersWithAPositiveFigure)
{
    // For row 1, field 1 in 2024, 1001 has 10 and 1002 has 5. After sorting by key, rows[1] is
    // 1002 with 5.
    AnnualFigure figure{kYear, kTable1000, 1, 1, 1, 21, "ф.30", "1000"};
    auto rows = consolidation::readAnnualContributors(tr, figure);
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.key < b.key; });
    ASSERT_EQ(rows.size(), 2) << "1004, closed in 2001, is no member in 2024 whatever it stored";
    EXPECT_EQ(rows[0].key, 1001);
    EXPECT_EQ(rows[0].name, "Больница один");
    EXPECT_EQ(rows[1].value, 5.0);

    figure.field = 3; // 1001 has 3, 1002 has 0
    rows = consolidation::readAnnualContributors(tr, figure);
    EXPECT_EQ(rows.size(), 1);

    figure.nstr = 3; // nobody has row 3
    EXPECT_TRUE(consolidation::readAnnualContributors(tr, figure).isEmpty());
}

TEST_F(ContentTest, HelpTextsAndTheirChecks)
{
    ui::ScriptedPrompter prompter;
    using consolidation::HelpChoice;
    consolidation::HelpRequest request;

    // With nothing filled in, each choice reports its own missing input and returns nothing.
    // Members needs a consolidation, Consolidations an institution and Population a year, giving
    // the three messages in that order.
    request.choice = HelpChoice::Members;
    EXPECT_FALSE(consolidation::helpText(tr, prompter, request));
    request.choice = HelpChoice::Consolidations;
    EXPECT_FALSE(consolidation::helpText(tr, prompter, request));
    request.choice = HelpChoice::Population;
    EXPECT_FALSE(consolidation::helpText(tr, prompter, request));
    EXPECT_EQ(prompter.messages(),
              (QStringList{"Не указан свод", "Не выбрано учреждение", "Не указан отчётный год"}));

    request.choice = HelpChoice::Members;
    request.consolidation = consolidation::ListEntry{21, "Свод по г. Тальску"};
    auto text = consolidation::helpText(tr, prompter, request);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->label, "В \"Свод по г. Тальску\" входят следующие учреждения:");
    EXPECT_EQ(text->lines, (QStringList{"Больница два", "Больница один", "Закрытая больница"}));

    {
        db::Transaction w(fx.database());
        // After this update 1002's swod also names 1002 itself, and its name is 70 letters long.
        // The expected third line shows that entry with the name cut to its first 60 characters
        // and a bracketed suffix.
        db::Statement(w, "update lpu set swod = ':2:21:1002:', name_lpu = '" + QString(70, u'Б') +
                             "' where id_lpu = 1002")
            .execute();
        w.commit();
    }
    // The change was committed in another transaction after tr opened, so a new transaction is
    // used to read it.
    db::Transaction fresh(fx.database(), db::Transaction::readParameters());
    request.choice = HelpChoice::Consolidations;
    request.institution = consolidation::ListEntry{1002, "Больница два"};
    text = consolidation::helpText(fresh, prompter, request);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->label, "\"Больница два\" входит в следующие своды:");
    EXPECT_EQ(text->lines, (QStringList{"Область - всего", "Свод по г. Тальску",
                                        QString(60, u'Б') + " (I полугодие, 9 месяцев, год) "}));
}

TEST_F(ContentTest, PopulationLines)
{
    {
        db::Transaction w(fx.database());
        // One population row for consolidation 21 in 2024.
        db::Statement(
            w, "insert into demograf (yeary, id_lpu, name_raion, naselenie, gorod, selo, vzrosl, deti, "
               "podrost, podrost_m, rabvsego, rabjen, rabmuj) values "
               "(2024, 21, 'г. Тальск', 1000, 800, 200, 700, 250, 50, 20, 600, 310, 290)")
            .execute();
        w.commit();
    }
    db::Transaction fresh(fx.database(), db::Transaction::readParameters());
    ui::ScriptedPrompter prompter;
    consolidation::HelpRequest request;
    request.choice = consolidation::HelpChoice::Population;
    request.yearText = "2024";
    auto text = consolidation::helpText(fresh, prompter, request);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->label, "Численность населения в 2024 отчётном году:");
    // The district name is followed by the figures with fixed labels and 43 trailing spaces. Here
    // the total is 1000, split 800 urban and 200 rural.
    EXPECT_EQ(text->lines, QStringList{"г. Тальск-> Всего - 1000  Городское население - 800  Сельское - 200  "
                                       "Взрослых - 700  Детей - 250  Подростков - 50  в т.ч. юношей - 20" +
                                       QString(43, u' ')});
    request.choice = consolidation::HelpChoice::WorkingPopulation;
    text = consolidation::helpText(fresh, prompter, request);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->label, "Численность работающего населения в 2024 отчётном году:");
    // The working line reads rabmuj as men (290) and rabjen as women (310).
    EXPECT_EQ(text->lines,
              QStringList{"г. Тальск-> Всего - 600  Мужчин - 290  Женщин - 310" + QString(43, u' ')});
}

TEST_F(ContentTest, MembersListExportedFromTheQuery)
{
    db::Statement st(tr,
                     "select l.id_lpu, l.name_lpu from lpu l where l.swod containing :s order by l.id_lpu");
    // The query lists every institution whose swod contains 21's token: 1001, 1002 and closed
    // 1004, hence "(3 ЛПУ)".
    st.set("s", consolidation::swodToken(21));
    st.execute();
    const office::DataSetTable table = office::DataSetTable::fromStatement(st);
    testsupport::TempDir dir;
    office::ExportOptions options;
    options.folder = dir.path();
    const QString title = consolidation::membersCaption("Свод по г. Тальску", int(table.rows.size()));
    const QString path =
        office::exportToWorkbook(table, {"Код", "Наименование ЛПУ"}, title, nullptr, options);
    sheet::Workbook book;
    book.read(path);
    // The title is in row 1 and the headers in row 2 from column 2, with data from row 3. Keys are
    // stored as numbers, and row 5 is the last data row (1004), so it gets a thin bottom border.
    const sheet::Sheet& s = book.sheet(1);
    EXPECT_EQ(s.text(1, 1), "Состав свода 'Свод по г. Тальску' (3 ЛПУ)");
    EXPECT_EQ(s.text(2, 2), "Код");
    EXPECT_TRUE(s.value(3, 2).isNumber());
    EXPECT_EQ(s.value(3, 2).number, 1001);
    EXPECT_EQ(s.text(5, 3), "Закрытая больница");
    EXPECT_EQ(s.format(5, 3).bottom.style, sheet::BorderStyle::Thin);
}

} // namespace
