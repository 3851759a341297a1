// A district consolidation's table of the demo opened as the annual tab opens it: a double click on
// a reporting-year figure names the figure whose contributors are the district's members.
#include "consolidation/ConsolidationContent.h"

#include "annual/AnnualTable.h"
#include "common/Platform.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// Opens district 22's sheet of the demo for the year before the demo's current year. It checks
// that only a reporting-year cell yields a figure, and that the contributors of that figure sum to
// the cell.
TEST(AnnualDoubleClick, DistrictFigureOfTheDemoSheet)
{
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    constexpr int District = 22;
    db::Transaction shared{fx.database()};
    QString form;
    int layoutYear = 0;
    {
        // Picks the newest layout of form 30's table 0 no later than the year. Its short name
        // becomes the session's form, and its year the layout year passed to openTable.
        db::Statement st(shared,
                         "select first 1 name_short, yeary from tables where forma = 30 and tabl = 0 and "
                         "yeary <= :y order by yeary desc");
        st.set("y", year);
        st.execute();
        ASSERT_TRUE(st.next());
        form = st.value(0).toString().trimmed();
        layoutYear = st.value(1).toInt();
    }
    shell::Session session;
    session.fio = "Соколова Ирина Павловна";
    session.accessGroup = 3;
    session.yeary = year;
    session.idLpu = District;
    session.form = form;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    annual::AnnualTable table{fx.database(), shared, session, prompter, progress, platform, book};
    // On failure, the prompter's collected messages are printed to show why opening was refused.
    ASSERT_TRUE(table.openTable({year, form, "1000", District, layoutYear, false}))
        << prompter.messages().join('\n').toStdString();
    // Both years are shown, so previous-year and comparison columns stand beside each
    // reporting-year column and can be checked to give no figure.
    table.showBothYears();

    const consolidation::AnnualSheetContext context{
        year, District, table.idTabl(), form, "1000", table.firstDataRow(), table.lastDataRow()};
    const sheet::Sheet& s = book.currentSheet();
    const int row = table.firstDataRow();
    const auto figure = consolidation::annualFigureAt(s, context, row, annual::AnnualTable::currColumn(1));
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->field, 1);
    // The figure's row number is the one stored in column 3 of the clicked row.
    EXPECT_EQ(figure->nstr, int(s.value(row, 3).number));
    EXPECT_FALSE(consolidation::annualFigureAt(s, context, row, annual::AnnualTable::prevColumn(1)));
    EXPECT_FALSE(consolidation::annualFigureAt(s, context, row, annual::AnnualTable::compColumn(1)));

    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    const auto contributors = consolidation::readAnnualContributors(tr, *figure);
    ASSERT_FALSE(contributors.isEmpty());
    double sum = 0;
    for (const auto& c : contributors) {
        // Every contributor must be one of the two keys expected as the district's members.
        EXPECT_TRUE(c.key == 220100 || c.key == 220200) << c.key;
        sum += c.value;
    }
    // The contributors' values must add up to the consolidated cell, allowing 1e-6 for floating
    // error.
    EXPECT_NEAR(sum, s.value(row, annual::AnnualTable::currColumn(1)).number, 1e-6);
}

} // namespace
