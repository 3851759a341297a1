// The open reads the figures straight from data_obl: every table of every institution and year of
// the demo region and of a synthetic region gives the rows and values of read_data.
#include "annual/StoredFigures.h"
#include "database/ReportDatabaseFixture.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

constexpr int kFields = 27; // the most the open asks for

// Every stored (year, institution, table) and one key with nothing stored.
QList<std::tuple<int, int, int>> storedKeys(db::Transaction& tr)
{
    QList<std::tuple<int, int, int>> keys;
    db::Statement st(tr, "select distinct yeary, id_lpu, id_tabl from data_obl");
    st.execute();
    while (st.next())
        keys.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()});
    keys.append({1999, 1, 1});
    return keys;
}

// The figures as read_data gives them, as text so that a difference prints readably.
QStringList throughProcedure(db::Statement& st, int year, int lpu, int tabl)
{
    st.set("y", year);
    st.set("l", lpu);
    st.set("t", tabl);
    st.execute();
    QStringList out;
    while (st.next()) {
        QString row = QString::number(st.value(0).toInt());
        for (int k = 1; k <= kFields; ++k)
            row +=
                u' ' + (st.value(k).isNull() ? QStringLiteral("null") : st.value(k).toDecimal().toString());
        out.append(row);
    }
    return out;
}

QStringList direct(annual::StoredFigureReader& reader, int year, int lpu, int tabl)
{
    QStringList out;
    const annual::StoredFigures figures = reader.read(year, lpu, tabl);
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        QString row = QString::number(it.key());
        EXPECT_EQ(it->size(), kFields);
        for (const auto& v : *it)
            row += u' ' + (v ? v->toString() : QStringLiteral("null"));
        out.append(row);
    }
    return out;
}

// Compares every stored table of the database; the number of figure rows compared.
int compareAll(db::Database& database)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    QString sql = "select nstr";
    for (int k = 1; k <= kFields; ++k)
        sql += QString(", data_%1").arg(k);
    db::Statement procedure(tr, sql + " from read_data(:y, :l, :t)");
    annual::StoredFigureReader reader(tr, kFields);
    int rows = 0;
    for (const auto& [year, lpu, tabl] : storedKeys(tr)) {
        const QStringList expected = throughProcedure(procedure, year, lpu, tabl);
        EXPECT_EQ(direct(reader, year, lpu, tabl), expected) << year << " " << lpu << " " << tabl;
        rows += int(expected.size());
    }
    return rows;
}

TEST(StoredFigures, GiveTheRowsOfReadDataOnTheDemoRegion)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    {
        // A row with nulls among its figures reads as nulls, not zeros.
        db::Transaction tr(fx.database());
        db::Statement(tr, "update data_obl set data_2 = null, data_25 = null where nstr = 1").execute();
        tr.commit();
    }
    EXPECT_GT(compareAll(fx.database()), 100);
}

TEST(StoredFigures, GiveTheRowsOfReadDataOnASyntheticRegion)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Schema);
    reportdb::SyntheticRegion::Options options;
    options.institutions = 24;
    options.forms = 6;
    options.quarterlyTables = 1;
    options.quarterlyInstitutions = 1;
    options.currentYear = 2025;
    reportdb::ReportDatabaseBuilder::loadSynthetic(fx.database(), options);
    EXPECT_GT(compareAll(fx.database()), 1000);
}

TEST(StoredFigures, ReadNothingForNoTableOrNoFields)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    db::Statement any(tr, "select first 1 yeary, id_lpu from data_obl");
    any.execute();
    ASSERT_TRUE(any.next());
    const int year = any.value(0).toInt(), lpu = any.value(1).toInt();
    any.close();
    EXPECT_TRUE(annual::StoredFigureReader(tr, kFields).read(year, lpu, 0).isEmpty());
    db::Statement key(tr, "select first 1 id_tabl from data_obl where yeary = :y and id_lpu = :l");
    key.set("y", year);
    key.set("l", lpu);
    EXPECT_TRUE(annual::StoredFigureReader(tr, 0).read(year, lpu, key.scalar().toInt()).isEmpty());
}

} // namespace
