// Builds each template database once per process, then copies it.
#include "database/ReportDatabaseFixture.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"

#include <QDate>
#include <QFile>
#include <QMutex>

#include <stdexcept>

namespace dbtest {

namespace {

// Shared template state: the mutex guards the lazily made folder and both cached paths, and an
// empty path means that kind has not been built yet.
struct Templates
{
    QMutex mutex;
    std::unique_ptr<QTemporaryDir> dir;
    QString schema;
    QString demo;
};

// A function-local static, so it is made on the first call and then shared by every fixture in the
// process.
Templates& templates()
{
    static Templates t;
    return t;
}

// Builds the template of the requested kind on first request, holding the lock for the whole
// build, so concurrent fixtures build each kind at most once and later calls return the cached
// path.
QString templatePath(ReportDatabaseFixture::Content content)
{
    Templates& t = templates();
    QMutexLocker lock(&t.mutex);
    QString& path = content == ReportDatabaseFixture::Content::Demo ? t.demo : t.schema;
    if (!path.isEmpty())
        return path;
    if (!t.dir) {
        t.dir = std::make_unique<QTemporaryDir>();
        if (!t.dir->isValid())
            throw std::runtime_error("cannot create a temporary folder for the template databases");
    }
    const QString file =
        t.dir->filePath(content == ReportDatabaseFixture::Content::Demo ? "demo.fdb" : "schema.fdb");
    {
        // The inner scope disconnects and destroys the builder's attachment before the path is
        // published, so the file is released before any fixture copies it.
        db::Database database;
        reportdb::ReportDatabaseBuilder::createFile(database, file, false);
        reportdb::ReportDatabaseBuilder::applySchema(database);
        if (content == ReportDatabaseFixture::Content::Demo)
            reportdb::ReportDatabaseBuilder::loadDemo(database, ReportDatabaseFixture::demoCurrentYear());
        database.disconnect();
    }
    // Set only after the build returns; if the build throws, the path stays empty and a later call
    // builds again.
    path = file;
    return path;
}

} // namespace

ReportDatabaseFixture::ReportDatabaseFixture(Content content)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    m_path = m_dir.filePath(QStringLiteral("report.fdb"));
    // Each fixture gets its own copy, so its writes never reach the shared template.
    if (!QFile::copy(templatePath(content), m_path))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(m_path,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

ReportDatabaseFixture::~ReportDatabaseFixture()
{
    detach();
}

// Attaches lazily; later calls return the same attachment until detach() drops it, after which the
// next call attaches anew.
db::Database& ReportDatabaseFixture::database()
{
    if (!m_database) {
        m_database = std::make_unique<db::Database>();
        m_database->attach(m_path);
    }
    return *m_database;
}

// Independent of m_database and owned by the caller.
std::unique_ptr<db::Database> ReportDatabaseFixture::attachAgain() const
{
    auto database = std::make_unique<db::Database>();
    database->attach(m_path);
    return database;
}

// Does nothing when no attachment is open, so the destructor can call it after an explicit
// detach().
void ReportDatabaseFixture::detach()
{
    if (m_database) {
        m_database->disconnect();
        m_database.reset();
    }
}

// Captured once per process, so the demo build and the tests that check its years use the same
// year even if the date changes during a run.
int ReportDatabaseFixture::demoCurrentYear()
{
    static const int year = QDate::currentDate().year();
    return year;
}

// The column data_k is spliced into the SQL text because a column name cannot be a parameter (k =
// 3 reads data_3); the subquery takes the highest id_tabl among versions with yeary <= year, and
// :y serves both places.
std::optional<double> storedFigure(db::Database& database, int year, int lpu, int forma, int tabl, int nstr,
                                   int k)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr,
                     QStringLiteral("select d.data_%1 from data_obl d where d.yeary = :y and d.id_lpu = :l "
                                    "and d.nstr = :n and d.id_tabl = (select max(id_tabl) from tables "
                                    "where yeary <= :y and forma = :f and tabl = :t)")
                         .arg(k));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("l"), lpu);
    st.set(QStringLiteral("n"), nstr);
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("t"), tabl);
    st.execute();
    if (!st.next() || st.value(0).isNull())
        return std::nullopt;
    return st.value(0).toDouble();
}

} // namespace dbtest
