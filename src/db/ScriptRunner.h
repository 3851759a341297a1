// Runs a schema or update script the way the command-line SQL tool does: statements end with the
// terminator (";" unless SET TERM changed it), "--" and "/* */" comments are skipped, COMMIT and
// ROLLBACK end the script's transaction, and each DDL statement runs in its own step that is
// committed at once (work done before it is committed first). Settings of the command-line tool
// (SET NAMES, SET SQL DIALECT, SET AUTODDL, ...) are accepted and ignored. What is left
// uncommitted at the end is committed. A failing statement throws db::Error whose line() is the
// line the statement starts on; the work since the last commit is rolled back.
#pragma once

#include "db/ScriptStatement.h"

#include <QList>
#include <QString>

namespace db {

class Database;

class ScriptRunner
{
public:
    explicit ScriptRunner(Database& database);

    void run(const QString& script);
    // Reads a UTF-8 file (callers with WIN1251 files decode them and call run()).
    void runFile(const QString& path);
    // Statements executed by the last run (tool settings and SET TERM not counted).
    int executedCount() const { return m_executed; }

    // Splits a script into statements, handling SET TERM, quotes and comments.
    static QList<ScriptStatement> split(const QString& script);

private:
    Database& m_database;
    int m_executed = 0;
};

} // namespace db
