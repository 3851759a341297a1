// Who changes figures and why, told to the engine: the program's login and the workstation for the
// whole connection, the job for each transaction. The figure journal's triggers read them from the
// engine's context variables; a change made without them (another program) is recorded under the
// engine's user and the job "other".
#pragma once

#include <QString>

namespace db {

class Database;
class Transaction;

// The jobs the figure journal tells apart.
namespace job {
inline const QString save = QStringLiteral("save");
inline const QString load = QStringLiteral("load");
inline const QString recalculation = QStringLiteral("recalc");
inline const QString form47 = QStringLiteral("form47");
inline const QString deletion = QStringLiteral("delete");
inline const QString other = QStringLiteral("other");
} // namespace job

// Sets the connection's login and workstation now (in a short transaction of its own).
void tellSession(Database& database, const QString& login, const QString& workstation);
// Sets the job of the transaction now; an empty job clears it. The transaction must be active.
void tellJob(Transaction& transaction, const QString& job);

// Tags a transaction with a job for as long as the scope lives, also across its commits and
// restarts; the job it had before comes back at the end.
class JobScope
{
public:
    JobScope(Transaction& transaction, const QString& job);
    ~JobScope();
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    Transaction& m_transaction;
    QString m_previous;
};

} // namespace db
