// Twenty workstations through the Firebird server at once, each a thread with its own attachment:
// they open, type into, save and close the annual tables of two institutions of one district, while
// one more attachment loads an archive of another district's institution again and again. Afterwards
// every figure is what its last writer saved, a table that was open for editing was held by its
// opener alone, the others were told who holds it, nothing is left locked and no attachment is left
// open. The run lasts GRANEL_SERVER_LOAD_SECONDS (10 by default) and prints its operations per
// second and its slowest operation.
#include "annual/AnnualTable.h"
#include "database/ReportDatabaseFixture.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include "common/Platform.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "exchange/Loader.h"
#include "exchange/Unloader.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace {

using annual::AnnualTable;

const QLocale ru(QLocale::Russian, QLocale::Russia);
constexpr int kWorkstations = 20;
const QString kReadOnlyTail = QStringLiteral("\nДоступно только для чтения, изменения не будут сохранены!");

using testsupport::serverLogin;

struct Target
{
    int idLpu;
    QString form;
    QString table;
};

// The tables typed into: two institutions of one district, three tables each.
const QList<Target> kTargets = {{220100, "ф.30", "1000"}, {220200, "ф.30", "1000"}, {220100, "12", "1000"},
                                {220200, "12", "1000"},   {220100, "30", "3100"},   {220200, "30", "3100"}};

struct Workstation
{
    Workstation(db::Database& database, const QString& fio)
        : shared(database), table(database, shared, session, prompter, progress, platform, book)
    {
        session.fio = fio;
        session.accessGroup = 2;
        table.setLocale(ru);
    }
    db::Transaction shared;
    shell::Session session;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    AnnualTable table;
};

// What the threads share: the last figure saved into each cell, counts, the slowest operation and
// what went wrong.
struct SharedRun
{
    QString remote;
    int year = 0;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::map<std::tuple<int, int, int>, double> lastSaved; // (target, id_tabl, nstr) -> data_1
    std::map<int, int> idTabl;                             // target -> table key
    int saves = 0, readOnlyOpens = 0, loads = 0;
    qint64 slowestMs = 0;
    QString slowest;
    QStringList failures;

    void fail(const QString& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        failures << what;
    }
    void timed(const QString& what, qint64 ms)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = what;
        }
    }
};

QString holderOf(db::Database& database, int year, int idLpu, int idTabl)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, "select name from registr where yeary = :y and id_lpu = :l and id_tabl = :t");
    st.set("y", year);
    st.set("l", idLpu);
    st.set("t", idTabl);
    return st.scalar().toString().trimmed();
}

// One workstation: the tables in turn, typing a figure of its own into one row of each it gets to edit.
void workstation(SharedRun& run, int n)
{
    const QString fio = QStringLiteral("Станция %1").arg(n + 1, 2, 10, QLatin1Char('0'));
    try {
        db::Database database;
        database.attach(run.remote, serverLogin());
        Workstation ws(database, fio);
        for (int i = 0; !run.stop; ++i) {
            const int t = (n + i) % int(kTargets.size());
            const Target& target = kTargets[t];
            const QString what =
                QStringLiteral("%1: %2 т.%3 of %4").arg(fio, target.form, target.table).arg(target.idLpu);
            ws.prompter.clear();
            QElapsedTimer clock;
            clock.start();
            if (!ws.table.openTable(
                    {run.year, target.form, target.table, target.idLpu, run.year - 3, false})) {
                run.fail(what + QStringLiteral(" did not open: ") + ws.prompter.messages().join(u'|'));
                continue;
            }
            run.timed(QStringLiteral("open ") + what, clock.restart());
            const int idTabl = ws.table.idTabl();
            if (ws.session.tableMode == shell::TableMode::Editable) {
                const QString holder = holderOf(database, run.year, target.idLpu, idTabl);
                if (holder != fio)
                    run.fail(what + QStringLiteral(" edits a table held by \"%1\"").arg(holder));
                sheet::Sheet& s = ws.book.currentSheet();
                const int rows = ws.table.lastDataRow() - ws.table.firstDataRow() + 1;
                const int row = ws.table.firstDataRow() + (n + i) % std::max(rows, 1);
                const int nstr = s.text(row, 3).trimmed().toInt();
                const double figure = (n + 1) * 100000 + i;
                s.setNumber(row, AnnualTable::currColumn(1), figure);
                ws.table.keyPressed();
                clock.restart();
                if (!ws.table.saveClicked()) {
                    run.fail(what + QStringLiteral(" was not saved: ") + ws.prompter.messages().join(u'|'));
                } else {
                    // Recorded while the lock is still held, so the last record is the last save.
                    std::lock_guard<std::mutex> lock(run.mutex);
                    run.lastSaved[{t, idTabl, nstr}] = figure;
                    run.idTabl[t] = idTabl;
                    ++run.saves;
                }
                run.timed(QStringLiteral("save ") + what, clock.restart());
            } else if (ws.session.tableMode == shell::TableMode::EditedByOther) {
                const QStringList messages = ws.prompter.messages();
                const QString prefix = QStringLiteral("Таблица редактируется другим пользователем: Станция ");
                if (messages.size() != 1 || !messages[0].startsWith(prefix) ||
                    !messages[0].endsWith(kReadOnlyTail) || messages[0].contains(fio))
                    run.fail(what + QStringLiteral(" read-only without a clear message: ") +
                             messages.join(u'|'));
                std::lock_guard<std::mutex> lock(run.mutex);
                ++run.readOnlyOpens;
            } else {
                run.fail(what + QStringLiteral(" opened in mode %1").arg(int(ws.session.tableMode)));
            }
            if (!ws.table.closeTable())
                run.fail(what + QStringLiteral(" did not close"));
        }
    } catch (const db::Error& e) {
        run.fail(fio + QStringLiteral(": ") + e.message());
    } catch (const std::exception& e) {
        run.fail(fio + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

// Loads the regional hospital's archive over and over through an attachment of its own.
void loader(SharedRun& run, const exchange::ExchangeRequest& request)
{
    try {
        db::Database database;
        database.attach(run.remote, serverLogin());
        while (!run.stop) {
            ui::ScriptedPrompter prompter;
            ui::NullProgress progress;
            QElapsedTimer clock;
            clock.start();
            db::Transaction tr(database);
            const exchange::LoadResult result = exchange::Loader(tr, prompter, progress).run(request);
            run.timed(QStringLiteral("load of 150100"), clock.elapsed());
            if (!result.done || !result.figuresCommitted || result.loaded == 0 || result.failedCalls > 0)
                run.fail(QStringLiteral("load: ") + prompter.messages().join(u'|'));
            std::lock_guard<std::mutex> lock(run.mutex);
            ++run.loads;
        }
    } catch (const db::Error& e) {
        run.fail(QStringLiteral("load: ") + e.message());
    } catch (const std::exception& e) {
        run.fail(QStringLiteral("load: ") + QString::fromUtf8(e.what()));
    }
}

QStringList figuresOf(db::Database& database, int idLpu)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr,
                     "select yeary, id_tabl, nstr, data_1, data_2, data_3 from data_obl where id_lpu = :l "
                     "order by yeary, id_tabl, nstr");
    st.set("l", idLpu);
    st.execute();
    QStringList rows;
    while (st.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                         st.value(3).toString(), st.value(4).toString(), st.value(5).toString());
    return rows;
}

TEST(WorkstationsServerTest, TwentyWorkstationsAndALoadLoseNoFigure)
{
    QLocale::setDefault(ru);
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    fx.detach();
    // The server runs as its own user: it must be able to write the folder and the file.
    QFile::setPermissions(fx.folder(), QFile::Permissions(0x7777));
    QFile::setPermissions(fx.path(), QFile::Permissions(0x6666));
    SharedRun run;
    run.remote = QStringLiteral("localhost:") + fx.path();
    run.year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    db::Database admin;
    try {
        admin.attach(run.remote, serverLogin());
    } catch (const db::Error& e) {
        FAIL() << "No Firebird server on localhost (run scripts/firebird-test-server start): "
               << e.message().toStdString();
    }

    // The archive loaded meanwhile: what the regional hospital (another district) has for the year.
    testsupport::TempDir work;
    exchange::ExchangeRequest request;
    request.year = run.year;
    request.institutionKey = 150100;
    request.allForms = true;
    request.workFolder = work.path();
    request.folder = work.filePath("archive");
    request.login = QStringLiteral("OPERATOR");
    ASSERT_TRUE(QDir().mkpath(request.folder));
    {
        ui::ScriptedPrompter prompter;
        ui::NullProgress progress;
        ASSERT_TRUE(exchange::Unloader(admin, prompter, progress).run(request).done)
            << prompter.messages().join(u'\n').toStdString();
    }
    // Tables the demo has not created for an institution are created first, as a person answering
    // "Создать таблицу ?" would.
    {
        Workstation ws(admin, QStringLiteral("Подготовка"));
        for (const Target& target : kTargets) {
            ws.prompter.clear();
            ws.prompter.answer(ui::Answer::Ok);
            ASSERT_TRUE(
                ws.table.openTable({run.year, target.form, target.table, target.idLpu, run.year - 3, false}))
                << target.idLpu << " " << target.form.toStdString() << " " << target.table.toStdString();
            ASSERT_EQ(ws.session.tableMode, shell::TableMode::Editable);
            ASSERT_TRUE(ws.table.saveClicked());
            ASSERT_TRUE(ws.table.closeTable());
        }
    }
    const QStringList hospitalBefore = figuresOf(admin, 150100);
    ASSERT_FALSE(hospitalBefore.isEmpty());

    const int seconds = qEnvironmentVariableIntValue("GRANEL_SERVER_LOAD_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("GRANEL_SERVER_LOAD_SECONDS")
                            : 10;
    QElapsedTimer elapsed;
    elapsed.start();
    std::vector<std::thread> threads;
    for (int n = 0; n < kWorkstations; ++n)
        threads.emplace_back(workstation, std::ref(run), n);
    threads.emplace_back(loader, std::ref(run), std::cref(request));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    run.stop = true;
    for (std::thread& t : threads)
        t.join();
    const double took = elapsed.elapsed() / 1000.0;

    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.mid(0, 10).join(u'\n').toStdString();
    EXPECT_GT(run.saves, 0);
    EXPECT_GT(run.readOnlyOpens, 0) << "no workstation ever found a table held by another";
    EXPECT_GT(run.loads, 0);
    const int operations = run.saves + run.readOnlyOpens + run.loads;
    std::cout << "server load: " << kWorkstations << " workstations and a load for " << took
              << " s: " << run.saves << " saves, " << run.readOnlyOpens << " read-only opens, " << run.loads
              << " loads, " << operations / took << " operations/s; slowest: " << run.slowest.toStdString()
              << " (" << run.slowestMs << " ms)" << std::endl;

    // Every figure is what its last writer saved.
    int lost = 0;
    {
        db::Transaction tr(admin, db::Transaction::readParameters());
        db::Statement st(tr,
                         "select data_1 from data_obl where yeary = :y and id_lpu = :l and id_tabl = :t and "
                         "nstr = :n");
        for (const auto& [cell, figure] : run.lastSaved) {
            const auto& [t, idTabl, nstr] = cell;
            st.set("y", run.year);
            st.set("l", kTargets[t].idLpu);
            st.set("t", idTabl);
            st.set("n", nstr);
            if (st.scalar().toDouble() != figure)
                ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << run.lastSaved.size() << " cells";
    EXPECT_EQ(figuresOf(admin, 150100), hospitalBefore) << "the load stores what was unloaded";
    // Nothing is left locked, and every other attachment is gone.
    db::Transaction tr(admin, db::Transaction::readParameters());
    EXPECT_EQ(db::Statement(tr, "select count(*) from registr").scalar().toInt(), 0);
    EXPECT_EQ(db::Statement(tr, "select count(*) from mon$attachments where mon$attachment_id <> "
                                "current_connection and mon$system_flag = 0")
                  .scalar()
                  .toInt(),
              0);
}

} // namespace
