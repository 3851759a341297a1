// Table locks: the open-table modes `reg` answers, release by name, the quarterly lock, and two
// workstations (two attachments) asking for the same table at the same moment.
#include "database/ReportDatabaseFixture.h"

#include "db/Procedure.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

namespace {

using dbtest::ReportDatabaseFixture;

// flag is reg's answer and holder is the user_name it reports, trimmed.
struct RegResult
{
    int flag;
    QString holder;
};

// Asks the server procedure reg for a lock on a table, always for year 2024 and institution
// 150100. The name is the asker. user_name is trimmed so that comparisons do not depend on
// trailing blanks.
RegResult reg(db::Transaction& tr, int table, const QString& name)
{
    db::Procedure p(tr, "reg");
    p.set("yeary", 2024);
    p.set("id_lpu", 150100);
    p.set("id_tabl", table);
    p.set("name", name);
    p.execute();
    return {p.value("flag").toInt(), p.value("user_name").toString().trimmed()};
}

// Calls a release procedure (del_registr or del_registr_kvartal) with only a user name. The tests
// show it frees that user's lock.
void release(db::Transaction& tr, const QString& procedure, const QString& name)
{
    db::Procedure p(tr, procedure);
    p.set("name", name);
    p.execute();
}

// The four answers of reg: 0 for a new lock, 2 when the same name already holds it, 1 with the
// holder's name when another name holds it, and 3 with the closer's name when the table is closed
// for changes.
TEST(LockTest, RegAnswersTheOpenTableModes)
{
    ReportDatabaseFixture fx;
    db::Transaction tr(fx.database());
    EXPECT_EQ(reg(tr, 10, "Иванова").flag, 0);
    // Asking again under the same name does not count as a conflict.
    EXPECT_EQ(reg(tr, 10, "Иванова").flag, 2);
    const RegResult other = reg(tr, 10, "Петров");
    EXPECT_EQ(other.flag, 1);
    EXPECT_EQ(other.holder, "Иванова");

    // The lock is visible to another workstation at once, before the caller commits.
    {
        auto second = fx.attachAgain();
        db::Transaction tr2(*second, db::Transaction::readParameters());
        EXPECT_EQ(db::Statement(tr2, "select count(*) from registr where type_block = 0").scalar().toInt(),
                  1);
    }

    release(tr, "del_registr", "Иванова");
    // After the release the other user gets a fresh lock.
    EXPECT_EQ(reg(tr, 10, "Петров").flag, 0);

    // A table closed for changes answers 3 with the name of who closed it.
    db::Transaction writer(fx.database(), db::Transaction::writeParameters());
    // A row with type_block = 1 closes table 11. It is committed so other transactions can see it.
    db::Statement(writer, "insert into registr (name, yeary, id_lpu, id_tabl, type_block) "
                          "values ('Соколова', 2024, 150100, 11, 1)")
        .execute();
    writer.commit();
    // A transaction started after that commit, so the closing row is visible to it.
    db::Transaction fresh(fx.database());
    const RegResult closed = reg(fresh, 11, "Петров");
    EXPECT_EQ(closed.flag, 3);
    EXPECT_EQ(closed.holder, "Соколова");
}

TEST(LockTest, TwoWorkstationsAskingAtOnceGetOneLock)
{
    ReportDatabaseFixture fx;
    // The fixture's own attachment is dropped; the two workers use two fresh attachments of their
    // own.
    fx.detach();
    auto first = fx.attachAgain();
    auto second = fx.attachAgain();
    constexpr int rounds = 15;
    // A barrier for two: each round both threads leave it together and call reg at the same
    // moment.
    std::barrier sync(2);
    // One answer per worker per round. Each round uses its own table, 100 + round, so earlier
    // locks do not affect it.
    int flags[2][rounds] = {};
    std::atomic<bool> failed{false};
    auto worker = [&](db::Database* database, int who, const QString& name) {
        try {
            for (int round = 0; round < rounds; ++round) {
                sync.arrive_and_wait();
                db::Transaction tr(*database); // the shared transaction: concurrency, nowait
                flags[who][round] = reg(tr, 100 + round, name).flag;
                tr.commit();
            }
        } catch (...) {
            // An exception in a worker is recorded for the ASSERT after the joins.
            failed = true;
            // Dropping out of the barrier lets the other worker's remaining waits complete without
            // this thread.
            for (int round = 0; round < rounds; ++round)
                sync.arrive_and_drop();
        }
    };
    std::thread a(worker, first.get(), 0, QStringLiteral("Иванова"));
    std::thread b(worker, second.get(), 1, QStringLiteral("Петров"));
    a.join();
    b.join();
    ASSERT_FALSE(failed.load());
    for (int round = 0; round < rounds; ++round) {
        // Exactly one worker may get 0. For example, answers 0 and 1 give one zero and a sum of 1.
        // Answers 0 and 0 would mean two locks on one table.
        const int zeros = (flags[0][round] == 0) + (flags[1][round] == 0);
        EXPECT_EQ(zeros, 1) << "round " << round << ": " << flags[0][round] << ", " << flags[1][round];
        EXPECT_EQ(flags[0][round] + flags[1][round], 1) << "the other one is told the table is taken";
    }
    db::Transaction check(*first, db::Transaction::readParameters());
    // One lock row per round remains, 15 in all, since no round's lock is released.
    EXPECT_EQ(db::Statement(check, "select count(*) from registr").scalar().toInt(), rounds);
}

TEST(LockTest, QuarterlyOpenFindsTheTableVersionAndLocksInstitutionsOnly)
{
    ReportDatabaseFixture fx;
    db::Transaction tr(fx.database());
    // Two versions of table '508': key 500 from 2020 and key 600 from 2024.
    db::Statement(tr, "insert into tables_kvartal (id_tabl, yeary, name) values (500, 2020, '508')")
        .execute();
    db::Statement(tr, "insert into tables_kvartal (id_tabl, yeary, name) values (600, 2024, '508')")
        .execute();
    db::Statement(tr, "insert into lpu_kvartal (id_lpu, name_lpu) values (1501, 'Больница')").execute();
    // 1501 is an institution and 21 a consolidation.
    db::Statement(tr, "insert into lpu_kvartal (id_lpu, name_lpu) values (21, 'Свод')").execute();
    auto open = [&](const QString& lpu, int kvartal, const QString& who) {
        db::Procedure p(tr, "open_tabl_kvartal");
        p.set("yeary", 2024);
        p.set("kvartal", kvartal);
        p.set("name_lpu", lpu);
        p.set("name_tabl", "508");
        p.set("nameComputerUser", who);
        p.execute();
        // The six outputs are joined with single blanks. An empty user_name therefore shows as two
        // blanks between flags_edit and last_year_update, as in "600 500 1501 0  2024".
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(p.value("ID_TEdit_kvart").toInt())
            .arg(p.value("prevID_TEdit_kvart").toInt())
            .arg(p.value("idLPU_kvart").toInt())
            .arg(p.value("flags_edit").toInt())
            .arg(p.value("user_name").toString().trimmed())
            .arg(p.value("last_year_update").toInt());
    };
    // The 2024 open finds version 600 as current and 500 as previous, and takes a new lock (0).
    EXPECT_EQ(open("Больница", 2, "Иванова"), "600 500 1501 0  2024");
    EXPECT_EQ(open("Больница", 2, "Иванова"), "600 500 1501 2 Иванова 2024");
    // A different quarter by another user is refused (1) naming the holder, so the lock covers the
    // institution and table whatever the quarter.
    EXPECT_EQ(open("Больница", 3, "Петров"), "600 500 1501 1 Иванова 2024");
    EXPECT_EQ(open("Свод", 2, "Петров"), "600 500 21 0  2024"); // consolidations are not locked
    release(tr, "del_registr_kvartal", "Иванова");
    // After the release the other user gets the lock.
    EXPECT_EQ(open("Больница", 2, "Петров"), "600 500 1501 0  2024");
}

// A program killed with a table open leaves its lock rows behind; once its connection is gone the
// next opening takes the lock over and names the former holder, while a live holder keeps it.
TEST(LockTest, LockOfAConnectionThatIsGoneIsTakenOverNamingItsHolder)
{
    ReportDatabaseFixture fx;
    {
        // The setup is committed so that the attachments opened below see the quarterly rows.
        db::Transaction setup(fx.database(), db::Transaction::writeParameters());
        db::Statement(setup, "insert into tables_kvartal (id_tabl, yeary, name) values (600, 2024, '508')")
            .execute();
        db::Statement(setup, "insert into lpu_kvartal (id_lpu, name_lpu) values (1501, 'Больница')")
            .execute();
        setup.commit();
    }
    auto openQuarterly = [](db::Transaction& tr, const QString& who) {
        db::Procedure p(tr, "open_tabl_kvartal");
        p.set("yeary", 2024);
        p.set("kvartal", 2);
        p.set("name_lpu", "Больница");
        p.set("name_tabl", "508");
        p.set("nameComputerUser", who);
        p.execute();
        return RegResult{p.value("flags_edit").toInt(), p.value("user_name").toString().trimmed()};
    };

    // Two more attachments: one will vanish while holding locks, the other stays attached.
    auto killed = fx.attachAgain();
    auto alive = fx.attachAgain();
    {
        db::Transaction trKilled(*killed);
        // The attachment to be killed takes the annual lock on table 10 and the quarterly lock.
        EXPECT_EQ(reg(trKilled, 10, "Иванова").flag, 0);
        EXPECT_EQ(openQuarterly(trKilled, "Иванова").flag, 0);
        db::Transaction trAlive(*alive);
        EXPECT_EQ(reg(trAlive, 11, "Соколова").flag, 0);
        // Both commit so the lock rows outlive their transactions.
        trKilled.commit();
        trAlive.commit();
    }
    // The attachment ends while its lock rows are still in place.
    killed->disconnect(); // gone without del_registr

    db::Transaction tr(fx.database());
    // The new request gets 0 yet still names the former holder, so the caller can tell it was a
    // takeover.
    const RegResult annual = reg(tr, 10, "Петров");
    EXPECT_EQ(annual.flag, 0);
    EXPECT_EQ(annual.holder, "Иванова");
    const RegResult quarterly = openQuarterly(tr, "Петров");
    EXPECT_EQ(quarterly.flag, 0);
    EXPECT_EQ(quarterly.holder, "Иванова");
    // Table 11's holder is still attached, so its lock is refused to others.
    const RegResult held = reg(tr, 11, "Петров");
    EXPECT_EQ(held.flag, 1) << "a holder still attached keeps the lock";
    EXPECT_EQ(held.holder, "Соколова");
    // The lock taken over is an ordinary lock of the new holder.
    EXPECT_EQ(reg(tr, 10, "Петров").flag, 2);
    EXPECT_EQ(reg(tr, 10, "Иванова").flag, 1);

    // A table closed for changes stays closed whoever closed it.
    {
        db::Transaction writer(fx.database(), db::Transaction::writeParameters());
        // Closing table 10 for changes is committed before a further attachment asks for it.
        db::Statement(writer, "update registr set type_block = 1 where id_tabl = 10").execute();
        writer.commit();
    }
    auto third = fx.attachAgain();
    {
        db::Transaction tr3(*third);
        // Closed tables answer 3 regardless of lock ownership.
        EXPECT_EQ(reg(tr3, 10, "Смирнов").flag, 3);
    }
}

// The upgrade script of the lock owner for databases made before it: the procedures and triggers
// word for word those of a new database, and applied to a database without registr_owner (and
// again to one that has it) it makes a killed program's lock be taken over.
TEST(LockTest, UpgradeScriptBringsTheTakeOverToAnExistingDatabase)
{
    // Reads a source file as UTF-8, or gives an empty string when it cannot be opened.
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString upgrade = read(QStringLiteral(GRANEL_SOURCE_DIR "/database/upgrade/table_lock_owner.sql"));
    const QString current = read(QStringLiteral(GRANEL_SOURCE_DIR "/database/report/40_data_procedures.sql"));
    // Without the upgrade text everything below would test nothing.
    ASSERT_FALSE(upgrade.isEmpty());
    for (const char* name : {"procedure reg (", "procedure open_tabl_kvartal (", "trigger registr_owner_release",
                             "trigger registr_kvartal_owner_release"}) {
        auto body = [&](const QString& text) {
            // A body runs from "create or alter <name>" up to, but not including, the next "end^".
            // It is empty when either mark is missing.
            const qsizetype start = text.indexOf(QStringLiteral("create or alter ") + QLatin1String(name));
            const qsizetype end = text.indexOf(QStringLiteral("end^"), start);
            return start < 0 || end < 0 ? QString() : text.mid(start, end - start);
        };
        // This rules out both texts lacking the body, which would make the equality below pass on
        // two empty strings.
        EXPECT_FALSE(body(upgrade).isEmpty()) << name;
        EXPECT_EQ(body(upgrade), body(current)) << name;
    }

    ReportDatabaseFixture fx;
    // A database of before: no registr_owner, procedures that know nothing of it.
    db::ScriptRunner(fx.database())
        .run("drop trigger registr_owner_release;\n"
             "drop trigger registr_kvartal_owner_release;\n"
             "set term ^ ;\n"
             "create or alter procedure reg (yeary integer, id_lpu integer, id_tabl integer, name varchar(100))\n"
             "returns (flag integer, user_name varchar(100)) as begin flag = 0; user_name = ''; end^\n"
             "create or alter procedure open_tabl_kvartal (yeary integer, kvartal integer, name_lpu varchar(254),\n"
             "  name_tabl varchar(254), nameComputerUser varchar(100))\n"
             "returns (ID_TEdit_kvart integer, prevID_TEdit_kvart integer, idLPU_kvart integer,\n"
             "  flags_edit integer, user_name varchar(100), last_year_update integer) as begin end^\n"
             "set term ; ^\n"
             "drop table registr_owner;\n");
    // The upgrade is run twice: first on the database without registr_owner, then on one that
    // already has it.
    for (int pass = 0; pass < 2; ++pass)
        db::ScriptRunner(fx.database(), db::ScriptRunner::Commits::WhenNeeded).run(upgrade);

    auto killed = fx.attachAgain();
    {
        db::Transaction tr(*killed);
        EXPECT_EQ(reg(tr, 10, "Иванова").flag, 0);
        tr.commit();
    }
    // The attachment vanishes while still holding the lock taken after the upgrade.
    killed->disconnect();
    db::Transaction tr(fx.database());
    const RegResult taken = reg(tr, 10, "Петров");
    EXPECT_EQ(taken.flag, 0);
    // With the upgraded procedures the lock is taken over and the former holder is named, as in a
    // new database.
    EXPECT_EQ(taken.holder, "Иванова");
}

} // namespace
