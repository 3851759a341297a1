// Speed of the campaign status ("Сдача отчетов", granelctl status) on the synthetic region: the
// whole region's status of one year, beside the baseline measured in the same run: one select
// that reads the keys (institution, table, row) of every stored figure row of that year. Each is
// timed three times and the fastest run counts. The goal is a status under 2 s for 1,600
// institutions; the program exits 1 when the status takes longer or lists no institution.
//
//     campaign_bench [--institutions N] [--forms N] [--keep FOLDER]
#include "campaign/CampaignStatusReader.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int CurrentYear = 2025;
constexpr int Year = 2024;
constexpr qint64 GoalMs = 2000;

qint64 fastestOfThree(const std::function<void()>& work)
{
    qint64 best = -1;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        const qint64 ms = t.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// Control outcomes and approvals for part of the region, so that every source of the status holds rows.
void addOutcomesAndApprovals(db::Database& database)
{
    db::Transaction tr(database, db::Transaction::writeParameters());
    db::Statement outcomes(
        tr, QStringLiteral("insert into control_outcome (kind, yeary, kvartal, id_lpu, forma, failures, "
                           "checked_at) select distinct 0, :y, 0, d.id_lpu, t.forma, mod(d.id_lpu, 3), "
                           "current_timestamp from data_obl d join tables t on t.id_tabl = d.id_tabl "
                           "where d.yeary = :y and mod(d.id_lpu, 2) = 0"));
    outcomes.set(QStringLiteral("y"), Year);
    outcomes.execute();
    db::Statement approvals(tr,
                            QStringLiteral("insert into utver_form (yeary, id_lpu, forma, utver) select :y, "
                                           "o.id_lpu, o.forma, 1 from control_outcome o where o.yeary = :y "
                                           "and o.failures = 0"));
    approvals.set(QStringLiteral("y"), Year);
    approvals.execute();
    tr.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    reportdb::SyntheticRegion::Options options;
    options.currentYear = CurrentYear;
    options.institutions = 1600;
    QString keep;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--institutions"))
            options.institutions = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--forms"))
            options.forms = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    QTemporaryDir temp;
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("campaign.fdb"));
    QFile::remove(path);

    db::Database database;
    QElapsedTimer timer;
    timer.start();
    reportdb::ReportDatabaseBuilder::createFile(database, path, false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    const auto counts = reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);
    addOutcomesAndApprovals(database);
    out << "synthetic region: " << counts.institutions << " institutions, " << counts.tables << " tables, "
        << counts.figureRows << " figure rows in " << timer.elapsed() << " ms\n";

    qint64 keyRows = 0;
    const qint64 baselineMs = fastestOfThree([&] {
        db::Transaction tr(database, db::Transaction::readParameters());
        db::Statement st(tr, QStringLiteral("select id_lpu, id_tabl, nstr from data_obl where yeary = :y"));
        st.set(QStringLiteral("y"), Year);
        st.execute();
        keyRows = 0;
        while (st.next())
            ++keyRows;
    });

    campaign::CampaignStatus status;
    const qint64 statusMs = fastestOfThree([&] {
        db::Transaction tr(database, db::Transaction::readParameters());
        status = campaign::readCampaignStatus(tr, {Year, 0});
    });
    int cells = 0;
    for (const campaign::DistrictStatus& d : status.districts)
        for (const campaign::InstitutionStatus& i : d.institutions)
            cells += i.requiredForms();

    out << "baseline (one select over the figures' keys): " << keyRows << " rows in " << baselineMs
        << " ms\n";
    out << "campaign status of the whole region:          " << status.institutionCount() << " institutions, "
        << status.forms.size() << " forms, " << cells << " cells, "
        << campaign::tallyText(status.regionTally()) << " in " << statusMs << " ms\n";
    out << "ratio status / baseline: "
        << QString::number(baselineMs > 0 ? double(statusMs) / double(baselineMs) : 0, 'f', 2) << "\n";
    out << "goal: under " << GoalMs << " ms: " << (statusMs < GoalMs ? "met" : "NOT met") << "\n";
    return status.institutionCount() > 0 && statusMs < GoalMs ? 0 : 1;
}
