#include "db/testing/TestDatabase.h"

#include "db/Error.h"
#include "db/ScriptRunner.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace dbtest {

namespace {

// The embedded engine keeps its lock files in /tmp/firebird, which belongs to the server's user.
// A developer outside that group still gets an engine: a lock folder of their own, chosen before
// the engine first starts in this process.
void chooseLockFolder()
{
    static const bool done = [] {
        if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return true;
        const QFileInfo shared(QStringLiteral("/tmp/firebird"));
        if (!shared.exists() || access("/tmp/firebird", R_OK | W_OK | X_OK) == 0)
            return true;
        const QString own = QDir::temp().filePath(QStringLiteral("granel-firebird-%1").arg(getuid()));
        QDir().mkpath(own);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

TestDatabase::TestDatabase(const QString& fileName) : m_database(std::make_unique<db::Database>())
{
    chooseLockFolder();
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
