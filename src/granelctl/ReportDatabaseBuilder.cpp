// Schema and demo scripts come from the resource folder ":/database" built from database/.
#include "granelctl/ReportDatabaseBuilder.h"

#include "granelctl/DemoRegion.h"

#include "db/ConnectOptions.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/ScriptRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initDatabaseScripts()
{
    Q_INIT_RESOURCE(database_scripts);
}

namespace reportdb {

namespace {

QStringList scriptsIn(const QString& folder)
{
    initDatabaseScripts();
    QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

void runScript(db::Database& database, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Не удалось прочитать сценарий %1").arg(path));
    const QString text = QString::fromUtf8(file.readAll());
    db::ScriptRunner runner(database);
    try {
        runner.run(text);
    } catch (const db::Error& e) {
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
    const QStringList scripts = demoScripts();
    auto early = [](const QString& path) { return QFileInfo(path).fileName() < QStringLiteral("50"); };
    for (const QString& path : scripts)
        if (early(path))
            runScript(database, path);
    DemoRegion::load(database, currentYear);
    for (const QString& path : scripts)
        if (!early(path))
            runScript(database, path);
}

SyntheticRegion::Counts
ReportDatabaseBuilder::loadSynthetic(db::Database& database, const SyntheticRegion::Options& options,
                                     const std::function<void(const QString&)>& progress)
{
    return SyntheticRegion::load(database, options, progress);
}

} // namespace reportdb
