// granelctl history on the demo region: a change made by plain SQL from the engine's own tool, a
// load and form 47 each show in the history with the right user, job and figures; the workbook
// holds the same; purging asks first unless --yes.
#include "CommandRun.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using dbtest::ReportDatabaseFixture;
using granelctltest::CommandRun;
using granelctltest::granelctl;

constexpr int Crb = 220100;

// Like granelctl, but writes answer to the command's standard input and then closes it, so a
// prompt reads that text and then end of input; an empty answer means end of input at once.
CommandRun granelctlAnswering(const QStringList& args, const QByteArray& answer)
{
    QProcess p;
    p.start(QStringLiteral(GRANELCTL_PATH), args);
    p.write(answer);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Lines of the history's text after its caption line, split at tabs.
QList<QStringList> historyLines(const CommandRun& run)
{
    QList<QStringList> lines;
    // Empty parts are skipped, so the newline that ends the text adds no line; index 0, the
    // caption, is left out.
    const QStringList all = run.out.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < all.size(); ++i)
        lines << all[i].split(u'\t');
    return lines;
}

struct HistoryCommand : ::testing::Test
{
    ReportDatabaseFixture fx{ReportDatabaseFixture::Content::Demo};
    testsupport::TempDir dir;
    int year = ReportDatabaseFixture::demoCurrentYear() - 1;
    QStringList db() const { return {"--database", fx.path()}; }
    // The history command for one cell: institution, form, table, row and column in the year under
    // test.
    QStringList cell(int lpu, const QString& form, const QString& table, int row, int col) const
    {
        return QStringList{"history"} + db() + QStringList{"--year",  QString::number(year),
                                                           "--lpu",   QString::number(lpu),
                                                           "--form",  form,
                                                           "--table", table,
                                                           "--row",   QString::number(row),
                                                           "--col",   QString::number(col)};
    }
    // Gives -1 when nothing is stored, so a missing figure fails the ASSERT_GT below.
    double figure(int lpu, int forma, int tabl, int nstr, int k)
    {
        return dbtest::storedFigure(fx.database(), year, lpu, forma, tabl, nstr, k).value_or(-1);
    }
};

TEST_F(HistoryCommand, PlainSqlLoadAndFormFortySevenShowWithUserJobAndFigures)
{
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    const double original = figure(Crb, 30, 1000, 1, 1);
    ASSERT_GT(original, 0);
    const QString y = QString::number(year);
    // The file unloaded before the change is what the load below brings back.
    ASSERT_EQ(
        granelctl(QStringList{"unload"} + db() +
                  QStringList{"--lpu", QString::number(Crb), "--year", y, "--form", "30", "--to", dir.path()})
            .code,
        0);
    fx.detach();

    // Someone corrects the figure with the engine's own tool.
    QProcess tool;
    // isql reads statements from standard input, quietly (-q), as SYSDBA and with the WIN1251
    // connection charset.
    tool.start(isql, {"-user", "SYSDBA", "-ch", "WIN1251", "-q", fx.path()});
    // Adds 5 to data_1 of row 1 in the newest table 1000 of form 30 not dated after the year, and
    // commits before exit.
    tool.write(
        QStringLiteral("update data_obl set data_1 = data_1 + 5 where yeary = %1 and id_lpu = %2 and "
                       "nstr = 1 and id_tabl = (select first 1 id_tabl from tables where forma = 30 and "
                       "tabl = 1000 and yeary <= %1 order by yeary desc);\ncommit;\nexit;\n")
            .arg(year)
            .arg(Crb)
            .toUtf8());
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    // The load brings the institution's file back.
    const CommandRun load = granelctl(
        QStringList{"load"} + db() +
        QStringList{"--lpu", QString::number(Crb), "--year", y, "--form", "30", "--from", dir.path()});
    ASSERT_EQ(load.code, 0) << load.err.toStdString();
    // The load restores the unloaded value, undoing the +5.
    EXPECT_EQ(figure(Crb, 30, 1000, 1, 1), original);
    fx.detach();

    const CommandRun shown = granelctl(cell(Crb, "30", "1000", 1, 1));
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QList<QStringList> lines = historyLines(shown);
    // Exactly two entries: the tool's change and the load's.
    ASSERT_EQ(lines.size(), 2) << shown.out.toStdString();
    const QString was = QString::number(original, 'f', 0);
    const QString corrected = QString::number(original + 5, 'f', 0);
    // Когда, Строка, Графа, Было, Стало, Действие, Пользователь, Рабочее место, Программа
    EXPECT_EQ(lines[0].mid(1, 6), (QStringList{"1", "1", corrected, was, "Загрузка", "SYSDBA"}));
    // The change made by isql shows as "Прочее" under the tool's user, SYSDBA.
    EXPECT_EQ(lines[1].mid(1, 6), (QStringList{"1", "1", was, corrected, "Прочее", "SYSDBA"}));

    // The same as a workbook.
    const QString book = QDir(dir.path()).filePath("history.xlsx");
    // --out writes the same history as an xlsx workbook.
    ASSERT_EQ(granelctl(cell(Crb, "30", "1000", 1, 1) + QStringList{"--out", book}).code, 0);
    QProcess unzip;
    // unzip -p prints the workbook's shared-strings part to standard output; xlsx keeps text cells
    // there.
    unzip.start("unzip", {"-p", book, "xl/sharedStrings.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(strings.contains("Загрузка") && strings.contains("Прочее")) << strings.toStdString();

    // Form 47 is journalled under its own job.
    ASSERT_EQ(granelctl(QStringList{"form47"} + db() + QStringList{"--year", y, "--variant", "47"}).code, 0);
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    // Every history entry of institution 47 for the year must carry the job "form47" and no other.
    db::Statement jobs(tr, "select distinct job from data_history where id_lpu = 47 and yeary = :y");
    jobs.set("y", year);
    jobs.execute();
    QStringList found;
    while (jobs.next())
        found << jobs.value(0).toString();
    EXPECT_EQ(found, QStringList{"form47"});
}

TEST_F(HistoryCommand, PurgeAsksUnlessToldYes)
{
    {
        db::Transaction tr(fx.database());
        // Changes every figure of institution 220100 so that the history has entries to purge;
        // committed before counting.
        db::Statement(tr, "update data_obl set data_1 = coalesce(data_1, 0) + 1 where id_lpu = 220100")
            .execute();
        tr.commit();
    }
    auto count = [&] {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        return db::Statement(tr, "select count(*) from data_history").scalar().toInt();
    };
    const int written = count();
    ASSERT_GT(written, 0);
    fx.detach();
    // Tomorrow's date in ISO form, so a purge before it covers every entry written today.
    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    const QStringList purge = QStringList{"history"} + db() + QStringList{"--purge-before", tomorrow};

    // "нет" refuses: exit 2, the prompt names how many entries would go, and nothing is deleted.
    const CommandRun refused = granelctlAnswering(purge, "нет\n");
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.err.contains(QString::number(written))) << refused.err.toStdString();
    EXPECT_EQ(count(), written);
    // Each granelctl run comes after a detach; count() goes through fx.database() again in
    // between.
    fx.detach();

    // End of input with no answer is a refusal too.
    const CommandRun noAnswer = granelctlAnswering(purge, "");
    EXPECT_EQ(noAnswer.code, 2);
    EXPECT_EQ(count(), written);
    fx.detach();

    // Entries of today stay when purging before today.
    EXPECT_EQ(granelctl(QStringList{"history"} + db() +
                        QStringList{"--purge-before", QDate::currentDate().toString("dd.MM.yyyy"), "--yes"})
                  .code,
              0);
    EXPECT_EQ(count(), written);
    fx.detach();

    // "да" confirms, and every entry, all of them written today, is removed.
    const CommandRun agreed = granelctlAnswering(purge, "да\n");
    EXPECT_EQ(agreed.code, 0) << agreed.err.toStdString();
    EXPECT_EQ(count(), 0);
}

} // namespace
