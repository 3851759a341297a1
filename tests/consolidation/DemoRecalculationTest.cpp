// The demo region recalculated: the district and region sums the demo stores are what sost_swod
// computes, and granelctl recalc writes the same figures.
#include "database/ReportDatabaseFixture.h"

#include "consolidation/SwodRecalculation.h"

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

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

// Whether an institution with these opening periods ("1995:2024;2026:", empty = always) was open
// in the year: read here on its own, apart from the server's reading.
bool openIn(const QString& periods, int year)
{
    if (periods.trimmed().isEmpty())
        return true;
    for (const QString& pair : periods.split(u';', Qt::SkipEmptyParts)) {
        const QStringList ends = pair.split(u':');
        if (ends.size() != 2)
            continue;
        const int first = ends[0].trimmed().toInt();
        const int last = ends[1].trimmed().isEmpty() ? 9999 : ends[1].trimmed().toInt();
        if (first <= year && year <= last)
            return true;
    }
    return false;
}

// (id_tabl, nstr) -> data_1 .. data_25 summed over the institutions of consolidation key open in
// the year, for the rows the consolidation holds.
Figures sumsOverMembersOpenIn(db::Database& database, int key, int year, const Figures& rowsOf)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement lpu(tr, "select id_lpu, swod, open_close from lpu where id_lpu > 1000");
    lpu.execute();
    QList<int> members;
    while (lpu.next())
        if (lpu.value(1).toString().contains(QStringLiteral(":%1:").arg(key)) &&
            openIn(lpu.value(2).toString(), year))
            members << lpu.value(0).toInt();
    Figures sums;
    for (auto it = rowsOf.begin(); it != rowsOf.end(); ++it)
        sums.insert(it.key(), QList<double>(25, 0.0));
    for (int member : members) {
        const Figures own = figuresOf(database, member, year);
        for (auto it = own.begin(); it != own.end(); ++it)
            if (sums.contains(it.key()))
                for (int k = 0; k < 25; ++k)
                    sums[it.key()][k] += it.value()[k];
    }
    return sums;
}

// Any past year of the demo: the recalculated figures are the sums over the members open in that
// year. 210300 reported in the year before last and closed at its end: it counts then, not after.
TEST(DemoRecalculation, APastYearSumsTheMembersOpenInThatYear)
{
    ReportDatabaseFixture fx(ReportDatabaseFixture::Content::Demo);
    QSet<int> tablesOf12And30;
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, "select id_tabl from tables where forma in (12, 30)");
        st.execute();
        while (st.next())
            tablesOf12And30.insert(st.value(0).toInt());
    }
    const int current = ReportDatabaseFixture::demoCurrentYear();
    for (int year : {current - 2, current - 1})
        for (int key : {21, 4, 9}) {
            SCOPED_TRACE(QStringLiteral("year %1, consolidation %2").arg(year).arg(key).toStdString());
            for (int forma : {12, 30})
                consolidation::recalculateForm(fx.database(), year, forma, key);
            Figures recalculated = figuresOf(fx.database(), key, year);
            recalculated.removeIf([&](auto it) { return !tablesOf12And30.contains(it.key().first); });
            ASSERT_FALSE(recalculated.isEmpty());
            const Figures expected = sumsOverMembersOpenIn(fx.database(), key, year, recalculated);
            for (auto it = expected.begin(); it != expected.end(); ++it)
                for (int k = 0; k < 25; ++k)
                    ASSERT_NEAR(recalculated[it.key()][k], it.value()[k], 1e-6)
                        << it.key().first << "/" << it.key().second << " data_" << k + 1;
        }
    // The figure the person saw fall: row 1, column 1 of table 1000 of form 30 for consolidation 21.
    EXPECT_EQ(dbtest::storedFigure(fx.database(), current - 2, 21, 30, 1000, 1, 1), 109.0);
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
        out.contains(QRegularExpression("^30\\t.*\\tстрок: \\d+$", QRegularExpression::MultilineOption)))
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
