// The query sheet on the demo region: catalogue reads of the tab, a header of form 30 for the
// institutions of a district computed from the stored figures, an indicator with a population
// phrase, and the group key lists.
#include "queries/FixedQuerySheets.h"
#include "queries/QueryCatalog.h"
#include "queries/QueryDemoFiles.h"
#include "queries/QueryHeader.h"
#include "queries/QuerySheetRun.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/PrintLayout.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace queries;

namespace {

// Reads one figure straight from data_obl, so computed cells are compared with the table itself.
// The column goes into the SQL text as data_<col>, because a column name cannot be a bound
// parameter; year, institution, table key and row are bound. The scalar is read as a double.
double storedFigure(db::Database& database, int year, int lpu, int idTabl, int nstr, int col)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select data_%1 from data_obl where yeary = :y and id_lpu = :l and "
                                        "id_tabl = :t and nstr = :n")
                             .arg(col));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("l"), lpu);
    st.set(QStringLiteral("t"), idTabl);
    st.set(QStringLiteral("n"), nstr);
    return st.scalar().toDouble();
}

} // namespace

TEST(QuerySheetDb, HeaderOfADistrictIsFilledWithTheStoredFiguresInBothLayouts)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    // The year before the demo's current year has stored annual figures.
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    HeaderRequest r;
    r.mode = QueryMode::AnnualFigures;
    r.year = year;
    int key = 0;
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        QueryCatalog catalog(tr);
        // annualTableKey gives the key of a form's table, and 0 when the table is absent, as the
        // 9999 check shows.
        key = catalog.annualTableKey(year, QStringLiteral("ф.30"), QStringLiteral("1000"));
        ASSERT_GT(key, 0);
        EXPECT_EQ(catalog.annualTableKey(year, QStringLiteral("ф.30"), QStringLiteral("9999")), 0);
        const auto rows = catalog.annualRows(key);
        ASSERT_GE(rows.size(), 3);
        EXPECT_EQ(rows[0], (ListItem{QStringLiteral("1"), QStringLiteral("Врачи - всего")}));
        const auto cols = catalog.annualColumns(key);
        ASSERT_EQ(cols.size(), 3);
        r.forma = *catalog.formNumber(QStringLiteral("ф.30"), year);
        r.tabl = QStringLiteral("1000");
        r.rows = {rows[0], rows[1]};
        // Two of the three columns are taken, the first and the third.
        r.cols = {cols[0], cols[2]};
    }
    r.institutions = {{220100, QStringLiteral("Березовская ЦРБ")},
                      {220200, QStringLiteral("Березовская УБ")},
                      {22, QStringLiteral("Свод")}};
    for (QueryLayout layout : {QueryLayout::InstitutionsDown, QueryLayout::ItemsDown}) {
        r.layout = layout;
        sheet::Workbook book;
        HeaderState state;
        ui::ScriptedPrompter prompter;
        QueryHeader::writeNew(book, r, state, prompter);
        ui::NullProgress progress;
        const auto summary = computeQuerySheet(fx.database(), book.currentSheet(), layout, progress);
        EXPECT_EQ(summary.failed, 0);
        // 2 rows by 2 columns by 3 institutions make 12 computed cells.
        EXPECT_EQ(summary.computed, 12);
        const sheet::Sheet& s = book.currentSheet();
        // row 2 column 3 of the district's consolidation
        const double expected = storedFigure(fx.database(), year, 22, key, 2, 3);
        EXPECT_GT(expected, 0);
        // Row 2, column 3 is the fourth item and district 22 the third institution. Layout 1
        // places it at row 9+2 = 11, column 3+3 = 6; layout 2 at row 9+3 = 12, column 7+2 = 9.
        if (layout == QueryLayout::InstitutionsDown)
            EXPECT_DOUBLE_EQ(s.value(11, 6).number, expected);
        else
            EXPECT_DOUBLE_EQ(s.value(12, 9).number, expected);

        // Printed with the settings of its layout.
        QueryHeader::applyPrintSettings(book.currentSheet(), layout);
        // Only layout 2 prints landscape; both layouts get the same footer.
        EXPECT_EQ(s.printSettings().landscape, layout == QueryLayout::ItemsDown);
        EXPECT_EQ(s.printSettings().footer, QStringLiteral("Стр.&P"));
        const QString pdf = QDir(fx.folder()).filePath(QStringLiteral("query%1.pdf").arg(int(layout)));
        ASSERT_TRUE(sheet::PrintLayout(s).printToPdf(pdf));
        QFile printed(pdf);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        // The PDF is checked only by its leading "%PDF" signature.
        EXPECT_TRUE(printed.read(5).startsWith("%PDF"));
    }
}

TEST(QuerySheetDb, IndicatorWithPopulationPhraseAndGroupKeys)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    sheet::Workbook book;
    sheet::Sheet& s = book.currentSheet();
    // A layout 1 header built by hand: row code 1 in row 1, the year in row 3, the formula in row
    // 7 of column 3 and institution 22 in row 9, column 2. The result lands at row 9, column 3.
    s.setNumber(1, 3, 1);
    s.setNumber(3, 3, year);
    s.setText(7, 3, QStringLiteral("30,1000,1,5*\"10000\"/Численность населения")); // its figure 3
    s.setNumber(9, 2, 22);
    ui::NullProgress progress;
    computeQuerySheet(fx.database(), s, QueryLayout::InstitutionsDown, progress);
    int key = 0;
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        key = QueryCatalog(tr).annualTableKey(year, QStringLiteral("ф.30"), QStringLiteral("1000"));
    }
    const double doctors = storedFigure(fx.database(), year, 22, key, 1, 3);
    EXPECT_NEAR(s.value(9, 3).number, doctors * 10000 / 48000, 1e-4); // district 22 has 48000 people

    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    QueryCatalog catalog(tr);
    // membersOf returns the group's institution keys as text with colons around each key. A search
    // for ":220100:" therefore cannot match a longer key that contains those digits.
    const QString rural = catalog.membersOf(5);
    EXPECT_TRUE(rural.contains(QStringLiteral(":220100:")));
    EXPECT_FALSE(rural.contains(QStringLiteral(":210100:")));
}

TEST(QuerySheetDb, FixedQuerySheetsFromThePrintIniFolder)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const QDir program(fx.folder());
    ui::ScriptedPrompter prompter;
    sheet::Workbook book;
    // A write transaction, since the test inserts into demograf; load receives the same
    // transaction.
    db::Transaction tr(fx.database(), db::Transaction::writeParameters());
    // No print.ini, then one naming a folder that does not exist.
    EXPECT_FALSE(FixedQuerySheets::load(book, 0, program.path(), std::nullopt, tr, prompter));
    QFile ini(program.filePath(QStringLiteral("print.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // print.ini holds the folder relative to the program folder, with backslashes and a CRLF
    // ending.
    ini.write("\\missing\\\r\n");
    ini.close();
    EXPECT_FALSE(FixedQuerySheets::load(book, 0, program.path(), std::nullopt, tr, prompter));
    // Each failed load leaves exactly one message.
    EXPECT_EQ(prompter.messages().size(), 2);

    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("\\queries\\\r\n");
    ini.close();
    QueryDemoFiles::writeFixedSheets(program.filePath(QStringLiteral("queries")),
                                     dbtest::ReportDatabaseFixture::demoCurrentYear());
    // Sheet 0 with no institution given.
    ASSERT_TRUE(FixedQuerySheets::load(book, 0, program.path(), std::nullopt, tr, prompter));
    ui::NullProgress progress;
    const auto summary =
        computeQuerySheet(fx.database(), book.currentSheet(), QueryLayout::ItemsDown, progress);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_GT(summary.computed, 20);
    EXPECT_GT(book.currentSheet().value(9, 8).number, 0); // doctors of the Березовская ЦРБ

    // The temporary-disability sheet: key 1 has no row of 2000 and takes the region's.
    db::Statement add(tr,
                      QStringLiteral("insert into demograf (yeary, id_lpu, rabvsego, rabjen, rabmuj) values "
                                     "(2000, 9, 500, 260, 240)"));
    add.execute();
    // Sheet 1 is filled for institution key 1. The inserted row appears as 500 at row 1 (rabvsego)
    // and 240 at row 3 (rabmuj), and the institution key and name go to column 7.
    ASSERT_TRUE(FixedQuerySheets::load(book, 1, program.path(), QueryInstitution{1, QStringLiteral("Город")},
                                       tr, prompter));
    const sheet::Sheet& s = book.currentSheet();
    EXPECT_EQ(s.value(1, 1).number, 500);
    EXPECT_EQ(s.value(3, 1).number, 240);
    EXPECT_EQ(s.value(1, 7).number, 1);
    EXPECT_EQ(s.text(5, 7), QStringLiteral("Город"));
}
