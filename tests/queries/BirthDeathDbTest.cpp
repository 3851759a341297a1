// The births-and-deaths database: its schema and demo figures build, and KOL_BIRTH_DEATH gives
// counts, rates and names by its contract on a small fixture.
#include "queries/BirthDeathDatabase.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace queries;

namespace {

void exec(db::Database& database, const QString& sql)
{
    db::Transaction tr(database, db::Transaction::writeParameters());
    db::Statement st(tr, sql);
    st.execute();
    tr.commit();
}

} // namespace

TEST(BirthDeathDb, ProcedureFollowsItsContract)
{
    QTemporaryDir dir;
    db::Database database;
    BirthDeathDatabase::create(database, dir.filePath(QStringLiteral("bd.fdb")), false);
    exec(database, QStringLiteral("insert into bd_raion values (30, 'Лесной')"));
    exec(database, QStringLiteral("insert into bd_raion values (9, 'Тальская область')"));
    exec(database, QStringLiteral("insert into bd_raion values (31, 'Луговской')"));
    exec(database, QStringLiteral("insert into bd_population values (2020, 30, 10000)"));
    exec(database, QStringLiteral("insert into bd_population values (2020, 9, 20000)"));
    exec(database, QStringLiteral("insert into bd_quarter values (2020, 1, 30, 0, 30, 0, 9)"));
    exec(database, QStringLiteral("insert into bd_quarter values (2020, 2, 30, 40, 20, 1, 5)"));
    exec(database, QStringLiteral("insert into bd_quarter values (2020, 1, 9, 50, 50, 0, 10)"));

    db::Transaction tr(database, db::Transaction::readParameters());
    // First quarter: no births at all, rates on a yearly scale.
    const BirthDeathFigures q1 = BirthDeathDatabase::KOL_BIRTH_DEATH(tr, 30, 1, 2020);
    EXPECT_EQ(q1.raionName, QStringLiteral("Лесной"));
    EXPECT_EQ(q1.colBirth, 0.0);
    EXPECT_EQ(q1.colBirth1000, 0.0);
    EXPECT_EQ(q1.colDeath, 30.0);
    EXPECT_EQ(q1.colDeath1000, 12.0); // 30 * 1000 * 4 / 10000
    EXPECT_EQ(q1.pririost, -12.0);
    EXPECT_FALSE(q1.colDeathMlad1000.has_value()); // no births to divide by
    EXPECT_EQ(q1.colDeathRabUd, 30.0);
    // The whole year (quarter 0) sums the quarters present.
    const BirthDeathFigures year = BirthDeathDatabase::KOL_BIRTH_DEATH(tr, 30, 0, 2020);
    EXPECT_EQ(year.colBirth, 40.0);
    EXPECT_EQ(year.colDeath, 50.0);
    EXPECT_EQ(year.colBirth1000, 4.0);
    EXPECT_EQ(year.colDeathMlad1000, 25.0);
    EXPECT_EQ(year.colDeathRabUd, 28.0);
    // An area outside the districts is reported as the region.
    EXPECT_EQ(BirthDeathDatabase::KOL_BIRTH_DEATH(tr, 9, 0, 2020).raionName, QStringLiteral("Область"));
    // A known area without figures: name, null counts; an unknown area: nothing at all.
    const BirthDeathFigures empty = BirthDeathDatabase::KOL_BIRTH_DEATH(tr, 31, 0, 2020);
    EXPECT_EQ(empty.raionName, QStringLiteral("Луговской"));
    EXPECT_FALSE(empty.colBirth.has_value());
    EXPECT_FALSE(empty.colBirth1000.has_value());
    EXPECT_FALSE(BirthDeathDatabase::KOL_BIRTH_DEATH(tr, 77, 0, 2020).raionName.has_value());
}

TEST(BirthDeathDb, DemoFiguresCoverTheDemoDistricts)
{
    QTemporaryDir dir;
    db::Database database;
    BirthDeathDatabase::create(database, dir.filePath(QStringLiteral("bd.fdb")), true);
    db::Transaction tr(database, db::Transaction::readParameters());
    const int year = QDate::currentDate().year() - 1;
    for (int area : {4, 5, 9, 20, 21, 22, 23, 24}) {
        const BirthDeathFigures f = BirthDeathDatabase::KOL_BIRTH_DEATH(tr, area, 0, year);
        ASSERT_TRUE(f.colBirth.has_value()) << area;
        EXPECT_GT(*f.colBirth, 0) << area;
        EXPECT_GT(*f.colBirth1000, 9) << area;
        EXPECT_LT(*f.colBirth1000, 13) << area;
    }
}
