// Runs a schema or update script the way the command-line SQL tool does: statements end with the
// terminator (";" unless SET TERM changed it), "--" and "/* */" comments are skipped, COMMIT and
// ROLLBACK end the script's transaction. Settings of the command-line tool (SET NAMES, SET SQL
// DIALECT, SET AUTODDL, ...) are accepted and ignored. What is left uncommitted at the end is
// committed. A failing statement throws db::Error whose line() is the line the statement starts
// on; the work since the last commit is rolled back, and committed() tells what stays.
//
// How DDL is committed:
//   EachDdl     each DDL statement runs in its own step that is committed at once (work done
//               before it is committed first): the schema scripts, which build on every table.
//   WhenNeeded  the whole script is one transaction, so that a failure anywhere leaves the
//               database as it was. The engine keeps DDL in the transaction, but a table, view or
//               procedure created or altered there cannot be used by a later data statement of the
//               same transaction: before such a statement the work so far is committed (and is
//               then in committed()).
#pragma once

#include "db/ScriptStatement.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {

class Database;

class ScriptRunner
{
public:
    enum class Commits { EachDdl, WhenNeeded };

    explicit ScriptRunner(Database& database, Commits commits = Commits::EachDdl);

    void run(const QString& script);
    // Reads a UTF-8 file (callers with WIN1251 files decode them and call run()).
    void runFile(const QString& path);
    // Statements executed by the last run (tool settings and SET TERM not counted).
    int executedCount() const { return m_executed; }
    // The statements of the last run that were committed (all of them after a run that succeeded;
    // after a failure, what the database keeps).
    const QList<ScriptStatement>& committed() const { return m_committed; }

    // Splits a script into statements, handling SET TERM, quotes and comments. Throws Error at the
    // line of a quote that is not closed before the end of the script.
    static QList<ScriptStatement> split(const QString& script);

    // The objects a DDL statement creates or changes that data statements name (tables, views,
    // procedures, functions, packages, sequences; a trigger's table), as the engine stores the names.
    static QStringList objectsChangedBy(const QString& ddl);
    // Whether a data statement names any of objects (outside string literals).
    static bool names(const QString& sql, const QSet<QString>& objects);

private:
    void runEachDdl(const QList<ScriptStatement>& statements);
    void runWhenNeeded(const QList<ScriptStatement>& statements);

    Database& m_database;
    Commits m_commits;
    int m_executed = 0;
    QList<ScriptStatement> m_committed;
};

} // namespace db
