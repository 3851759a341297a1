// granelctl init-db, and the demo region it builds.
#include "database/ReportDatabaseFixture.h"

#include "granelctl/DemoRegion.h"

#include "common/PasswordDigest.h"
#include "common/Platform.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using dbtest::ReportDatabaseFixture;
using reportdb::DemoRegion;

// Starts the built tool at GRANELCTL_PATH with the given arguments and waits up to 120000 ms. It
// hands back stderr, decoded as UTF-8, when errText is given. The result is the tool's exit code,
// or -1 when Qt does not report a normal exit.
int runGranelctl(const QStringList& args, QString* errText = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(GRANELCTL_PATH), args);
    p.waitForFinished(120000);
    if (errText)
        *errText = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Checks three refusals with exit code 2: a path that already exists, a missing path, and --demo
// combined with --synthetic. None of them may leave anything written.
TEST(InitDbTest, RefusesAnExistingFileWithExitCodeTwo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.fdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    QString err;
    EXPECT_EQ(runGranelctl({"init-db", path}, &err), 2);
    // The message must say the file already exists, so an exit code of 2 for another reason does
    // not pass.
    EXPECT_TRUE(err.contains("уже существует")) << err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes written before the run are still there, so the refused run did not overwrite the
    // file.
    EXPECT_EQ(f.readAll(), "keep me");
    EXPECT_EQ(runGranelctl({"init-db"}), 2);
    // The demo and a synthetic region cannot be asked for at once, and the refusal happens before
    // any file is made, as the next line checks.
    EXPECT_EQ(runGranelctl({"init-db", dir.filePath("x.fdb"), "--demo", "--synthetic", "3"}), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.fdb")));
}

// The demo is built where it runs: this workstation is registered for the hospital that the annual
// tab chooses at start, so the demo never warns that the institution is not registered.
TEST(InitDbTest, DemoRegistersThisWorkstation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.fdb");
    QString err;
    // The tool must succeed here. Its stderr is shown on failure, because the queries below are
    // meaningless without the file.
    ASSERT_EQ(runGranelctl({"init-db", path, "--demo"}, &err), 0) << err.toStdString();
    db::Database database;
    database.attach(path);
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, "select reg_idlpu from registr_lpu where name = :n");
    // The key of this computer from common::SystemPlatform is the name under which registr_lpu
    // must hold the regional hospital's key.
    st.set("n", common::SystemPlatform().machineKey());
    EXPECT_EQ(st.scalar().toInt(), DemoRegion::RegionalHospital);
}

// The target lies in a subdirectory "sub" that does not exist yet, so a success also shows the
// tool creates it.
TEST(InitDbTest, CreatesAnEmptySchemaDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/empty.fdb");
    ASSERT_EQ(runGranelctl({"init-db", path}), 0);
    db::Database database;
    database.attach(path);
    db::Transaction tr(database, db::Transaction::readParameters());
    // Schema only: the institution table exists but is empty.
    EXPECT_EQ(db::Statement(tr, "select count(*) from lpu").scalar().toInt(), 0);
    // The server stores unquoted procedure names in upper case, so the procedure reg is looked up
    // as 'REG'.
    EXPECT_GT(db::Statement(tr, "select count(*) from rdb$procedures where rdb$procedure_name = 'REG'")
                  .scalar()
                  .toInt(),
              0);
}

// Three synthetic institutions are asked for. The counts show that the synthetic region gets them
// above key 1000, 40 rows with tabl = 0 (the form entries, as add_tables with tabl 0 yields a form
// in sp_get_form_list), 24 institutions keyed 20 to 43, and over 1000 rows of figures.
TEST(InitDbTest, SyntheticRegionHasItsInstitutionsFormsAndFigures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("synthetic.fdb");
    ASSERT_EQ(runGranelctl({"init-db", path, "--synthetic", "3"}), 0);
    db::Database database;
    database.attach(path);
    db::Transaction tr(database, db::Transaction::readParameters());
    EXPECT_EQ(db::Statement(tr, "select count(*) from lpu where id_lpu > 1000").scalar().toInt(), 3);
    EXPECT_EQ(db::Statement(tr, "select count(*) from tables where tabl = 0").scalar().toInt(), 40);
    EXPECT_EQ(db::Statement(tr, "select count(*) from lpu where id_lpu between 20 and 43").scalar().toInt(),
              24);
    // The check after this one counts rows 1 whose data_1 differs from the sum of data_1 over the
    // other rows of the same year, institution and table. A table with no other rows makes the sum
    // null, and the comparison with null is never true, so such rows are not counted.
    EXPECT_GT(db::Statement(tr, "select count(*) from data_obl").scalar().toInt(), 1000);
    // Row 1 of every stored table is the total of the other rows (the in-form rules hold).
    EXPECT_EQ(db::Statement(
                  tr, "select count(*) from data_obl t where t.nstr = 1 and t.data_1 <> "
                      "(select sum(d.data_1) from data_obl d where d.yeary = t.yeary and d.id_lpu = t.id_lpu "
                      "and d.id_tabl = t.id_tabl and d.nstr > 1)")
                  .scalar()
                  .toInt(),
              0);
}

// Members initialise in declaration order: the fixture builds the demo database first, then the
// read transaction opens on it, then current is taken from the fixture.
class DemoRegionTest : public ::testing::Test
{
protected:
    ReportDatabaseFixture fx{ReportDatabaseFixture::Content::Demo};
    db::Transaction tr{fx.database(), db::Transaction::readParameters()};
    const int current = ReportDatabaseFixture::demoCurrentYear();

    // Runs a one-value query in the fixture's read transaction.
    db::Value scalar(const QString& sql) { return db::Statement(tr, sql).scalar(); }
};

TEST_F(DemoRegionTest, HasTheRegionUsersAndCatalogue)
{
    // The region's own institutions; the monthly-report demo adds its 48xx ones beside them.
    EXPECT_EQ(
        scalar("select count(*) from lpu where id_lpu > 1000 and id_lpu not between 4800 and 4899").toInt(),
        12);
    // The 24 institutions keyed 20 to 43 sit beside 24 raion rows.
    EXPECT_EQ(scalar("select count(*) from lpu where id_lpu between 20 and 43").toInt(), 24);
    EXPECT_EQ(scalar("select count(*) from lpu where id_lpu in (47, 48)").toInt(), 2);
    EXPECT_EQ(scalar("select count(*) from raion").toInt(), 24);
    // Four distinct access groups appear among the users.
    EXPECT_EQ(scalar("select count(distinct group_dostup) from polzovat").toInt(), 4);
    db::Statement name(tr, "select id_lpu from lpu where name_lpu = :n");
    // The key is found by the hospital's name from DemoRegion and must be the RegionalHospital
    // constant.
    name.set("n", DemoRegion::regionalHospitalName());
    EXPECT_EQ(name.scalar().toInt(), DemoRegion::RegionalHospital);

    // The known user: a password "demo", full access.
    db::Statement user(tr,
                       "select fio, group_dostup, polzovat_password from polzovat where name = 'STATADMIN'");
    user.execute();
    ASSERT_TRUE(user.next());
    EXPECT_EQ(user.value("fio").toString(), "Соколова Ирина Павловна");
    EXPECT_EQ(user.value("group_dostup").toInt(), 3);
    // The stored password is the digest of "demo" from common::passwordDigest, not the word
    // itself.
    EXPECT_EQ(user.value("polzovat_password").toString(), common::passwordDigest("demo"));
    // The cursor is closed before the same transaction runs the statements that follow.
    user.close();

    // Each short name must have at least one form entry (tabl = 0). The comparison is '=', so the
    // mixed-case names must be stored exactly as written.
    for (const char* form : {"ф.30", "ф.12", "ф.47", "ф.62-экон.ГОДОВАЯ", "ф.12-Д-1 ГОДовая"}) {
        db::Statement st(tr, "select count(*) from tables where name_short = :s and tabl = 0");
        st.set("s", QString::fromUtf8(form));
        EXPECT_GE(st.scalar().toInt(), 1) << form;
    }
    // Two catalogue years; the heading with two levels, the second row name, the row mapping.
    EXPECT_EQ(scalar("select count(distinct yeary) from tables where forma = 30").toInt(), 2);
    // A column heading containing '//' is one with two levels.
    EXPECT_GT(scalar("select count(*) from grafs where grafa containing '//'").toInt(), 0);
    EXPECT_GT(scalar("select count(*) from stroki where stroka1 > ''").toInt(), 0);
    EXPECT_GT(scalar("select count(*) from stroki_prev").toInt(), 0);
    EXPECT_GT(scalar("select count(*) from uslov where tip = 911 and kod starting '1062'").toInt(), 0);
    // Rules whose code starts with each of these digits must exist with no tip.
    for (const char* family : {"1", "3", "4"}) {
        db::Statement st(tr, "select count(*) from uslov where kod starting :f and tip is null");
        st.set("f", QString::fromUtf8(family));
        EXPECT_GT(st.scalar().toInt(), 0) << family;
    }
    db::Statement pop(tr, "select count(*) from demograf where yeary = :y");
    // Population figures are needed for the year before the current one.
    pop.set("y", current - 1);
    EXPECT_GT(pop.scalar().toInt(), 0);
}

TEST_F(DemoRegionTest, HasFiguresOfTheTwoDefaultYearsAndTheirSums)
{
    // These are the two default years: two and one before the current year.
    for (int year : {current - 2, current - 1}) {
        // The table version in force that year, as the program finds it.
        db::Statement key(tr,
                          "select max(id_tabl) from tables where yeary <= :y and forma = 30 and tabl = 3100");
        // The largest table key whose catalogue year is not after the year in question.
        key.set("y", year);
        const int table = key.scalar().toInt();
        db::Statement st(tr, "select DATA_4 from read_data(:y, :l, :t) where nstr = 1");
        st.set("y", year);
        st.set("l", DemoRegion::RegionalHospital);
        st.set("t", table);
        // DATA_4 of row 1 from read_data must equal the bed count DemoRegion gives for that year.
        EXPECT_EQ(st.scalar().toInt(), DemoRegion::knownBeds(year, current)) << year;

        // A district consolidation holds the sum of its members.
        db::Statement sums(
            tr, "select (select data_1 from data_obl where yeary = :y and id_lpu = 21 and id_tabl = :t "
                "and nstr = 1) - sum(d.data_1) from data_obl d join lpu l on l.id_lpu = d.id_lpu "
                "where d.yeary = :y and d.id_tabl = :t and d.nstr = 1 and l.id_lpu > 1000 "
                "and l.swod containing ':21:'");
        sums.set("y", year);
        sums.set("t", table);
        EXPECT_EQ(sums.scalar().toInt(), 0);
    }
    // Form 47 is typed for the consolidations 47 and 48.
    EXPECT_GT(scalar("select count(*) from data_obl d join tables t on t.id_tabl = d.id_tabl "
                     "where t.forma = 47 and d.id_lpu in (47, 48)")
                  .toInt(),
              0);
}

} // namespace
