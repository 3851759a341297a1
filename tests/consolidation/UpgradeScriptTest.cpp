// The upgrade scripts of sost_swod for databases made before: the newest is word for word the
// procedure a new database gets; applied as annual updates they make an existing database sum the
// institutions open in the year recalculated.
#include "ConsolidationFixture.h"

#include "admin/UpdateFileApplier.h"
#include "consolidation/SwodRecalculation.h"
#include "db/ScriptRunner.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using consolidationtest::ConsolidationFixture;

const QString kUpgrade =
    QStringLiteral(GRANEL_SOURCE_DIR "/database/upgrade/sost_swod_members_of_the_year.sql");
// The newest upgrade of sost_swod: the procedure a new database gets.
const QString kLatestUpgrade =
    QStringLiteral(GRANEL_SOURCE_DIR "/database/upgrade/sost_swod_driven_by_table.sql");

// "create or alter procedure sost_swod ... end" of a script, without its terminator.
QString procedureIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("create or alter procedure sost_swod"));
    const qsizetype end = text.indexOf(QStringLiteral("end^"), start);
    return start < 0 || end < 0 ? QString() : text.mid(start, end + 3 - start);
}

class UpgradeScript : public ::testing::Test, public ConsolidationFixture
{
};

TEST_F(UpgradeScript, IsTheNewProcedureAndUpgradesAnExistingDatabase)
{
    const QString procedure = procedureIn(kUpgrade);
    ASSERT_FALSE(procedure.isEmpty());
    EXPECT_EQ(
        procedureIn(kLatestUpgrade),
        procedureIn(QStringLiteral(GRANEL_SOURCE_DIR "/database/report/80_consolidation_procedures.sql")));

    // A database of before: its sost_swod sums the members open today. 1005 reported for the year
    // and closed at its end.
    QString old = procedure;
    old.replace(
        QStringLiteral("select l.id_lpu from lpu l\n    where l.id_lpu > 1000 and l.swod containing :token "
                       "and lpu_open_in_year(l.open_close, :yeary) = 1;"),
        QStringLiteral("select l.id_lpu from lpu l join sp_get_id_lpu_actual_list sp on sp.id_lpu = "
                       "l.id_lpu\n    where l.id_lpu > 1000 and l.swod containing :token;"));
    ASSERT_NE(old, procedure);
    db::ScriptRunner(fx.database()).run(QStringLiteral("set term ^ ;\n%1^\nset term ; ^\n").arg(old));
    {
        db::Transaction tr(fx.database());
        db::Statement add(tr, "insert into lpu (id_lpu, name_lpu, swod, open_close) "
                              "values (1005, 'Закрыта в конце года', ':21:', :oc)");
        add.set("oc", QStringLiteral("1990:%1;").arg(kYear));
        add.execute();
        putRow(tr, 1005, kTable1000, 1, {20});
        tr.commit();
    }
    consolidation::recalculateForm(fx.database(), kYear, 30, 21);
    ASSERT_EQ(figure(21, kTable1000, 1, 1), 15.0) << "the old procedure leaves 1005 out";

    db::Transaction main(fx.database());
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    admin::UpdateFileApplier applier(fx.database(), main, prompter, progress, {}, {});
    const admin::UpdateFileResult result = applier.applyScript(kUpgrade);
    ASSERT_EQ(result.outcome, admin::UpdateFileResult::Outcome::Applied) << result.error.toStdString();
    if (main.isActive())
        main.commit();

    consolidation::recalculateForm(fx.database(), kYear, 30, 21);
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 35.0);

    // The newest upgrade keeps the sums.
    const admin::UpdateFileResult latest = applier.applyScript(kLatestUpgrade);
    ASSERT_EQ(latest.outcome, admin::UpdateFileResult::Outcome::Applied) << latest.error.toStdString();
    if (main.isActive())
        main.commit();
    consolidation::recalculateForm(fx.database(), kYear, 30, 21);
    EXPECT_EQ(figure(21, kTable1000, 1, 1), 35.0);
}

} // namespace
