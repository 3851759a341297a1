// The demography figures on the demo region: a year's rows, a corrected row stored, the dBase file
// of every year in year and key order, and the chart points of a district.
#include "demography/Demography.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace demography;

// Checks the year range of the demo region, then stores one edited row and reads it back through a
// second transaction. If the demo's current year is 2024, then last is 2023 and the range must run
// from 2022 to 2023, two years.
TEST(DemographyDb, YearIsShownAndACorrectedRowIsStored)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    {
        // The read transaction lives in its own block, so it ends before the write transaction
        // below opens on the same database.
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        const auto range = DemographyStore::yearRange(tr);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->second, last);
        EXPECT_EQ(range->first, last - 1);
    }
    db::Transaction tr(fx.database(), db::Transaction::writeParameters());
    QList<DemographyRow> rows = DemographyStore::readYear(tr, last);
    ASSERT_EQ(rows.size(), 8);
    // Rows come in key order, so the first has id_lpu 4 and the fourth (index 3) must be id_lpu
    // 20.
    EXPECT_EQ(rows[0].idLpu(), 4); // key order
    DemographyRow row = rows[3];
    ASSERT_EQ(row.idLpu(), 20);
    row.values[Naselenie] = 1234567;
    row.values[DoGoda] = QVariant(); // a figure cleared is stored as null
    DemographyStore::update(tr, row);
    // Without the commit, the check transaction below would not see the new figures.
    tr.commit();

    db::Transaction check(fx.database(), db::Transaction::readParameters());
    const QList<DemographyRow> again = DemographyStore::readYear(check, last);
    EXPECT_EQ(again[3].values[Naselenie].toInt(), 1234567);
    EXPECT_TRUE(again[3].values[DoGoda].isNull());
    // Row 2 keeps its earlier population, so the update changed only the row it was given.
    EXPECT_EQ(again[2].values[Naselenie], rows[2].values[Naselenie]);
}

// A 300-character district name is longer than the column, so the server refuses the update and
// the error reaches the caller as db::Error. The transaction is never committed.
TEST(DemographyDb, FailingUpdateReportsTheServerError)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    db::Transaction tr(fx.database(), db::Transaction::writeParameters());
    DemographyRow row = DemographyStore::readYear(tr, last).value(0);
    row.values[NameRaion] = QString(300, QLatin1Char('x')); // longer than the column
    EXPECT_THROW(DemographyStore::update(tr, row), db::Error);
}

TEST(DemographyDb, DbfHoldsEveryYearInOrderAndChartHasOnePointPerYear)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int last = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    {
        // The same population in both years still gives two points.
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        // No year filter, so both years' rows of district 22 get the same population. Two equal
        // figures must still give two chart points.
        db::Statement st(tr, QStringLiteral("update demograf set naselenie = 50000 where id_lpu = 22"));
        st.execute();
        tr.commit();
    }
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    const QList<QPointF> points = DemographyStore::chartPoints(tr, 22);
    // Each point is (year, population), one per year, in year order.
    EXPECT_EQ(points, (QList<QPointF>{QPointF(last - 1, 50000), QPointF(last, 50000)}));

    ui::ScriptedPrompter prompter;
    const QString path = unloadDemography(tr, fx.folder(), prompter);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Файл демографии выгружен в: \"") +
                                               QDir::toNativeSeparators(path) + "\""});
    EXPECT_TRUE(path.endsWith(QStringLiteral("Out/demograf.dbf")));
    dbase::DbfTable dbf(path);
    // 8 districts times 2 years gives 16 records.
    ASSERT_EQ(dbf.recordCount(), 16);
    EXPECT_FALSE(dbf.hasField("DO_GODA"));
    const int year = dbf.requireField("YEAR");
    const int key = dbf.requireField("ID_LPU");
    // Pairs compare year first, then key, so a strictly rising sequence means year-then-key order
    // with no duplicates. Starting from {0, 0} works because every year and key is above zero.
    std::pair<double, double> previous{0, 0};
    for (qint64 r = 0; r < dbf.recordCount(); ++r) {
        const std::pair<double, double> current{*dbf.number(r, year), *dbf.number(r, key)};
        EXPECT_LT(previous, current) << r;
        previous = current;
    }
    // The first record belongs to the earlier year of the range.
    EXPECT_EQ(*dbf.number(0, year), last - 1);
    EXPECT_EQ(dbf.text(0, dbf.requireField("NAME_RAI")), QStringLiteral("Городское население"));
}

TEST(Demography, TypedFiguresMustBeWholeNumbers)
{
    // Spaces around the number are trimmed, and empty text is accepted as a null figure. A decimal
    // comma or a word is refused.
    EXPECT_EQ(parseFigure(QStringLiteral(" 120 ")), QVariant(120));
    EXPECT_EQ(parseFigure(QString()), QVariant());
    EXPECT_FALSE(parseFigure(QStringLiteral("12,5")));
    EXPECT_FALSE(parseFigure(QStringLiteral("много")));
}
