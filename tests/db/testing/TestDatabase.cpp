/*
 * Creates a database file inside a temporary folder that this object owns and keeps one attachment
 * open to it. Scripts run on that attachment through ScriptRunner, and attachAgain opens further
 * independent attachments to the same path.
 */
#include "db/testing/TestDatabase.h"

#include "db/Error.h"
#include "db/ScriptRunner.h"

#include <QDir>
#include <QFileInfo>

namespace dbtest {

TestDatabase::TestDatabase(const QString& fileName) : m_database(std::make_unique<db::Database>())
{
    if (!m_dir.isValid())
        throw db::Error(QStringLiteral("Cannot create a temporary folder for the test database"));
    if (qEnvironmentVariableIsSet("GRANEL_KEEP_TEMP"))
        m_dir.setAutoRemove(false);
    m_path = m_dir.filePath(fileName);
    db::ConnectOptions options;
    options.forcedWrites = false;
    m_database->create(m_path, options);
}

TestDatabase::~TestDatabase()
{
    // Disconnecting here, before any member is destroyed, closes the file before m_dir removes its
    // folder.
    m_database->disconnect();
}

void TestDatabase::runScript(const QString& script)
{
    db::ScriptRunner(*m_database).run(script);
}

void TestDatabase::runScriptFile(const QString& path)
{
    db::ScriptRunner(*m_database).runFile(path);
}

std::unique_ptr<db::Database> TestDatabase::attachAgain() const
{
    auto other = std::make_unique<db::Database>();
    other->attach(m_path);
    return other;
}

} // namespace dbtest
