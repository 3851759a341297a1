// sost_swod reads each table's figures of the year and keeps the members' rows; its sums are those
// of the procedure that walked every member's key for every table, on the demo region and on a
// synthetic region, for every consolidation, form and reporting year tried.
#include "database/ReportDatabaseFixture.h"

#include "db/Error.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kProcedures =
    QStringLiteral(GRANEL_SOURCE_DIR "/database/report/80_consolidation_procedures.sql");

// The procedure as it was, under its own name: the sums joined every member through the figures'
// primary key for every table.
void installMemberDrivenProcedure(db::Database& database)
{
    QFile file(kProcedures);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("create or alter procedure sost_swod"));
    const qsizetype end = text.indexOf(QStringLiteral("end^"), start);
    ASSERT_TRUE(start >= 0 && end > start);
    QString old = text.mid(start, end + 3 - start);
    const QString driven =
        QStringLiteral("      from data_obl d\n      where d.id_tabl = :tab_key and d.yeary = :yeary\n"
                       "        and exists (select 1 from swod_members m where m.id_lpu = d.id_lpu)\n"
                       "        and exists (select 1 from stroki s where s.id_tabl = :tab_key and s.nstr = "
                       "d.nstr)\n");
    ASSERT_TRUE(old.contains(driven));
    old.replace(driven,
                QStringLiteral("      from swod_members m\n      join data_obl d on d.yeary = :yeary and "
                               "d.id_lpu = m.id_lpu and d.id_tabl = :tab_key\n      where exists "
                               "(select 1 from stroki s where s.id_tabl = :tab_key and s.nstr = d.nstr)\n"));
    old.replace(QStringLiteral("procedure sost_swod "), QStringLiteral("procedure sost_swod_by_members "));
    db::ScriptRunner(database).run(QStringLiteral("set term ^ ;\n%1^\nset term ; ^\n").arg(old));
}

// What a recalculation leaves: the consolidation's rows of the year, one text per row, or the
// error it was refused with.
QStringList recalculate(db::Transaction& tr, const QString& procedure, int year, int forma, int swod)
{
    QStringList out;
    try {
        db::Statement run(tr, QStringLiteral("execute procedure %1(:y, :f, :s, 1)").arg(procedure));
        run.set("y", year);
        run.set("f", forma);
        run.set("s", swod);
        run.execute();
        out << QStringLiteral("written %1").arg(run.value(0).toInt());
    } catch (const db::Error& e) {
        return {QStringLiteral("refused: ") + e.message().section(u'\n', 0, 0)};
    }
    QString fields;
    for (int k = 1; k <= 25; ++k)
        fields += QStringLiteral(", data_%1").arg(k);
    db::Statement st(
        tr, QStringLiteral("select id_tabl, nstr") + fields +
                QStringLiteral(" from data_obl where yeary = :y and id_lpu = :s order by id_tabl, nstr"));
    st.set("y", year);
    st.set("s", swod);
    st.execute();
    while (st.next()) {
        QString row;
        for (int k = 0; k < 27; ++k)
            row += (st.value(k).isNull() ? QStringLiteral("null") : st.value(k).toString()) + u' ';
        out << row;
    }
    return out;
}

QList<int> keys(db::Transaction& tr, const QString& sql)
{
    db::Statement st(tr, sql);
    st.execute();
    QList<int> out;
    while (st.next())
        out << st.value(0).toInt();
    return out;
}

// Runs both procedures for every pair of the consolidations and forms given, in the years stored;
// the number of recalculations that wrote rows.
int compareRecalculations(db::Database& database, const QList<int>& consolidations)
{
    installMemberDrivenProcedure(database);
    db::Transaction tr(database);
    const QList<int> years = keys(tr, "select distinct yeary from data_obl");
    const QList<int> forms = keys(tr, "select distinct forma from tables where forma is not null");
    int written = 0;
    for (int year : years)
        for (int forma : forms)
            for (int swod : consolidations) {
                const QStringList before = recalculate(tr, "sost_swod_by_members", year, forma, swod);
                const QStringList now = recalculate(tr, "sost_swod", year, forma, swod);
                EXPECT_EQ(now, before) << "year " << year << ", form " << forma << ", consolidation " << swod;
                if (before.size() > 1 && !before.first().startsWith(QLatin1String("written 0")))
                    ++written;
            }
    tr.rollback();
    return written;
}

TEST(SwodPlan, SumsAsBeforeOnTheDemoRegion)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    const QList<int> consolidations = keys(tr, "select id_lpu from lpu where id_lpu <= 1000 order by id_lpu");
    tr.commit();
    EXPECT_GT(compareRecalculations(fx.database(), consolidations), 10);
}

TEST(SwodPlan, SumsAsBeforeOnASyntheticRegion)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Schema);
    reportdb::SyntheticRegion::Options options;
    options.institutions = 60;
    options.forms = 6;
    options.quarterlyTables = 1;
    options.quarterlyInstitutions = 1;
    options.currentYear = 2025;
    reportdb::ReportDatabaseBuilder::loadSynthetic(fx.database(), options);
    // The region, the two kinds of institution, two districts, and a key that is no consolidation.
    EXPECT_GT(compareRecalculations(fx.database(), {9, 4, 5, 20, 21, 1001}), 20);
}

} // namespace
