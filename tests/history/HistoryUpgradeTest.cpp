// The upgrade script of the journal: its objects word for word those of a new database, and applied
// as an annual update (twice) to a database made without the journal, changes are journalled.
#include "database/ReportDatabaseFixture.h"
#include "history/FigureHistory.h"

#include "admin/UpdateFileApplier.h"
#include "db/ChangeContext.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The upgrade script under test; kSchema is the script a new report database is built from, and it
// is the reference the upgrade's objects are compared with.
const QString kUpgrade = QStringLiteral(GRANEL_SOURCE_DIR "/database/upgrade/data_history.sql");
const QString kSchema = QStringLiteral(GRANEL_SOURCE_DIR "/database/report/90_data_history.sql");

// Returns the whole file decoded as UTF-8, or an empty string when the file cannot be opened, so a
// missing upgrade script fails the isEmpty assertion below instead of throwing.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// From "start" to the end of the statement (the next "^" or the "create index" line's end).
QString piece(const QString& text, const QString& start, const QString& end)
{
    const qsizetype from = text.indexOf(start);
    // The end marker is searched from the start's position, so "\n)" or "end^" closes the
    // statement that begins at start and not an earlier one.
    const qsizetype to = text.indexOf(end, from);
    // Either marker missing gives an empty string, and the cut stops just before the end marker,
    // so for "end^" the piece ends at the character before "end^".
    return from < 0 || to < 0 ? QString() : text.mid(from, to - from);
}

TEST(HistoryUpgrade, MatchesTheSchemaAndJournalsAnExistingDatabase)
{
    const QString upgrade = read(kUpgrade);
    const QString schema = read(kSchema);
    ASSERT_FALSE(upgrade.isEmpty());
    // Each of the five objects is checked twice: the upgrade must contain it, and its text must
    // equal the schema's text character for character; two empty pieces would compare equal, which
    // is why the non-empty check comes first.
    for (const auto& [start, end] :
         QList<std::pair<QString, QString>>{{"create table data_history (", "\n)"},
                                            {"create index idx_data_history_row", ")"},
                                            {"create or alter procedure note_data_change", "end^"},
                                            {"create or alter trigger data_obl_history", "end^"},
                                            {"create or alter trigger data_kvartal_history", "end^"}}) {
        EXPECT_FALSE(piece(upgrade, start, end).isEmpty()) << start.toStdString();
        EXPECT_EQ(piece(upgrade, start, end), piece(schema, start, end)) << start.toStdString();
    }

    dbtest::ReportDatabaseFixture fx;
    // Drops the journal's objects so that nothing dropped is still in use: the triggers first,
    // then the procedure, then the table, leaving a database as if it had been made without the
    // journal.
    db::ScriptRunner(fx.database())
        .run("drop trigger data_obl_history;\n"
             "drop trigger data_kvartal_history;\n"
             "drop procedure note_data_change;\n"
             "drop table data_history;\n");
    // The second pass applies the same update again to a database that already has the journal,
    // and it must still report Applied.
    for (int pass = 0; pass < 2; ++pass) {
        db::Transaction main(fx.database());
        ui::ScriptedPrompter prompter;
        ui::NullProgress progress;
        admin::UpdateFileApplier applier(fx.database(), main, prompter, progress, {}, {});
        const admin::UpdateFileResult result = applier.applyScript(kUpgrade);
        ASSERT_EQ(result.outcome, admin::UpdateFileResult::Outcome::Applied) << result.error.toStdString();
        // The applier may already have finished the main transaction, so commit is called only
        // while it is still active.
        if (main.isActive())
            main.commit();
    }

    // The login set here and the job set on the transaction below are what the journalled change
    // must carry, as the last expectations check.
    fx.database().setProgramLogin("PETROV");
    {
        db::Transaction tr(fx.database());
        tr.setJob(db::job::load);
        // Only data_4 is given a value, so exactly one change is expected, in column 4 with the
        // new value 12.
        db::Statement(
            tr, "insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_4) values (2020, 1001, 5, 1, 12)")
            .execute();
        tr.commit();
    }
    history::HistoryFilter f;
    f.year = 2020;
    f.idLpu = 1001;
    f.idTabl = 5;
    // The filter matches the inserted row's year, institution and table, so only changes made by
    // this test are read back.
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    const QList<history::FigureChange> changes = history::readChanges(tr, f);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].column, 4);
    EXPECT_EQ(changes[0].login, "PETROV");
    EXPECT_EQ(changes[0].job, db::job::load);
    EXPECT_EQ(changes[0].newValue->toDouble(), 12.0);
}

} // namespace
