// The one exception type of the database layer: the server's message text, SQLCODE and the GDS
// codes of the status vector, so that callers can tell lock and update conflicts from other failures.
#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace db {

class Error : public std::runtime_error
{
public:
    // A failure found by this layer itself (no server status): SQLCODE and GDS code are 0.
    explicit Error(const QString& message);
    Error(const QString& message, int sqlCode, const QList<qint64>& gdsCodes);

    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    // The first GDS code of the status vector (0 when none), and all of them in order.
    qint64 gdsCode() const { return m_gdsCodes.isEmpty() ? 0 : m_gdsCodes.first(); }
    const QList<qint64>& gdsCodes() const { return m_gdsCodes; }
    bool hasCode(qint64 gdsCode) const { return m_gdsCodes.contains(gdsCode); }

    // The statement met another transaction's work and was refused instead of waiting: a lock
    // conflict, a deadlock or an update conflict (isc_lock_conflict, isc_deadlock,
    // isc_update_conflict). Trying again later may succeed; nothing is wrong with the statement.
    bool isLockConflict() const;
    // Narrower: a record this statement changes was changed by a concurrent transaction, still
    // active or committed after ours started (the server reports both as isc_update_conflict).
    bool isUpdateConflict() const;
    // The statement would store a second row under a primary key, unique constraint or unique index
    // (isc_unique_key_violation, isc_no_dup).
    bool isDuplicateKey() const;

    // Line of the script statement that failed (0 when the error does not come from a script).
    int line() const { return m_line; }
    // The same error with "Line N: " in front of its message.
    Error atLine(int line) const;

private:
    QString m_message;
    int m_sqlCode = 0;
    QList<qint64> m_gdsCodes;
    int m_line = 0;
};

} // namespace db
