// Schema and demo scripts come from the resource folder ":/database" built from database/.
#include "granelctl/ReportDatabaseBuilder.h"

#include "db/ConnectOptions.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/ScriptRunner.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the registration of the embedded
// database_scripts resource lives in this global helper and is repeated before every listing.
static void initDatabaseScripts()
{
    Q_INIT_RESOURCE(database_scripts);
}

namespace reportdb {

namespace {

// Lists only the *.sql files directly in the folder, sorted by name, so file-name prefixes decide
// the run order. A folder that does not exist gives an empty list.
QStringList scriptsIn(const QString& folder)
{
    initDatabaseScripts();
    QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Runs one script; demo scripts write years relative to the current one as $CURRENT_YEAR.
void runScript(db::Database& database, const QString& path, int currentYear = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Не удалось прочитать сценарий %1").arg(path));
    QString text = QString::fromUtf8(file.readAll());
    // Schema scripts run with the default 0 and keep any "$CURRENT_YEAR" text verbatim; only demo
    // runs substitute it.
    if (currentYear > 0)
        text.replace(QStringLiteral("$CURRENT_YEAR"), QString::number(currentYear));
    db::ScriptRunner runner(database);
    try {
        runner.run(text);
    } catch (const db::Error& e) {
        // The error is rethrown with the script's file name and the failing line, keeping the SQL
        // and GDS codes for callers that test them.
        throw db::Error(QStringLiteral("%1, строка %2: %3")
                            .arg(QFileInfo(path).fileName())
                            .arg(e.line())
                            .arg(e.message()),
                        e.sqlCode(), e.gdsCodes());
    }
}

} // namespace

QStringList ReportDatabaseBuilder::schemaScripts()
{
    return scriptsIn(QStringLiteral(":/database/report"));
}

QStringList ReportDatabaseBuilder::demoScripts()
{
    return scriptsIn(QStringLiteral(":/database/demo"));
}

void ReportDatabaseBuilder::createFile(db::Database& database, const QString& path, bool forcedWrites)
{
    db::ConnectOptions options;
    options.forcedWrites = forcedWrites;
    database.create(path, options);
}

void ReportDatabaseBuilder::applySchema(db::Database& database)
{
    for (const QString& path : schemaScripts())
        runScript(database, path);
}

void ReportDatabaseBuilder::loadDemo(db::Database& database, int currentYear)
{
    // Any non-positive year falls back to the clock, not only 0.
    if (currentYear <= 0)
        currentYear = QDate::currentDate().year();
    for (const QString& path : demoScripts())
        runScript(database, path, currentYear);
}

SyntheticRegion::Counts
ReportDatabaseBuilder::loadSynthetic(db::Database& database, const SyntheticRegion::Options& options,
                                     const std::function<void(const QString&)>& progress)
{
    return SyntheticRegion::load(database, options, progress);
}

} // namespace reportdb
