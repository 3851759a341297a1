// A write killed with SIGKILL part-way keeps the database whole. granelctl writes into a copy of the
// demo database and is killed at moments spread over its run, more of them around the moment its
// figures change. Reopened afterwards, each group of figures the command writes in one transaction
// (the whole district of a load, one form of a recalculation, one table of form 47) is either as it
// was before or as a complete run leaves it, read by a query of our own; and the engine's full
// validation finds nothing but what a sweep clears and the unreachable row copies a killed
// transaction may leave (space only: neither a sweep nor a repair reaches them, a restore drops them).
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace {

using dbtest::ReportDatabaseFixture;

const int kYear = ReportDatabaseFixture::demoCurrentYear() - 1;

// The stored figures a command writes, grouped by what it commits at once: group -> rows.
using Figures = std::map<QString, QStringList>;

// What one kind of write changes, how to make it change something, and how to read it back.
struct Write
{
    const char* name;
    // Rows added first to a stored table of this institution, so that the write lasts long enough
    // to be killed in its middle (none when 0).
    int bulkLpu;
    // A command run on the database before the set-up ("{dir}" is the test's folder), if any.
    QStringList prepare;
    // Statements that make the stored figures differ from what the command will write.
    QStringList setUp;
    // The command and its arguments but "--database PATH" ("{dir}" is the test's folder).
    QStringList args;
    // Selects the figures it writes: the group first, then the row's key and values.
    QString figures;
};

QString figureColumns()
{
    QStringList columns{QStringLiteral("d.id_lpu"), QStringLiteral("d.id_tabl"), QStringLiteral("d.nstr")};
    for (int k = 1; k <= 25; ++k)
        columns << QStringLiteral("d.data_%1").arg(k);
    return columns.join(QStringLiteral(", "));
}

Figures readFigures(const QString& path, const QString& sql)
{
    db::Database database;
    database.attach(path);
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, sql);
    st.set(QStringLiteral("y"), kYear);
    st.execute();
    Figures figures;
    while (st.next()) {
        QStringList row;
        for (int i = 1; i < st.fieldCount(); ++i)
            row << (st.value(i).isNull() ? QStringLiteral("null") : st.value(i).toString());
        figures[st.value(0).toString()] << row.join(u'|');
    }
    return figures;
}

void addRows(db::Database& database, int lpu, int rows)
{
    db::Transaction tr(database);
    db::Statement table(tr,
                        QStringLiteral("select min(id_tabl) from data_obl where yeary = :y and id_lpu = :l"));
    table.set(QStringLiteral("y"), kYear);
    table.set(QStringLiteral("l"), lpu);
    const int idTabl = table.scalar().toInt();
    db::Statement insert(tr,
                         QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2) "
                                        "values (:y, :l, :t, :n, :a, :b)"));
    for (int i = 0; i < rows; ++i) {
        insert.set(QStringLiteral("y"), kYear);
        insert.set(QStringLiteral("l"), lpu);
        insert.set(QStringLiteral("t"), idTabl);
        insert.set(QStringLiteral("n"), 10000 + i);
        insert.set(QStringLiteral("a"), i);
        insert.set(QStringLiteral("b"), i % 7);
        insert.execute();
    }
    tr.commit();
}

void execute(db::Database& database, const QStringList& statements)
{
    db::Transaction tr(database);
    for (const QString& sql : statements) {
        db::Statement st(tr, sql);
        st.set(QStringLiteral("y"), kYear);
        st.execute();
    }
    tr.commit();
}

// What a process ended with: its exit code (-1 when it crashed or was killed) and its output.
struct ProcessRun
{
    int exitCode = -1;
    QString output;
    // The summary lines ("Number of record level warnings : 1"), empty for a clean file.
    QStringList findings() const
    {
        QStringList lines;
        for (const QString& line : output.split(u'\n'))
            if (line.trimmed().startsWith(QStringLiteral("Number of")))
                lines << line.simplified();
        return lines;
    }
};

// Runs a program with a lock folder of its own and kills it (SIGKILL) after killAfterMs when that
// is given and it has not ended by then. The engine keeps shared memory with a mutex in the lock
// folder, and a process killed while holding that mutex leaves every later process using the
// folder waiting for ever: each process here gets a fresh folder, so a kill stays inside its own.
ProcessRun runIsolated(const QString& program, const QStringList& args, const QString& lockFolder,
                       int killAfterMs = -1)
{
    EXPECT_TRUE(QDir().mkpath(lockFolder));
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder);
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted())
        return {-1, program + QStringLiteral(" did not start")};
    if (!p.waitForFinished(killAfterMs < 0 ? 300000 : killAfterMs)) {
        p.kill();
        p.waitForFinished(30000);
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

struct InterruptedWrite : ::testing::TestWithParam<Write>
{
    ReportDatabaseFixture fx{ReportDatabaseFixture::Content::Demo};
    testsupport::TempDir dir;
    int copies = 0, lockFolders = 0;

    QString copyOfBase()
    {
        const QString path = dir.filePath(QStringLiteral("copy%1.fdb").arg(++copies));
        EXPECT_TRUE(QFile::copy(fx.path(), path));
        return path;
    }
    QString freshLockFolder() { return dir.filePath(QStringLiteral("locks%1").arg(++lockFolders)); }
    ProcessRun granelctl(const QStringList& args, int killAfterMs = -1)
    {
        return runIsolated(QStringLiteral(GRANELCTL_PATH), args, freshLockFolder(), killAfterMs);
    }
    ProcessRun gfix(const QStringList& args)
    {
        return runIsolated(QStandardPaths::findExecutable(QStringLiteral("gfix")),
                           args + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")},
                           freshLockFolder());
    }
    QStringList commandOn(const QStringList& args, const QString& path) const
    {
        QStringList command = QStringList{args.first(), QStringLiteral("--database"), path} + args.mid(1);
        command.replaceInStrings(QStringLiteral("{dir}"), dir.path());
        return command;
    }
};

TEST_P(InterruptedWrite, FiguresAreAllOrNothingAndTheFileValidates)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("gfix")).isEmpty()) << "gfix is not installed";
    const Write& write = GetParam();
    if (write.bulkLpu != 0)
        addRows(fx.database(), write.bulkLpu, 4000);
    if (!write.prepare.isEmpty()) {
        fx.detach();
        const ProcessRun prepared = granelctl(commandOn(write.prepare, fx.path()));
        ASSERT_EQ(prepared.exitCode, 0) << prepared.output.toStdString();
    }
    execute(fx.database(), write.setUp);
    fx.detach();
    const Figures before = readFigures(fx.path(), write.figures);

    // A complete run: what every group looks like once written, and how long a run takes.
    const QString complete = copyOfBase();
    QElapsedTimer clock;
    clock.start();
    const ProcessRun full = granelctl(commandOn(write.args, complete));
    const int runMs = int(clock.elapsed());
    ASSERT_EQ(full.exitCode, 0) << full.output.toStdString();
    const Figures after = readFigures(complete, write.figures);
    ASSERT_FALSE(after.empty());
    ASSERT_NE(before, after) << "the set-up must leave the command something to change";

    // What the kills left, for the summary line.
    int kills = 0, noneWritten = 0, allWritten = 0, someWritten = 0, foundByValidation = 0,
        leftAfterSweep = 0;
    // Returns how many groups a killed run changed; fails on a group that is half-written.
    const auto killAt = [&](int delayMs) {
        SCOPED_TRACE(
            QStringLiteral("killed after %1 ms of a %2 ms run").arg(delayMs).arg(runMs).toStdString());
        const QString path = copyOfBase();
        granelctl(commandOn(write.args, path), delayMs);
        const Figures killed = readFigures(path, write.figures);
        Figures groups = before;
        groups.insert(after.begin(), after.end());
        groups.insert(killed.begin(), killed.end());
        const auto rowsOf = [](const Figures& figures, const QString& group) {
            const auto it = figures.find(group);
            return it == figures.end() ? QStringList() : it->second;
        };
        int touched = 0, changing = 0;
        for (const auto& entry : groups) {
            changing += rowsOf(before, entry.first) != rowsOf(after, entry.first);
            const QStringList rows = rowsOf(killed, entry.first);
            const bool asBefore = rows == rowsOf(before, entry.first);
            const bool asAfter = rows == rowsOf(after, entry.first);
            EXPECT_TRUE(asBefore || asAfter) << "group " << entry.first.toStdString() << " is half-written";
            touched += !asBefore;
        }

        // No validation error, before or after a sweep. What a sweep may leave are warnings of space
        // the killed engine had taken and never used: unreachable row copies (record level) and
        // pages allocated but never linked in (database and index page level); they cost room, not
        // figures, and a backup and restore gives the room back.
        const ProcessRun first = gfix({QStringLiteral("-v"), QStringLiteral("-full"), path});
        EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
        for (const QString& line : first.findings())
            EXPECT_FALSE(line.contains(QStringLiteral("errors"))) << line.toStdString();
        if (!first.findings().isEmpty()) {
            ++foundByValidation;
            EXPECT_EQ(gfix({QStringLiteral("-sweep"), path}).exitCode, 0);
            const ProcessRun swept = gfix({QStringLiteral("-v"), QStringLiteral("-full"), path});
            leftAfterSweep += !swept.findings().isEmpty();
            for (const QString& line : swept.findings())
                EXPECT_TRUE(line.startsWith(QStringLiteral("Number of record level warnings")) ||
                            line.startsWith(QStringLiteral("Number of database page warnings")) ||
                            line.startsWith(QStringLiteral("Number of index page warnings")))
                    << line.toStdString() << " is left after a sweep";
        }
        ++kills;
        noneWritten += touched == 0;
        allWritten += touched > 0 && touched == changing;
        someWritten += touched > 0 && touched < changing;
        return touched;
    };

    // Moments spread over the run; then, halving the gap each time, between the latest that left
    // everything as before and the earliest that changed something, which closes in on the moment the
    // figures are written and committed.
    int unchanged = 0, changed = -1;
    const auto note = [&](int delayMs) {
        if (killAt(delayMs) == 0)
            unchanged = std::max(unchanged, delayMs);
        else if (changed < 0 || delayMs < changed)
            changed = delayMs;
    };
    for (int k = 1; k <= 6; ++k)
        note(runMs * k / 6);
    for (int delay = runMs * 2; changed < 0 && delay <= runMs * 16; delay *= 2)
        note(delay);
    ASSERT_GE(changed, 0) << "no run changed anything";
    for (int k = 0; k < 8 && changed - unchanged > 1; ++k)
        note((unchanged + changed) / 2);
    std::cout << write.name << ": killed " << kills << " times in a " << runMs << " ms run: " << noneWritten
              << " left every group as before, " << allWritten << " every group written, " << someWritten
              << " some groups written (each whole); validation found something after " << foundByValidation
              << ", of which warnings of unused space were left after a sweep " << leftAfterSweep
              << std::endl;
}

QString figuresOf(const QString& group, const QString& where)
{
    return QStringLiteral("select %1, %2 from data_obl d join tables t on t.id_tabl = d.id_tabl "
                          "where d.yeary = :y and %3 order by 1, d.id_lpu, d.id_tabl, d.nstr")
        .arg(group, figureColumns(), where);
}

const QString kYearText = QString::number(kYear);

INSTANTIATE_TEST_SUITE_P(
    Writes, InterruptedWrite,
    ::testing::Values(
        // A district's archive over figures typed differently since: one transaction for the district.
        Write{
            "district_load",
            210100,
            {QStringLiteral("unload"), QStringLiteral("--lpu"), QStringLiteral("21"),
             QStringLiteral("--year"), kYearText, QStringLiteral("--all-forms"), QStringLiteral("--to"),
             QStringLiteral("{dir}/archive")},
            {QStringLiteral("update data_obl set data_1 = coalesce(data_1, 0) + 1000 "
                            "where yeary = :y and id_lpu = 210100"),
             QStringLiteral("delete from data_obl where yeary = :y and id_lpu = 210200")},
            {QStringLiteral("load"), QStringLiteral("--lpu"), QStringLiteral("21"), QStringLiteral("--year"),
             kYearText, QStringLiteral("--all-forms"), QStringLiteral("--from"),
             QStringLiteral("{dir}/archive")},
            figuresOf(QStringLiteral("'district'"), QStringLiteral("d.id_lpu in (210100, 210200, 210300)"))},
        // The region's sums over stale ones: one transaction per form.
        Write{"regional_recalculation",
              0,
              {},
              {QStringLiteral("update data_obl set data_1 = coalesce(data_1, 0) + 7 "
                              "where yeary = :y and id_lpu = 9")},
              {QStringLiteral("recalc"), QStringLiteral("--year"), kYearText,
               QStringLiteral("--consolidation"), QStringLiteral("9"), QStringLiteral("--all")},
              figuresOf(QStringLiteral("t.forma"), QStringLiteral("d.id_lpu = 9"))},
        // Form 47 over stale figures: one transaction per table.
        Write{"form47",
              0,
              {},
              {QStringLiteral("update data_obl set data_1 = coalesce(data_1, 0) + 3 "
                              "where yeary = :y and id_lpu = 47")},
              {QStringLiteral("form47"), QStringLiteral("--year"), kYearText, QStringLiteral("--variant"),
               QStringLiteral("47")},
              figuresOf(QStringLiteral("d.id_tabl"), QStringLiteral("d.id_lpu = 47"))}),
    [](const ::testing::TestParamInfo<Write>& param) { return std::string(param.param.name); });

} // namespace
