// The demo region recalculated: the district and region sums the demo stores are what sost_swod
// computes, and granelctl recalc writes the same figures.
#include "database/ReportDatabaseFixture.h"

#include "consolidation/SwodRecalculation.h"

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using dbtest::ReportDatabaseFixture;

// (id_tabl, nstr) -> data_1 .. data_25 of one consolidation and year.
using Figures = QMap<QPair<int, int>, QList<double>>;

Figures figuresOf(db::Database& database, int key, int year)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    QString cols;
    for (int k = 1; k <= 25; ++k)
        cols += QStringLiteral(", data_%1").arg(k);
    db::Statement st(
        tr, QStringLiteral("select id_tabl, nstr%1 from data_obl where id_lpu=:k and yeary=:y").arg(cols));
    st.set("k", key);
    st.set("y", year);
    st.execute();
    Figures figures;
    while (st.next()) {
        QList<double> row;
        for (int k = 1; k <= 25; ++k)
            row << st.value(k + 1).toDouble();
        figures.insert({st.value(0).toInt(), st.value(1).toInt()}, row);
    }
    return figures;
}

// Every row the demo stored is recomputed to the same values (the recalculation adds zero rows for
// catalogue rows no member has).
void expectSameWhereStored(const Figures& stored, const Figures& recalculated)
{
    ASSERT_FALSE(stored.isEmpty());
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        ASSERT_TRUE(recalculated.contains(it.key())) << it.key().first << "/" << it.key().second;
        const QList<double>& r = recalculated[it.key()];
        for (int k = 0; k < 25; ++k)
            EXPECT_NEAR(r[k], it.value()[k], 1e-6)
                << it.key().first << "/" << it.key().second << " data_" << k + 1;
    }
}

TEST(DemoRecalculation, DistrictAndRegionSumsMatchTheDemo)
{
    ReportDatabaseFixture fx(ReportDatabaseFixture::Content::Demo);
    const int year = ReportDatabaseFixture::demoCurrentYear() - 1;
    const Figures district = figuresOf(fx.database(), 22, year);
    const Figures region = figuresOf(fx.database(), 9, year);
    for (int forma : {12, 30})
        for (int key : {22, 9})
            EXPECT_GT(consolidation::recalculateForm(fx.database(), year, forma, key), 0)
                << forma << "/" << key;
    Figures district12and30 = figuresOf(fx.database(), 22, year);
    expectSameWhereStored(district, district12and30);

    // granelctl recalc writes the same figures for every form of the region.
    fx.detach();
    QProcess p;
    p.start(QStringLiteral(GRANELCTL_PATH), {"recalc", "--database", fx.path(), "--year",
                                             QString::number(year), "--consolidation", "9", "--all"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(
        out.contains(QRegularExpression("^30\\t.*\\t\\d+ rows$", QRegularExpression::MultilineOption)))
        << out.toStdString();
    expectSameWhereStored(region, figuresOf(fx.database(), 9, year));

    p.start(QStringLiteral(GRANELCTL_PATH), {"recalc", "--database", fx.path(), "--year",
                                             QString::number(year), "--consolidation", "47", "--form", "47"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("заполняются вручную"));
    p.start(QStringLiteral(GRANELCTL_PATH),
            {"recalc", "--database", fx.path(), "--year", "20x5", "--consolidation", "9", "--all"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
}

} // namespace
