// Text handling of the database layer that needs no database: named parameters, transaction
// parameter lines, script splitting and exact decimals.
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Error.h"
#include "db/NamedParameters.h"
#include "db/ScriptRunner.h"
#include "db/TransactionOptions.h"
#include "db/Wire.h"

#include "common/TextCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>

namespace {

// Each case gives the rewritten SQL and the names in order of their placeholders, one entry per
// placeholder.
TEST(NamedParametersTest, ReplacesNamesOutsideLiteralsAndComments)
{
    struct Case
    {
        const char* sql;
        const char* expected;
        QStringList names;
    };
    // Covered here: a repeated name gives two entries, a name's case is kept as written, a colon
    // inside quotes or comments stays, a bare "?" keeps its place with an empty name so names stay
    // aligned with positions, and Cyrillic names are read.
    const Case cases[] = {
        {"select * from t where a = :a and b = :B", "select * from t where a = ? and b = ?", {"a", "B"}},
        {"update t set x = :v where y = :v", "update t set x = ? where y = ?", {"v", "v"}},
        {"select ':no' from t where c = :yes", "select ':no' from t where c = ?", {"yes"}},
        {"select 'it''s :no' from t", "select 'it''s :no' from t", {}},
        {"select \"A:b\" from t -- :no\nwhere x = :x", "select \"A:b\" from t -- :no\nwhere x = ?", {"x"}},
        {"select /* :no */ 1 from t where d = :d1", "select /* :no */ 1 from t where d = ?", {"d1"}},
        {"select a from t where x = ? and y = :y", "select a from t where x = ? and y = ?", {"", "y"}},
        {"select :имя from rdb$database", "select ? from rdb$database", {"имя"}},
    };
    for (const Case& c : cases) {
        const auto parsed = db::NamedParameters::parse(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
    const auto twice = db::NamedParameters::parse("x = :v or y = :V or z = :w");
    // Names match without regard to case: :v and :V give positions 0 and 1, while :w is at 2.
    EXPECT_EQ(twice.positionsOf("v"), (QList<int>{0, 1}));
    EXPECT_TRUE(twice.positionsOf("missing").isEmpty());
}

TEST(TransactionOptionsTest, NormalisesParameterLinesTheServerWouldReject)
{
    struct Case
    {
        QStringList lines;
        const char* expected;
    };
    // The output order is access, isolation, record version (only with read_committed), then wait
    // mode. A later word overrides an earlier one ("read write" gives write, "wait nowait" gives
    // nowait), the isc_tpb_ prefix and upper case are accepted, and no_rec_version disappears
    // under concurrency.
    const Case cases[] = {
        {{"read write", "concurrency", "nowait", "no_rec_version"}, "write concurrency nowait"},
        {{"read isc_tpb_nowait read_committed rec_version"}, "read read_committed rec_version nowait"},
        {{"write isc_tpb_nowait read_committed rec_version"}, "write read_committed rec_version nowait"},
        {{"isc_tpb_write", "isc_tpb_concurrency", "isc_tpb_nowait", "isc_tpb_no_rec_version"},
         "write concurrency nowait"},
        {{"READ_COMMITTED", "CONCURRENCY", "wait", "nowait"}, "write concurrency nowait"},
        {{"read_committed"}, "write read_committed no_rec_version wait"},
        {{}, "write concurrency wait"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::TransactionOptions::parse(c.lines).toString(), c.expected)
            << c.lines.join('|').toStdString();
    // An unknown word fails the parse instead of being skipped.
    EXPECT_THROW(db::TransactionOptions::parse(QString("read write sometimes")), db::Error);
}

TEST(ScriptSplitTest, HandlesTerminatorsCommentsQuotesAndLines)
{
    // The script puts terminators inside a literal, a comment and a procedure body, and it
    // switches the terminator with SET TERM and back.
    const QString script = "/* header\n   comment */\n"
                           "create table a (x varchar(10) default ';');\n"
                           "-- a comment; with a semicolon\n"
                           "insert into a values ('--not a comment');\n"
                           "SET TERM ^ ;\n"
                           "create procedure p returns (r integer) as\n"
                           "begin\n"
                           "  r = 1; /* ; */\n"
                           "  suspend;\n"
                           "end^\n"
                           "set term ; ^\n"
                           "commit;\n"
                           "select 1 from rdb$database";
    const auto statements = db::ScriptRunner::split(script);
    // The SET TERM lines and the comments yield no statements, which leaves five.
    ASSERT_EQ(statements.size(), 5);
    EXPECT_EQ(statements[0], (db::ScriptStatement{"create table a (x varchar(10) default ';')", 3}));
    EXPECT_EQ(statements[1], (db::ScriptStatement{"insert into a values ('--not a comment')", 5}));
    EXPECT_EQ(statements[2].line, 7);
    EXPECT_TRUE(statements[2].sql.startsWith("create procedure p"));
    EXPECT_TRUE(statements[2].sql.endsWith("end"));
    // While the terminator is ^, the semicolons and the comment inside the body stay part of the
    // text.
    EXPECT_TRUE(statements[2].sql.contains("r = 1; /* ; */"));
    EXPECT_EQ(statements[3], (db::ScriptStatement{"commit", 13}));
    EXPECT_EQ(statements[4], (db::ScriptStatement{"select 1 from rdb$database", 14}));
}

TEST(DatabasePathTest, ServerPathsAreToldFromLocalOnes)
{
    for (const char* remote : {"localhost:/var/db/data.fdb", "server:C:\\data\\data.fdb",
                               "10.0.0.5/3051:/db.fdb", "inet://host/db.fdb"})
        EXPECT_TRUE(db::Database::isRemotePath(remote)) << remote;
    for (const char* local : {"/tmp/data.fdb", "..\\data\\data.fdb", "C:\\data\\data.fdb", "data.fdb",
                              "./odd:name.fdb", "/srv/odd:name.fdb"})
        EXPECT_FALSE(db::Database::isRemotePath(local)) << local;
}

TEST(WireTextTest, MatchesTheWin1251Codec)
{
    QByteArray all;
    // Every byte value 0 to 255 goes through both decoders, so they must agree on the whole table.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(db::detail::fromWire(all), codec::fromCp1251(all));
    // The texts include characters that cp1251 cannot hold, so the two encoders must agree on
    // those as well.
    for (const QString& text : {QString(), QString("plain ascii 123"), QString("Тальская «область» №5 Ёё"),
                                QString("漢字 and € and ґ")})
        EXPECT_EQ(db::detail::toWire(text), codec::toCp1251(text)) << text.toStdString();
}

TEST(DecimalTest, ParsesFormatsAndRounds)
{
    struct Case
    {
        const char* text;
        qint64 units;
        int scale;
        const char* formatted;
    };
    // A comma is accepted as the separator. The scale is the count of digits after it, and
    // trailing zeros are kept: "-12.50" gives units -1250 at scale 2.
    const Case cases[] = {
        {"12.34", 1234, 2, "12.34"}, {"-0,5", -5, 1, "-0.5"},        {"7", 7, 0, "7"},
        {"0.05", 5, 2, "0.05"},      {"-12.50", -1250, 2, "-12.50"},
    };
    for (const Case& c : cases) {
        const auto d = db::Decimal::parse(c.text);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->units(), c.units) << c.text;
        EXPECT_EQ(d->scale(), c.scale) << c.text;
        EXPECT_EQ(d->toString(), c.formatted) << c.text;
    }
    // Refused inputs: empty text, a lone sign, two separators, letters, and an exponent.
    for (const char* bad : {"", "-", "1.2.3", "12a", "1e5"})
        EXPECT_FALSE(db::Decimal::parse(bad).has_value()) << bad;

    EXPECT_EQ(db::Decimal(125, 2).rescaled(1).units(), 13);   // 1.25 -> 1.3
    EXPECT_EQ(db::Decimal(-125, 2).rescaled(1).units(), -13); // half away from zero
    EXPECT_EQ(db::Decimal(124, 2).rescaled(1).units(), 12);
    // Equality ignores scale: 1.5 equals 1.50.
    EXPECT_EQ(db::Decimal(15, 1), db::Decimal(150, 2));
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounded to two places it gives 30 units, shown
    // as 0.30.
    EXPECT_EQ(db::Decimal::fromDouble(0.1 + 0.2, 2).toString(), "0.30");
    EXPECT_DOUBLE_EQ(db::Decimal(1, 1).toDouble(), 0.1);
}

// The arithmetic route of toDouble gives bit for bit the double that reading the decimal's text gives,
// on both sides of the 2^53 bound and of the largest exact power of ten.
TEST(DecimalTest, ToDoubleIsTheNearestDoubleOfTheText)
{
    // A fixed seed makes a failing value come back on every run.
    std::mt19937_64 random(28);
    // 2^53 is where doubles stop holding every integer. Separately, 10^22 is the last power of ten
    // a double holds exactly, so scales 22 and 23 fall on either side of it.
    const qint64 bounds[] = {9, 99999999, (qint64(1) << 53) - 1, qint64(1) << 53,
                             std::numeric_limits<qint64>::max()};
    for (qint64 bound : bounds)
        for (int scale : {0, 1, 2, 4, 9, 18, 22, 23}) {
            std::uniform_int_distribution<qint64> units(-bound, bound);
            for (int i = 0; i < 2000; ++i) {
                const db::Decimal d(units(random), scale);
                const double viaText = d.toString().toDouble();
                // Comparing bits rejects any difference in the last place or in the sign of zero,
                // which EXPECT_DOUBLE_EQ would let through.
                EXPECT_EQ(std::bit_cast<quint64>(d.toDouble()), std::bit_cast<quint64>(viaText))
                    << d.toString().toStdString();
            }
        }
    // Zero at scale 4 must come out as +0.0; only the bit comparison tells it from -0.0.
    EXPECT_EQ(std::bit_cast<quint64>(db::Decimal(0, 4).toDouble()), std::bit_cast<quint64>(0.0));
}

} // namespace

// A quote left open would take the rest of the script into one statement, and the server's message
// about it names no line of the script: the splitter refuses the script, naming where the quote opens.
TEST(ScriptSplitTest, AnUnterminatedQuoteIsRefusedWithTheLineItOpensOn)
{
    const struct
    {
        const char* script;
        int line;
    } cases[] = {
        {"create table a (x integer);\ninsert into a values (1);\ninsert into b values ('abc);\n"
         "insert into a values (2);\n",
         3},
        {"select 1 from rdb$database;\n\n\nselect \"x from a;\n", 4},
        {"insert into a values ('it''s');\n'", 2},
    };
    for (const auto& c : cases) {
        try {
            db::ScriptRunner::split(QString::fromUtf8(c.script));
            // ADD_FAILURE instead of FAIL keeps the remaining cases running.
            ADD_FAILURE() << c.script;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.line(), c.line) << c.script;
            EXPECT_TRUE(e.message().contains(QStringLiteral("не закрыта"))) << e.message().toStdString();
            // The line must appear in the message text too, not only in e.line().
            EXPECT_TRUE(e.message().contains(QStringLiteral("строке %1").arg(c.line)))
                << e.message().toStdString();
        }
    }
    // Closed quotes, doubled quotes and quotes in comments are not open quotes.
    EXPECT_EQ(
        db::ScriptRunner::split("insert into a values ('it''s', \"q\"\"\");\n-- don't\n/* it's */").size(),
        1);
}
