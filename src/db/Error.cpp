/*
 * Builds db::Error from a message alone or from a server status, and sorts a failure into kinds by
 * looking for known GDS codes anywhere in its status vector.
 */
#include "db/Error.h"

#include "common/ErrorLog.h"

namespace db {
namespace {
constexpr qint64 kDeadlock = 335544336;       // isc_deadlock
constexpr qint64 kLockConflict = 335544345;   // isc_lock_conflict
constexpr qint64 kUpdateConflict = 335544451; // isc_update_conflict
constexpr qint64 kUniqueKey = 335544665;      // isc_unique_key_violation
constexpr qint64 kNoDuplicate = 335544349;    // isc_no_dup
} // namespace

Error::Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

Error::Error(const QString& message, int sqlCode, const QList<qint64>& gdsCodes)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode), m_gdsCodes(gdsCodes)
{
    // The error box that may show this message later logs these codes with it.
    common::ErrorLog::noteEngineError(message, sqlCode, gdsCode());
}

bool Error::isLockConflict() const
{
    // hasCode searches the whole vector, so a conflict code that follows some other first code
    // still counts.
    return hasCode(kLockConflict) || hasCode(kDeadlock) || hasCode(kUpdateConflict);
}

bool Error::isUpdateConflict() const
{
    return hasCode(kUpdateConflict);
}

bool Error::isDuplicateKey() const
{
    return hasCode(kUniqueKey) || hasCode(kNoDuplicate);
}

Error Error::atLine(int line) const
{
    Error e(QStringLiteral("Line %1: %2").arg(line).arg(m_message), m_sqlCode, m_gdsCodes);
    e.m_line = line;
    return e;
}

} // namespace db
