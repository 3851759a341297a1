// Creates report databases: a new file through the embedded engine, the schema scripts of
// database/report (compiled into the program, applied in file-name order) and, on request, the
// demo region (scripts of database/demo named below "50" first, then the generated part, then the
// other demo scripts) or a synthetic region for benchmarks.
#pragma once

#include "granelctl/SyntheticRegion.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

namespace reportdb {

class ReportDatabaseBuilder
{
public:
    // The schema and demo scripts, as resource paths sorted by file name.
    static QStringList schemaScripts();
    static QStringList demoScripts();

    // Creates the file (default character set WIN1251, dialect 3) and leaves `database` attached.
    // forcedWrites false makes building faster (tests); a program database keeps it on.
    static void createFile(db::Database& database, const QString& path, bool forcedWrites = true);
    // Runs every schema script on an empty database.
    static void applySchema(db::Database& database);
    // Loads the demo region; currentYear 0 takes the year of the clock.
    static void loadDemo(db::Database& database, int currentYear = 0);
    static SyntheticRegion::Counts loadSynthetic(db::Database& database,
                                                 const SyntheticRegion::Options& options,
                                                 const std::function<void(const QString&)>& progress = {});
};

} // namespace reportdb
