// "Выполнить запрос" against the report database: the population and memberships are read once and
// the figures through a prefetching source, so that the cells of one institution, year and table
// share one read. Everything runs in one short read transaction.
#pragma once

#include "queries/QueryComputation.h"

namespace db {
class Database;
}

namespace queries {

ComputationSummary computeQuerySheet(db::Database& database, sheet::Sheet& sheet, QueryLayout layout,
                                     ui::Progress& progress);

// The layout a prepared sheet was written in: items down when row 1 of column 7 holds a key and
// column 2 of row 9 an expression, institutions down when row 7 of column 3 holds one.
QueryLayout guessLayout(const sheet::Sheet& sheet);

} // namespace queries
