// A synthetic region for benchmarks: N institutions spread over the 24 district consolidations,
// about 40 forms of 2 to 6 tables (20 to 120 rows, 3 to 25 columns, two-level headings), in-form,
// inter-form and inter-year rules, and figures of the two reporting years before the current one;
// a quarterly catalogue with figures of every quarter of those years for some of the institutions.
// Everything is derived from a seed, so the same options give the same database.
#pragma once

#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace reportdb {

class SyntheticRegion
{
public:
    struct Options
    {
        int institutions = 300;
        int forms = 40;
        // How many forms each institution fills (the forms are dealt round-robin).
        int formsPerInstitution = 8;
        int currentYear = 0; // 0: the year of the clock
        unsigned seed = 1;
        // The quarterly report: tables of its catalogue (the first is the largest, 150 rows by
        // 20 columns) and how many institutions have figures in every quarter of both years.
        int quarterlyTables = 8;
        int quarterlyInstitutions = 30;
    };
    struct Counts
    {
        int institutions = 0;
        int tables = 0;
        int rows = 0; // catalogue rows
        int rules = 0;
        qint64 figureRows = 0;
        int quarterlyTables = 0;
        qint64 quarterlyFigureRows = 0;
    };

    // The key of the largest quarterly table (most rows times columns) and its name.
    static constexpr int LargestQuarterlyTable = 980001;
    static QString quarterlyTableName(int index);

    // Fills an empty report database (schema applied); progress() receives one line per step.
    static Counts load(db::Database& database, const Options& options,
                       const std::function<void(const QString&)>& progress = {});
};

} // namespace reportdb
