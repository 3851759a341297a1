// A fresh, empty database file in a temporary folder for one test, opened through the embedded
// engine (no server needed). Link the target granel_db_testing and include
// "db/testing/TestDatabase.h":
//
//     dbtest::TestDatabase tdb;
//     tdb.runScriptFile(GRANEL_SOURCE_DIR "/database/report/schema.sql");
//     db::Transaction tr(tdb.database());
//
// The folder and the file go away with the object (set GRANEL_KEEP_TEMP=1 to keep them).
#pragma once

#include "db/Database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace dbtest {

class TestDatabase
{
public:
    // Creates "test.fdb" (WIN1251, dialect 3, writes not forced to disk) and stays attached.
    explicit TestDatabase(const QString& fileName = QStringLiteral("test.fdb"));
    ~TestDatabase();

    db::Database& database() { return *m_database; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // Runs SQL script text or a UTF-8 script file through db::ScriptRunner.
    void runScript(const QString& script);
    void runScriptFile(const QString& path);

    // A second, independent attachment to the same file (as another workstation would have).
    std::unique_ptr<db::Database> attachAgain() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Database> m_database;
};

} // namespace dbtest
