/*
 * Splits a script into statements at a terminator that SET TERM can change, noting the line each
 * begins on, and runs them in one working transaction under one of two commit policies. COMMIT and
 * ROLLBACK in the script act on that transaction, and tool settings are skipped. EachDdl commits
 * pending work before every DDL statement and runs it in a transaction of its own; WhenNeeded
 * keeps DDL in the working transaction and commits only when a data statement names an object the
 * pending DDL created or altered. An error in a statement rolls back uncommitted work and is
 * rethrown with that statement's line.
 */
#include "db/ScriptRunner.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QRegularExpression>

namespace db {

namespace {

// Skips blanks and comments from position i; counts lines.
int skipBlank(const QString& s, int i, int& line)
{
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            // The loop stops on the newline, which the first branch then counts.
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/'))) {
                if (s[i] == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            // An unclosed block comment ends the skip at the end of the text.
            i = std::min(i + 2, n);
        } else {
            break;
        }
    }
    return i;
}

bool isToolSetting(const QString& sql)
{
    // Matched at the start of a trimmed statement; SET TERM is not listed because split consumes
    // it, and SET GENERATOR or SET STATISTICS reach the server.
    static const QRegularExpression setting(
        QStringLiteral("^SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|AUTO|ECHO|LIST|BAIL|COUNT|HEADING|PLAN|"
                       "PLANONLY|STATS|TIME|WARNINGS|WNG|BLOB|BLOBDISPLAY|WIDTH|ROWCOUNT|SQLDA_DISPLAY|"
                       "EXPLAIN|MAXROWS|KEEP_TRAN_PARAMS|EXEC_PATH_DISPLAY)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return setting.match(sql).hasMatch();
}

} // namespace

ScriptRunner::ScriptRunner(Database& database, Commits commits) : m_database(database), m_commits(commits) {}

QList<ScriptStatement> ScriptRunner::split(const QString& script)
{
    // Matches only a whole statement, so its capture is the new terminator.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<ScriptStatement> result;
    QString terminator = QStringLiteral(";");
    const int n = int(script.size());
    int line = 1;
    int i = 0;
    for (;;) {
        // Leading blanks and comments are skipped first so startLine is the line of the
        // statement's first real character.
        i = skipBlank(script, i, line);
        if (i >= n)
            break;
        const int startLine = line;
        const int start = i;
        int end = -1;
        while (i < n) {
            const QChar c = script[i];
            // The terminator is sought before quotes at each position, but quotes and comments are
            // consumed whole below, so a terminator inside them does not end the statement.
            if (script.mid(i, terminator.size()) == terminator) {
                end = i;
                i += int(terminator.size());
                break;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const int quoteLine = line;
                ++i;
                while (i < n) {
                    if (script[i] == QLatin1Char('\n'))
                        ++line;
                    if (script[i] == c) {
                        if (i + 1 < n && script[i + 1] == c) {
                            i += 2;
                            continue;
                        }
                        break;
                    }
                    ++i;
                }
                // Left open, the quote would take the rest of the script into one statement that
                // the server refuses naming no line of the script.
                if (i >= n)
                    throw Error(
                        QStringLiteral("Кавычка %1, открытая в строке %2, не закрыта до конца скрипта. "
                                       "Скрипт не выполнен.")
                            .arg(c)
                            .arg(quoteLine))
                        .atLine(quoteLine);
                ++i;
            } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
                while (i < n && script[i] != QLatin1Char('\n'))
                    ++i;
            } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
                i += 2;
                while (i < n &&
                       !(script[i] == QLatin1Char('*') && i + 1 < n && script[i + 1] == QLatin1Char('/'))) {
                    if (script[i] == QLatin1Char('\n'))
                        ++line;
                    ++i;
                }
                // This can step past the end when the comment is unclosed; the clamp below
                // corrects it.
                i += 2;
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
        }
        i = std::min(i, n);
        // With no terminator found, the statement runs to the end of the script.
        const QString sql = script.mid(start, (end < 0 ? std::min(i, n) : end) - start).trimmed();
        if (sql.isEmpty())
            continue;
        const auto term = setTerm.match(sql);
        // SET TERM is itself ended by the current terminator: with ";", "SET TERM ^ ;" switches to
        // "^", and "SET TERM ; ^" switches back. It is never returned as a statement.
        if (term.hasMatch()) {
            terminator = term.captured(1);
            continue;
        }
        result.append({sql, startLine});
    }
    return result;
}

void ScriptRunner::runFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read the script \"%1\": %2").arg(path, file.errorString()));
    // The whole file is read and decoded as UTF-8 before splitting.
    run(QString::fromUtf8(file.readAll()));
}

namespace {

const QRegularExpression& commitStatement()
{
    // The whole statement must match, so "COMMIT RETAIN" is passed on as ordinary SQL.
    static const QRegularExpression re(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& rollbackStatement()
{
    static const QRegularExpression re(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Statements that change metadata, told apart before they are prepared (preparing a data
// statement that names a table created in the same transaction already fails).
bool looksLikeDdl(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^(CREATE|ALTER|RECREATE|DROP|DECLARE|COMMENT|GRANT|REVOKE|SET\\s+GENERATOR|"
                       "SET\\s+STATISTICS)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// An identifier as the engine stores it: quoted as written, unquoted in upper case.
QString storedName(const QString& identifier)
{
    if (identifier.startsWith(QLatin1Char('"')))
        return identifier.mid(1, identifier.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return identifier.toUpper();
}

TransactionOptions scriptOptions()
{
    return TransactionOptions::parse(QStringLiteral("write concurrency wait"));
}

} // namespace

QStringList ScriptRunner::objectsChangedBy(const QString& ddl)
{
    static const QString name = QStringLiteral("(\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_$]*)");
    static const QRegularExpression object(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE|ALTER)\\s+(?:GLOBAL\\s+TEMPORARY\\s+)?"
                       "(?:TABLE|VIEW|PROCEDURE|FUNCTION|PACKAGE(?:\\s+BODY)?|SEQUENCE|GENERATOR)\\s+") +
            name,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trigger(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE)\\s+TRIGGER\\s+") + name +
            QStringLiteral("\\s+(?:ACTIVE\\s+|INACTIVE\\s+)?FOR\\s+") + name,
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = object.match(ddl); m.hasMatch())
        return {storedName(m.captured(1))};
    // For a trigger the table it is for is returned, since data statements name the table; "CREATE
    // TRIGGER t_bi FOR orders" gives ORDERS.
    if (const auto m = trigger.match(ddl); m.hasMatch())
        return {storedName(m.captured(2))};
    // Other DDL such as DROP or CREATE INDEX yields nothing, so it never forces a commit.
    return {};
}

bool ScriptRunner::names(const QString& sql, const QSet<QString>& objects)
{
    if (objects.isEmpty())
        return false;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) { // a string literal names nothing
            for (++i; i < n; ++i) {
                if (sql[i] == QLatin1Char('\'') && !(i + 1 < n && sql[i + 1] == QLatin1Char('\'')))
                    break;
                if (sql[i] == QLatin1Char('\''))
                    ++i;
            }
            ++i;
        } else if (c == QLatin1Char('"')) {
            const int start = i;
            for (++i; i < n; ++i) {
                if (sql[i] == QLatin1Char('"') && !(i + 1 < n && sql[i + 1] == QLatin1Char('"')))
                    break;
                if (sql[i] == QLatin1Char('"'))
                    ++i;
            }
            ++i;
            // A quoted name is compared in its exact case, an unquoted word upper-cased: with
            // {ORDERS}, both orders and "ORDERS" match, while 'orders' in a literal does not.
            if (objects.contains(storedName(sql.mid(start, std::min(i, n) - start))))
                return true;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n &&
                   (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')))
                ++i;
            if (objects.contains(sql.mid(start, i - start).toUpper()))
                return true;
        } else {
            ++i;
        }
    }
    return false;
}

void ScriptRunner::run(const QString& script)
{
    // m_executed and m_committed are reset, so they describe only the latest run, failed or not.
    m_executed = 0;
    m_committed.clear();
    const QList<ScriptStatement> statements = split(script);
    if (m_commits == Commits::EachDdl)
        runEachDdl(statements);
    else
        runWhenNeeded(statements);
}

void ScriptRunner::runEachDdl(const QList<ScriptStatement>& statements)
{
    const TransactionOptions options = scriptOptions();
    Transaction work(m_database, options);
    Statement statement(work);
    QList<ScriptStatement> pending; // executed since the last commit
    // Callers commit work first; if that throws, pending is never moved to m_committed.
    const auto commitPending = [&] {
        m_committed << pending;
        pending.clear();
    };
    for (const ScriptStatement& s : statements) {
        try {
            if (commitStatement().match(s.sql).hasMatch()) {
                work.commit();
                commitPending();
                continue;
            }
            if (rollbackStatement().match(s.sql).hasMatch()) {
                work.rollback();
                // A script ROLLBACK drops the pending statements from the record as well.
                pending.clear();
                continue;
            }
            if (isToolSetting(s.sql))
                continue;
            // The statement's kind, which picks the branch, is read after the SQL is set.
            statement.setRawSql(s.sql);
            if (statement.kind() == Statement::Kind::Ddl) {
                // Metadata changes must be committed before later statements can use them.
                work.commit();
                commitPending();
                // Each DDL runs in its own transaction and is recorded as committed at once.
                Transaction ddl(m_database, options);
                statement.setTransaction(ddl);
                statement.execute();
                ddl.commit();
                m_committed << s;
                statement.setTransaction(work);
            } else {
                statement.execute();
                statement.close();
                pending << s;
            }
            // COMMIT, ROLLBACK and tool settings are not counted.
            ++m_executed;
        } catch (const Error& e) {
            // The failure may come from inside a DDL transaction, so the statement is moved back
            // to work before it is cleared and work rolled back.
            statement.setTransaction(work);
            statement.setSql(QString());
            work.rollback();
            throw e.atLine(s.line);
        }
    }
    statement.setSql(QString());
    // Whatever ran after the script's last COMMIT is committed at the end.
    work.commit();
    commitPending();
}

void ScriptRunner::runWhenNeeded(const QList<ScriptStatement>& statements)
{
    Transaction work(m_database, scriptOptions());
    Statement statement(work);
    QList<ScriptStatement> pending; // executed since the last commit
    QSet<QString> changed;          // objects the pending DDL created or altered
    // Unlike in runEachDdl, this helper commits work itself and also forgets the changed objects.
    const auto commitPending = [&] {
        work.commit();
        m_committed << pending;
        pending.clear();
        changed.clear();
    };
    for (const ScriptStatement& s : statements) {
        try {
            if (commitStatement().match(s.sql).hasMatch()) {
                commitPending();
                continue;
            }
            if (rollbackStatement().match(s.sql).hasMatch()) {
                work.rollback();
                pending.clear();
                changed.clear();
                continue;
            }
            if (isToolSetting(s.sql))
                continue;
            // A data statement cannot see what DDL of its own transaction made.
            if (!looksLikeDdl(s.sql) && names(s.sql, changed))
                commitPending();
            statement.setRawSql(s.sql);
            // The kind is read before execute, and the changed objects are added only once execute
            // has succeeded.
            const bool ddl = statement.kind() == Statement::Kind::Ddl;
            statement.execute();
            statement.close();
            pending << s;
            if (ddl)
                for (const QString& object : objectsChangedBy(s.sql))
                    changed.insert(object);
            ++m_executed;
        } catch (const Error& e) {
            // No setTransaction is needed, as the statement is only ever bound to work.
            statement.setSql(QString());
            work.rollback();
            throw e.atLine(s.line);
        }
    }
    statement.setSql(QString());
    try {
        commitPending(); // deferred metadata work can still fail here
    } catch (const Error&) {
        // This error is rethrown as it is, with no line, since it comes from the final commit and
        // not from one statement.
        work.rollback();
        throw;
    }
}

} // namespace db
