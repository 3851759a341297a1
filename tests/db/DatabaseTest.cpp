// The database layer against real database files made by the embedded engine: values of every
// type both ways, NULLs, WIN1251 storage, procedures, scripts, errors and lock conflicts.
#include "db/Database.h"
#include "common/ErrorLog.h"
#include "db/Error.h"
#include "db/FixedStatement.h"
#include "db/Procedure.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::Decimal;
using db::Value;

namespace {

// gtest makes a new fixture for each test, so every test starts from its own TestDatabase.
class DatabaseTest : public ::testing::Test
{
protected:
    dbtest::TestDatabase tdb;
};

TEST_F(DatabaseTest, CreatedDatabaseIsWin1251DialectThreeAndAnswersCurrentUser)
{
    ASSERT_TRUE(tdb.database().isConnected());
    db::Transaction tr(tdb.database(), db::Transaction::readParameters());
    db::Statement st(tr, "select current_user as u, current_role, rdb$character_set_name as cs "
                         "from rdb$database");
    st.execute();
    ASSERT_TRUE(st.next());
    // The alias is unquoted, so the server upper-cases it; the lookup by "U" here and by "role"
    // below matches names regardless of case.
    EXPECT_EQ(st.value("U").toString(), "SYSDBA");
    // The server names the column of current_role "ROLE".
    EXPECT_EQ(st.fieldName(1), "ROLE");
    // current_role and the character set name come back blank-padded, hence trimmed().
    EXPECT_EQ(st.value("role").toString().trimmed(), "NONE");
    EXPECT_EQ(st.value("cs").toString().trimmed(), "WIN1251");
    EXPECT_FALSE(st.next());

    db::Statement dialect(tr, "select mon$sql_dialect from mon$database");
    // scalar() executes the statement and returns the first column of the first row.
    EXPECT_EQ(dialect.scalar().toInt(), 3);
}

TEST_F(DatabaseTest, DisconnectRollsBackAndAttachAgainWorks)
{
    db::Database& d = tdb.database();
    {
        db::Transaction tr(d);
        db::Statement(tr, "create table t (id integer)").execute();
        tr.commit();
    }
    db::Transaction tr(d);
    db::Statement ins(tr, "insert into t values (1)");
    ins.execute();
    d.disconnect(); // an active transaction and a prepared statement: both released, not committed
    EXPECT_FALSE(d.isConnected());
    EXPECT_FALSE(tr.isActive());
    EXPECT_THROW(ins.execute(), db::Error);

    // tr went inactive at the disconnect, yet statements on it run after the new attach, so the
    // layer starts it again on use.
    d.attach(tdb.path());
    db::Statement count(tr, "select count(*) from t");
    // Zero because the disconnect discarded the uncommitted insert.
    EXPECT_EQ(count.scalar().toInt(), 0);
    ins.execute(); // prepared again on the new attachment
    EXPECT_EQ(count.scalar().toInt(), 1);
}

// Names and passwords typed in Cyrillic reach the engine: the connection parameters are sent as UTF-8
// and marked so (sent in the client's code page, the engine refused them as bad characters).
TEST_F(DatabaseTest, CyrillicPasswordPassesTheConnectionParameters)
{
    db::Database& d = tdb.database();
    d.disconnect();
    db::ConnectOptions options;
    options.user = "SYSDBA";
    options.password = "пароль№1";
    ASSERT_NO_THROW(d.attach(tdb.path(), options));
    {
        db::Transaction tr(d, db::Transaction::readParameters());
        EXPECT_EQ(db::Statement(tr, "select current_user from rdb$database").scalar().toString(), "SYSDBA");
    }
    d.disconnect();

    // A file in a folder with a Cyrillic name opens too.
    QTemporaryDir dir;
    // A folder name with a space and Cyrillic letters, plus a Cyrillic file name.
    const QString copy = dir.filePath("Отчёты 2026/база.fdb");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
    ASSERT_TRUE(QFile::copy(tdb.path(), copy));
    db::Database other;
    ASSERT_NO_THROW(other.attach(copy, options));
    EXPECT_TRUE(other.isConnected());
    other.disconnect();
    // Restores the fixture's own attachment to its file.
    d.attach(tdb.path());
}

// One table with a column of every type the layer reads and writes.
class TypesTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        tdb.runScript("create table v (id integer not null primary key, sm smallint, i integer, "
                      "b bigint, n numeric(15,2), d decimal(9,3), f float, dp double precision, "
                      "vc varchar(40), ch char(6), oc varchar(10) character set octets, "
                      "tb blob sub_type text, bb blob sub_type binary, dt date, ts timestamp);");
    }
};

TEST_F(TypesTest, EveryTypeRoundTripsAndNullIsNotEmptyOrZero)
{
    // The explicit length keeps the embedded zero bytes: 26 is the 25 written bytes plus the
    // literal's closing zero.
    const QByteArray binary("\x00\x01\xff\xfe zero and high bytes\x00", 26);
    // 21 characters repeated 4000 times gives 84000 characters, one byte each in WIN1251.
    const QString longText = QString("Длинный текст блоба. ").repeated(4000); // several segments
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    db::Transaction tr(tdb.database());
    db::Statement ins(tr, "insert into v values (:id, :sm, :i, :b, :n, :d, :f, :dp, :vc, :ch, :oc, :tb, :bb, "
                          ":dt, :ts)");
    ins.set("id", 1);
    ins.set("sm", -7);
    ins.set("i", 2147483647);
    // 2^53 + 1, which no double can hold, so reading it back exactly shows the value never passed
    // through a double.
    ins.set("b", Q_INT64_C(9007199254740993));
    // Decimal takes units and a scale: -123456789012 at scale 2 is -1234567890.12, as the
    // read-back checks.
    ins.set("n", Decimal(-123456789012, 2));
    ins.set("d", Decimal(-5, 3));
    ins.set("f", 1.5);
    ins.set("dp", 0.1);
    ins.set("vc", QString("Тальская область"));
    ins.set("ch", QString("ab"));
    ins.set("oc", binary.left(10));
    ins.set("tb", longText);
    ins.set("bb", binary);
    ins.set("dt", QDate(1999, 12, 31));
    ins.set("ts", stamp);
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);

    // The same statement again: only the key set, everything else NULL; then empty and zero values.
    ins.clearParameters();
    ins.set("id", 2);
    ins.execute();
    ins.set("id", 3);
    for (const char* name : {"sm", "i", "b", "f", "dp"})
        ins.set(name, 0);
    ins.set("n", Decimal(0, 2));
    // A default Decimal reads back non-NULL in row 3, so it is stored as a zero and not as NULL.
    ins.set("d", Decimal());
    for (const char* name : {"vc", "ch", "tb"})
        ins.set(name, QString(""));
    ins.set("oc", QByteArray(""));
    ins.set("bb", QByteArray(""));
    ins.set("dt", QDate(2000, 1, 1));
    ins.set("ts", QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    ins.execute();

    db::Statement sel(tr, "select * from v order by id");
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value("SM").type(), Value::Type::Integer);
    EXPECT_EQ(sel.value("sm").toInt(), -7);
    EXPECT_EQ(sel.value("i").toInt(), 2147483647);
    EXPECT_EQ(sel.value("b").toInt64(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(sel.value("n").type(), Value::Type::Decimal);
    EXPECT_EQ(sel.value("n").toDecimal().units(), -123456789012);
    EXPECT_EQ(sel.value("n").toDecimal().scale(), 2);
    EXPECT_EQ(sel.value("n").toString(), "-1234567890.12");
    EXPECT_EQ(sel.value("d").toString(), "-0.005");
    EXPECT_DOUBLE_EQ(sel.value("f").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(sel.value("dp").toDouble(), 0.1);
    EXPECT_EQ(sel.value("vc").toString(), "Тальская область");
    EXPECT_EQ(sel.value("ch").toString(), "ab    "); // CHAR keeps the blanks the server pads with
    EXPECT_EQ(sel.value("oc").toByteArray(), binary.left(10));
    EXPECT_EQ(sel.value("tb").toString(), longText);
    EXPECT_EQ(sel.value("bb").type(), Value::Type::Bytes);
    EXPECT_EQ(sel.value("bb").toByteArray(), binary);
    EXPECT_EQ(sel.value("dt").toDate(), QDate(1999, 12, 31));
    EXPECT_EQ(sel.value("ts").toDateTime(), stamp);

    ASSERT_TRUE(sel.next());
    // Starts at 1 because column 0 is the key, the one column set in row 2.
    for (int i = 1; i < sel.fieldCount(); ++i)
        EXPECT_TRUE(sel.value(i).isNull()) << sel.fieldName(i).toStdString();
    // A NULL reads as an empty text and as 0, so only isNull() tells it from the empty and zero
    // values of row 3.
    EXPECT_EQ(sel.value("vc").toString(), "");
    EXPECT_EQ(sel.value("i").toInt(), 0);

    ASSERT_TRUE(sel.next());
    for (int i = 1; i < sel.fieldCount(); ++i)
        EXPECT_FALSE(sel.value(i).isNull()) << sel.fieldName(i).toStdString();
    EXPECT_EQ(sel.value("vc").toString(), "");
    // The empty text in CHAR(6) comes back as six padding blanks.
    EXPECT_EQ(sel.value("ch").toString(), "      ");
    EXPECT_EQ(sel.value("tb").toString(), "");
    EXPECT_EQ(sel.value("n").toString(), "0.00");
    EXPECT_FALSE(sel.next());
    EXPECT_THROW(sel.value("id"), db::Error); // no current row after the end
}

// Row after row through a statement of fixed parameter types: values by position, NULLs, texts in
// WIN1251, decimals at the parameter's scale; a text beyond its room and a server error are
// db::Error, and the values stay set between executions.
TEST_F(TypesTest, FixedStatementWritesRowsByPosition)
{
    using P = db::FixedParameter;
    db::Transaction tr(tdb.database());
    // One type per placeholder, in order, fixed when the statement is made.
    db::FixedStatement ins(tr, "insert into v (id, n, vc, b) values (?, ?, ?, ?)",
                           {P::integer(), P::decimal(2), P::text(40), P::integer()});
    EXPECT_EQ(ins.parameterCount(), 4);
    ins.setInteger(0, 1);
    ins.setDecimal(1, Decimal(12345, 3)); // 12.345 sent as 12.35
    ins.setText(2, QString("Ёжик"));
    // 9000000000 exceeds 32 bits, and the integer setter still takes it because column b is
    // BIGINT.
    ins.setInteger(3, 9000000000LL);
    ins.execute();
    ins.setInteger(0, 2); // the others stay set
    ins.setNull(3);
    ins.execute();
    ins.setInteger(0, 3);
    ins.setNull(1);
    ins.setNull(2);
    ins.execute();

    ins.setInteger(0, 4);
    // Refused when set, before any execute; no row 4 is ever written, as the read-back finds only
    // three rows.
    EXPECT_THROW(ins.setText(2, QString(41, QChar(u'ж'))), db::Error); // 41 bytes in WIN1251
    ins.setInteger(0, 1);
    // Key 1 already exists, so the server's refusal surfaces as db::Error from execute().
    EXPECT_THROW(ins.execute(), db::Error); // the key is taken
    // Index 4 is past the four parameters, numbered 0 to 3.
    EXPECT_THROW(ins.setInteger(4, 1), db::Error);
    // A parameter list that does not match the statement's one placeholder is refused at
    // construction.
    EXPECT_THROW(db::FixedStatement(tr, "insert into v (id) values (?)", {}), db::Error);

    db::Statement st(tr, "select id, n, vc, b, octet_length(vc) from v order by id");
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("n").toDecimal(), Decimal(1235, 2));
    EXPECT_EQ(st.value("vc").toString(), "Ёжик");
    // Four characters stored as four bytes, one per character.
    EXPECT_EQ(st.value(4).toInt(), 4);
    EXPECT_EQ(st.value("b").toInt64(), 9000000000LL);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("vc").toString(), "Ёжик");
    EXPECT_TRUE(st.value("b").isNull());
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.value("n").isNull());
    EXPECT_TRUE(st.value("vc").isNull());
    EXPECT_FALSE(st.next());

    tdb.database().disconnect();
    EXPECT_THROW(ins.execute(), db::Error);
}

TEST_F(TypesTest, ValuesConvertToTheColumnType)
{
    db::Transaction tr(tdb.database());
    db::Statement ins(tr, "insert into v (id, i, n, vc, dt) values (:id, :i, :n, :vc, :dt)");
    // The text "10" is converted into the integer key.
    ins.set("id", QString("10"));
    // 3.7 is read back as 4.
    ins.set("i", 3.7);               // rounded by the server
    ins.set("n", QString("12.345")); // text into a NUMERIC(15,2)
    ins.set("vc", 42);
    // Only the date part of the timestamp is kept in the DATE column.
    ins.set("dt", QDateTime(QDate(2020, 5, 1), QTime(10, 0)));
    ins.execute();
    // Only id and n change; the other parameters keep the values they had for row 10.
    ins.set("id", 11);
    ins.set("n", 2.5);
    ins.execute();

    db::Statement sel(tr, "select id, i, n, vc, dt from v where id = :id");
    sel.set("id", 10);
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value("i").toInt(), 4);
    EXPECT_EQ(sel.value("n").toString(), "12.35");
    EXPECT_EQ(sel.value("vc").toString(), "42");
    EXPECT_EQ(sel.value("dt").toDate(), QDate(2020, 5, 1));
    sel.set("id", 11);
    sel.execute();
    ASSERT_TRUE(sel.next());
    // The NUMERIC(15,2) column holds 2.50, yet it equals Decimal(25, 1), so Decimal compares by
    // value and not by scale.
    EXPECT_EQ(sel.value("n").toDecimal(), Decimal(25, 1));

    // A text longer than the column is refused, never cut.
    ins.set("id", 12);
    // 41 characters for a VARCHAR(40) are refused, while exactly 40 are stored whole, as
    // char_length confirms.
    ins.set("vc", QString(41, QChar(0x0416)));
    EXPECT_THROW(ins.execute(), db::Error);
    ins.set("vc", QString(40, QChar(0x0416)));
    ins.execute();
    db::Statement len(tr, "select char_length(vc) from v where id = 12");
    EXPECT_EQ(len.scalar().toInt(), 40);
}

TEST_F(TypesTest, CyrillicIsStoredAsWin1251Bytes)
{
    const QString text = "ЛПУ №1 «Ёлочка»";
    db::Transaction tr(tdb.database());
    // One set() fills both uses of :t.
    db::Statement ins(tr, "insert into v (id, vc, tb) values (1, :t, :t)");
    ins.set("t", text);
    ins.execute();
    // Literal Cyrillic in the SQL text travels as WIN1251 too.
    db::Statement(tr, "insert into v (id, vc) values (2, 'Тальская')").execute();

    db::Statement sel(tr,
                      "select id, octet_length(vc) as bytes, cast(vc as varchar(40) character set octets) "
                      "as raw, tb from v order by id");
    sel.execute();
    ASSERT_TRUE(sel.next());
    // size() counts UTF-16 units, and these characters are all single units, so it equals the
    // one-byte-per-character WIN1251 length.
    EXPECT_EQ(sel.value("bytes").toInt(), text.size()); // one byte per character
    // The literal is split after the last escape because a hex escape swallows every hex digit
    // after it, and a following "1" would join it.
    const QByteArray expected("\xcb\xcf\xd3 \xb9"
                              "1 \xab\xa8\xeb\xee\xf7\xea\xe0\xbb");
    EXPECT_EQ(sel.value("raw").toByteArray(), expected);
    EXPECT_EQ(sel.value("tb").toString(), text);
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value("raw").toByteArray(), QByteArray("\xd2\xe0\xeb\xfc\xf1\xea\xe0\xff"));

    // A parameter compared in WHERE is encoded the same way, so the stored row is found.
    db::Statement find(tr, "select count(*) from v where vc = :t");
    find.set("t", text);
    EXPECT_EQ(find.scalar().toInt(), 1);
}

TEST_F(DatabaseTest, ClientLibraryIsTheSystemOneOrTheNamedOne)
{
    tdb.database().disconnect();
    // An empty name and names that differ in case or platform suffix are each expected to attach
    // and answer a query.
    for (const QString& library :
         {QString(), QString("fbclient.dll"), QString("FBCLIENT.DLL"), QString("libfbclient.so.2")}) {
        db::ConnectOptions options;
        options.library = library;
        db::Database d;
        d.attach(tdb.path(), options);
        db::Transaction tr(d, db::Transaction::readParameters());
        EXPECT_EQ(db::Statement(tr, "select 1 from rdb$database").scalar().toInt(), 1)
            << library.toStdString();
    }
    db::ConnectOptions missing;
    missing.library = "libno-such-client.so";
    db::Database d;
    try {
        d.attach(tdb.path(), missing);
        // Reached only if attach() did not throw.
        FAIL() << "a missing library must fail";
    } catch (const db::Error& e) {
        // The error names the library that could not be loaded.
        EXPECT_TRUE(e.message().contains("libno-such-client.so")) << e.message().toStdString();
    }
    // A failed attach leaves the object disconnected.
    EXPECT_FALSE(d.isConnected());
}

TEST_F(DatabaseTest, UnknownNamesAreErrors)
{
    db::Transaction tr(tdb.database());
    db::Statement st(tr, "select 1 as one from rdb$database where 1 = :p");
    // An unknown parameter name fails at set(), while "P" matches :p regardless of case.
    EXPECT_THROW(st.set("q", 1), db::Error);
    st.set("P", 1);
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("One").toInt(), 1);
    EXPECT_THROW(st.value("two"), db::Error);
}

// Procedures with PSQL ":variables" in their bodies go through the script runner untouched.
const char* const kProcedures = R"(
create table lock_row (id integer not null primary key, holder varchar(40));
set term ^ ;
create procedure add_up (a integer, b numeric(12,2), who varchar(20))
returns (total numeric(12,2), greeting varchar(40), nothing integer)
as
declare variable tmp integer;
begin
  tmp = :a;
  total = :tmp + :b;
  greeting = 'Привет, ' || :who;
  nothing = null;
end^
create procedure numbers (n integer) returns (k integer, sq bigint)
as
begin
  k = 1;
  while (k <= n) do
  begin
    sq = k * k;
    suspend;
    k = k + 1;
  end
end^
set term ; ^
commit;
insert into lock_row values (1, 'никто');
)";

TEST_F(DatabaseTest, ProceduresTakeNamedInputsAndGiveNamedOutputs)
{
    tdb.runScript(kProcedures);
    db::Transaction tr(tdb.database());

    db::Procedure add(tr, "add_up"); // inputs from the metadata
    // Inputs read from the metadata come back upper-cased in declaration order.
    EXPECT_EQ(add.inputNames(), (QStringList{"A", "B", "WHO"}));
    add.set("who", QString("Ёжик"));
    add.set("a", 2);
    add.set("B", Decimal(150, 2));
    add.execute();
    // 2 + 1.50 gives 3.50 at the output's scale of 2.
    EXPECT_EQ(add.value("TOTAL").toString(), "3.50");
    EXPECT_EQ(add.value("greeting").toString(), "Привет, Ёжик");
    EXPECT_TRUE(add.value("nothing").isNull());
    EXPECT_THROW(add.set("c", 1), db::Error);
    // With a NULL, tmp becomes NULL and so does tmp + b, hence total is NULL.
    add.setNull("a");
    add.execute();
    EXPECT_TRUE(add.value("total").isNull());

    db::Procedure numbers(tr, "NUMBERS", {"n"}); // inputs given by the caller
    numbers.set("n", 3);
    // A selectable procedure is opened and read row by row with next(): n = 3 suspends k = 1, 2,
    // 3, giving squares 1, 4, 9.
    numbers.open();
    QList<qint64> squares;
    while (numbers.next())
        squares << numbers.value("sq").toInt64();
    EXPECT_EQ(squares, (QList<qint64>{1, 4, 9}));

    EXPECT_THROW(db::Procedure(tr, "no_such_procedure"), db::Error);

    // The same through plain statements.
    db::Statement st(tr, "execute procedure add_up(:x, :x, :who)");
    st.set("x", 5);
    st.set("who", QString("я"));
    st.execute();
    // The single output row of execute procedure can be read right after execute(), before any
    // next().
    EXPECT_EQ(st.value("total").toDecimal(), Decimal(10, 0));
    EXPECT_TRUE(st.next()); // the one row, also reachable through next()
    EXPECT_FALSE(st.next());
}

TEST_F(DatabaseTest, ScriptRunnerReportsTheLineOfTheFailingStatement)
{
    tdb.runScript(kProcedures);
    const QString script = "insert into lock_row values (2, 'a');\n"
                           "commit;\n"
                           "insert into lock_row values (3, 'b');\n"
                           "\n"
                           "insert into lock_row\n"
                           "  values (2, 'duplicate');\n"
                           "insert into lock_row values (4, 'c');\n";
    try {
        tdb.runScript(script);
        FAIL() << "a duplicate key must fail";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.line(), 5);
        EXPECT_TRUE(e.message().startsWith("Line 5: ")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("PRIMARY or UNIQUE KEY")) << e.message().toStdString();
    }
    // Committed work stays, the rest of the failed run is rolled back.
    db::Transaction tr(tdb.database());
    db::Statement ids(tr, "select list(id) from (select id from lock_row order by id)");
    // Id 1 comes from kProcedures and id 2 was committed; id 3 was rolled back with the failed
    // run, and id 4 never ran.
    EXPECT_EQ(ids.scalar().toString(), "1,2");
}

TEST_F(DatabaseTest, ErrorsCarryServerTextAndCodes)
{
    db::Transaction tr(tdb.database());
    db::Statement st(tr, "select * from no_such_table");
    try {
        st.execute();
        FAIL() << "unknown table must fail";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_EQ(e.gdsCode(), 335544569); // isc_dsql_error
        EXPECT_TRUE(e.message().contains("Table unknown")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.message().toStdString();
        EXPECT_FALSE(e.isLockConflict());
        EXPECT_FALSE(e.isUpdateConflict());
        // A box that shows the message in a sentence of its own still logs the engine's codes.
        const common::ErrorLog::Codes codes = common::ErrorLog::codesFor("Ошибка: " + e.message());
        EXPECT_EQ(codes.sqlCode, -204);
        EXPECT_EQ(codes.gdsCode, 335544569);
    }
}

TEST_F(DatabaseTest, LockAndUpdateConflictsAreToldApart)
{
    tdb.runScript(kProcedures);
    auto other = tdb.attachAgain();

    // Another workstation holds an uncommitted change of the row.
    db::Transaction holder(*other, db::Transaction::writeParameters());
    db::Statement hold(holder, "update lock_row set holder = :h where id = 1");
    hold.set("h", QString("другой"));
    hold.execute();

    // A read that must not see uncommitted versions is refused at once: a plain lock conflict.
    db::Transaction strict(tdb.database(), QStringList{"read", "read_committed", "no_rec_version", "nowait"});
    try {
        db::Statement(strict, "select holder from lock_row where id = 1").scalar();
        FAIL() << "an uncommitted version blocks a no_rec_version read";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        EXPECT_FALSE(e.isUpdateConflict()) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("read conflicts with concurrent update"))
            << e.message().toStdString();
    }

    db::Transaction mine(tdb.database()); // the shared "read write concurrency nowait" transaction
    db::Statement change(mine, "update lock_row set holder = 'я' where id = 1");
    try {
        change.execute();
        FAIL() << "the row is held by another transaction";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        EXPECT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
    }
    // After the rollback, the next statement on mine starts a fresh transaction.
    mine.rollback();

    // Our snapshot starts, the other side commits a change, then we change the same row.
    db::Statement read(mine, "select holder from lock_row where id = 1");
    EXPECT_EQ(read.scalar().toString(), "никто");
    holder.commit();
    try {
        // The change is refused because the row was committed after this snapshot began; it counts
        // as both a lock and an update conflict.
        change.execute();
        FAIL() << "the row changed after our snapshot";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("update conflicts with concurrent update"))
            << e.message().toStdString();
    }
    mine.rollback();

    // A fresh transaction sees the committed change and may write.
    change.execute();
    mine.commit();
    db::Transaction check(*other, db::Transaction::readParameters());
    EXPECT_EQ(db::Statement(check, "select holder from lock_row where id = 1").scalar().toString(), "я");
}

TEST_F(DatabaseTest, TransactionsCommitRestartAndRollBackWhenDestroyed)
{
    tdb.runScript(kProcedures);
    auto other = tdb.attachAgain();
    auto countOther = [&] {
        db::Transaction look(*other, db::Transaction::readParameters());
        return db::Statement(look, "select count(*) from lock_row").scalar().toInt();
    };

    db::Transaction tr(tdb.database());
    db::Statement ins(tr, "insert into lock_row (id) values (:id)");
    ins.set("id", 2);
    ins.execute();
    EXPECT_TRUE(tr.isActive());
    // commitRetaining() makes id 2 visible to the other attachment (1 from the script plus 2)
    // while tr stays active.
    tr.commitRetaining();
    EXPECT_TRUE(tr.isActive());
    EXPECT_EQ(countOther(), 2);

    tr.commitAndRestart();
    EXPECT_TRUE(tr.isActive());
    ins.set("id", 3);
    ins.execute();
    // The rollback discards id 3, so the other side still counts 2.
    tr.rollback();
    EXPECT_FALSE(tr.isActive());
    EXPECT_EQ(countOther(), 2);

    try {
        db::Transaction scoped(tdb.database());
        // The second insert throws, and unwinding destroys scoped, which rolls back the first
        // insert.
        db::Statement(scoped, "insert into lock_row (id) values (4)").execute();
        db::Statement(scoped, "insert into lock_row (id) values (4)").execute(); // duplicate: throws
    } catch (const db::Error&) {
    }
    EXPECT_EQ(countOther(), 2); // the destroyed transaction rolled back, nothing stays open

    // An open cursor does not block commit; it is closed by it.
    db::Statement sel(tr, "select id from lock_row");
    sel.execute();
    ASSERT_TRUE(sel.next());
    tr.commit();
    EXPECT_FALSE(sel.isOpen());
    // The commit closed the cursor, and next() on a closed cursor returns false.
    EXPECT_FALSE(sel.next());
}

} // namespace
