// The query sheet computed from the report database.
#include "queries/QuerySheetRun.h"

#include "control/PrefetchingFigureSource.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "ui/Progress.h"

namespace queries {

// Reads the population table and the memberships before any figure, builds the computation on them
// and on the prefetching source, and commits only after computeSheet returns, so a cancelled run
// still commits.
ComputationSummary computeQuerySheet(db::Database& database, sheet::Sheet& sheet, QueryLayout layout,
                                     ui::Progress& progress)
{
    // figures and computation hold on to tr, so the transaction must outlive computeSheet; every
    // read of the run shares it.
    db::Transaction tr(database, db::Transaction::readParameters());
    const PopulationTable population = PopulationTable::read(tr);
    const QHash<int, QString> swod = QueryComputation::readMemberships(tr);
    control::PrefetchingFigureSource figures(tr);
    QueryComputation computation(population, swod, figures);
    progress.setMemo(QStringLiteral("Выполняется запрос"));
    const ComputationSummary summary = computation.computeSheet(sheet, layout, progress);
    // An empty memo after a full run; the caller may overwrite it with its own count.
    progress.setMemo(summary.cancelled ? QStringLiteral("Запрос прерван") : QString());
    tr.commit();
    return summary;
}

// The items-down cells are checked first, so a sheet with cells (1,7), (9,2) and (7,3) all filled
// counts as ItemsDown; a blank sheet gives None.
QueryLayout guessLayout(const sheet::Sheet& sheet)
{
    if (!sheet.isEmpty(1, 7) && !sheet.isEmpty(9, 2))
        return QueryLayout::ItemsDown;
    if (!sheet.isEmpty(7, 3))
        return QueryLayout::InstitutionsDown;
    return QueryLayout::None;
}

} // namespace queries
