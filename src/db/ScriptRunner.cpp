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
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/'))) {
                if (s[i] == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            i = std::min(i + 2, n);
        } else {
            break;
        }
    }
    return i;
}

bool isToolSetting(const QString& sql)
{
    static const QRegularExpression setting(
        QStringLiteral("^SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|AUTO|ECHO|LIST|BAIL|COUNT|HEADING|PLAN|"
                       "PLANONLY|STATS|TIME|WARNINGS|WNG|BLOB|BLOBDISPLAY|WIDTH|ROWCOUNT|SQLDA_DISPLAY|"
                       "EXPLAIN|MAXROWS|KEEP_TRAN_PARAMS|EXEC_PATH_DISPLAY)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return setting.match(sql).hasMatch();
}

} // namespace

ScriptRunner::ScriptRunner(Database& database) : m_database(database) {}

QList<ScriptStatement> ScriptRunner::split(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<ScriptStatement> result;
    QString terminator = QStringLiteral(";");
    const int n = int(script.size());
    int line = 1;
    int i = 0;
    for (;;) {
        i = skipBlank(script, i, line);
        if (i >= n)
            break;
        const int startLine = line;
        const int start = i;
        int end = -1;
        while (i < n) {
            const QChar c = script[i];
            if (script.mid(i, terminator.size()) == terminator) {
                end = i;
                i += int(terminator.size());
                break;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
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
                i += 2;
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
        }
        i = std::min(i, n);
        const QString sql = script.mid(start, (end < 0 ? std::min(i, n) : end) - start).trimmed();
        if (sql.isEmpty())
            continue;
        const auto term = setTerm.match(sql);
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
    run(QString::fromUtf8(file.readAll()));
}

void ScriptRunner::run(const QString& script)
{
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    m_executed = 0;
    const QList<ScriptStatement> statements = split(script);
    const TransactionOptions options = TransactionOptions::parse(QStringLiteral("write concurrency wait"));
    Transaction work(m_database, options);
    Statement statement(work);
    for (const ScriptStatement& s : statements) {
        try {
            if (commit.match(s.sql).hasMatch()) {
                work.commit();
                continue;
            }
            if (rollback.match(s.sql).hasMatch()) {
                work.rollback();
                continue;
            }
            if (isToolSetting(s.sql))
                continue;
            statement.setRawSql(s.sql);
            if (statement.kind() == Statement::Kind::Ddl) {
                // Metadata changes must be committed before later statements can use them.
                work.commit();
                Transaction ddl(m_database, options);
                statement.setTransaction(ddl);
                statement.execute();
                ddl.commit();
                statement.setTransaction(work);
            } else {
                statement.execute();
                statement.close();
            }
            ++m_executed;
        } catch (const Error& e) {
            statement.setTransaction(work);
            statement.setSql(QString());
            work.rollback();
            throw e.atLine(s.line);
        }
    }
    statement.setSql(QString());
    work.commit();
}

} // namespace db
