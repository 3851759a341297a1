// Ending the programs with SIGTERM at any moment: granel itself at its sign-in dialog, and the
// termination probe (granel's data module and orderly end) with a dialog open, with a table open
// and during a load; granelctl jobs run on the same database meanwhile. Every process must end
// within 10 seconds, the table locks must be released, and the jobs must not wait behind it.
// Each moment is tried several times at different delays to catch a race.
#include "database/ReportDatabaseFixture.h"

#include "common/TextCodec.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using dbtest::ReportDatabaseFixture;

constexpr int kEndWithinMs = 10000;

struct Figure
{
    int year = 0;
    int lpu = 0;
    int table = 0;
};

Figure someStoredFigure(db::Database& database)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, "select first 1 yeary, id_lpu, id_tabl from data_obl where id_lpu > 1000 "
                         "order by yeary desc, id_lpu, id_tabl");
    st.execute();
    EXPECT_TRUE(st.next());
    return {st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()};
}

int locksOf(db::Database& database, const QString& holder)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, "select count(*) from registr where trim(name) = :n");
    st.set("n", holder);
    return st.scalar().toInt();
}

// A program folder as granel's: its otchet.ini names the database (Windows-1251 on disk).
void writeProgramFolder(const QString& folder, const QString& database)
{
    QDir().mkpath(folder);
    QFile ini(QDir(folder).filePath("otchet.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(codec::toCp1251(QStringLiteral("[База]\r\nBasePath=%1\r\nUser=SYSDBA\r\nPassword=\r\n"
                                             "LpuFlag=1\r\n[Settings]\r\nTemplatePath=\\Template\r\n")
                                  .arg(database)));
}

// Waits until the process says "ready" (the probe) or holds the database file open (granel).
bool waitUntilReady(QProcess& process, const QString& databaseFile, bool saysReady)
{
    if (!process.waitForStarted())
        return false;
    QElapsedTimer timer;
    timer.start();
    const QString canonical = QFileInfo(databaseFile).canonicalFilePath();
    while (timer.elapsed() < 60000 && process.state() == QProcess::Running) {
        if (saysReady) {
            if (process.waitForReadyRead(100) && process.readAllStandardOutput().contains("ready"))
                return true;
            continue;
        }
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process.processId()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == canonical)
                return true;
        QThread::msleep(50);
    }
    return false;
}

// Sends SIGTERM after `delayMs` and returns how long the process took to end after it.
qint64 terminate(QProcess& process, int delayMs)
{
    QThread::msleep(delayMs);
    ::kill(pid_t(process.processId()), SIGTERM);
    QElapsedTimer timer;
    timer.start();
    if (!process.waitForFinished(kEndWithinMs + 5000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return timer.elapsed();
}

// A granelctl job on the same database while the program runs: it must finish, not wait.
void startJob(QProcess& job, const QString& database, const Figure& f)
{
    job.start(QStringLiteral(GRANELCTL_PATH), {"recalc", "--database", database, "--year",
                                               QString::number(f.year), "--consolidation", "21", "--all"});
}

void expectJobFinished(QProcess& job)
{
    ASSERT_TRUE(job.waitForFinished(kEndWithinMs + 20000)) << "a granelctl job waited behind the program";
    EXPECT_EQ(job.exitCode(), 0) << job.readAllStandardError().toStdString();
}

class TerminationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fx.emplace(ReportDatabaseFixture::Content::Demo);
        m_figure = someStoredFigure(m_fx->database());
        m_fx->detach();
        writeProgramFolder(m_fx->folder() + "/probe", m_fx->path());
    }

    QString database() const { return m_fx->path(); }

    std::optional<ReportDatabaseFixture> m_fx;
    Figure m_figure;
};

TEST_F(TerminationTest, ProbeEndsInOrderAtEveryMomentAndReleasesItsLocks)
{
    // An archive of the institution's figures for the load.
    const QString archives = m_fx->folder() + "/archives";
    QDir().mkpath(archives);
    QProcess unload;
    unload.start(QStringLiteral(GRANELCTL_PATH),
                 {"unload", "--database", database(), "--lpu", QString::number(m_figure.lpu), "--year",
                  QString::number(m_figure.year), "--all-forms", "--to", archives});
    ASSERT_TRUE(unload.waitForFinished(60000));
    ASSERT_EQ(unload.exitCode(), 0) << unload.readAllStandardError().toStdString();

    const QString holder = QStringLiteral("Проба Завершения");
    for (const char* mode : {"dialog", "table", "load"}) {
        for (const int delayMs : {0, 40, 250}) {
            SCOPED_TRACE(std::string(mode) + " after " + std::to_string(delayMs) + " ms");
            QProcess probe;
            probe.start(QStringLiteral(TERMINATION_PROBE_PATH),
                        {mode, m_fx->folder() + "/probe", QString::number(m_figure.year),
                         QString::number(m_figure.lpu), QString::number(m_figure.table), archives,
                         QString::number(m_figure.lpu)});
            ASSERT_TRUE(waitUntilReady(probe, database(), true))
                << probe.readAllStandardError().toStdString();
            QProcess job;
            startJob(job, database(), m_figure);
            const qint64 took = terminate(probe, delayMs);
            ASSERT_GE(took, 0) << "the probe did not end within " << kEndWithinMs + 5000 << " ms";
            EXPECT_LE(took, kEndWithinMs);
            EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << "ended by the signal, not in order";
            EXPECT_EQ(probe.exitCode(), 128 + SIGTERM);
            expectJobFinished(job);
            EXPECT_EQ(locksOf(m_fx->database(), holder), 0) << "the table lock was left behind";
            m_fx->detach();
        }
    }
}

TEST_F(TerminationTest, GranelEndsAtItsSignInDialog)
{
    // granel reads otchet.ini beside its executable: a copy of it in a folder of the test's, its
    // engine root named by the environment (a link to the engine folder would not do: the engine
    // resolves its files from the root it was given).
    const QString folder = m_fx->folder() + "/program";
    writeProgramFolder(folder, database());
    const QString program = QDir(folder).filePath("granel");
    ASSERT_TRUE(QFile::copy(QStringLiteral(GRANEL_PATH), program));
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString engine = QFileInfo(QStringLiteral(GRANEL_PATH)).absolutePath() + "/firebird";
    if (QFileInfo::exists(engine + "/firebird.conf"))
        env.insert("FIREBIRD", engine);

    for (const int delayMs : {0, 100, 500}) {
        SCOPED_TRACE("after " + std::to_string(delayMs) + " ms");
        QProcess granel;
        granel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        granel.setProcessEnvironment(env);
        granel.start(program, {});
        ASSERT_TRUE(waitUntilReady(granel, database(), false)) << "granel did not open the database";
        QProcess job;
        startJob(job, database(), m_figure);
        const qint64 took = terminate(granel, delayMs);
        ASSERT_GE(took, 0) << "granel did not end";
        EXPECT_LE(took, kEndWithinMs);
        EXPECT_EQ(granel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(granel.exitCode(), 128 + SIGTERM);
        expectJobFinished(job);
    }
}

} // namespace
