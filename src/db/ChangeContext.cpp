/*
 * Passes the login, the workstation and the job to the database engine as context variables, which
 * the figure journal's triggers read. Each value is written by a one-row select of rdb$set_context
 * from rdb$database; session values go to the USER_SESSION namespace and the job to
 * USER_TRANSACTION. JobScope saves the transaction's job, replaces it, and restores it when
 * destroyed.
 */
#include "db/ChangeContext.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace db {

namespace {

void setContext(Transaction& transaction, const QString& ns, const QString& name, const QString& value)
{
    Statement st(transaction, QStringLiteral("select rdb$set_context(cast(:ns as varchar(20)), "
                                             "cast(:name as varchar(40)), cast(:value as varchar(255))) "
                                             "from rdb$database"));
    st.set(QStringLiteral("ns"), ns);
    st.set(QStringLiteral("name"), name);
    // An empty value is bound as null, which removes the variable; longer values are cut to the
    // 255 characters of the cast.
    if (value.isEmpty())
        st.setNull(QStringLiteral("value"));
    else
        st.set(QStringLiteral("value"), value.left(255));
    st.execute();
    st.next(); // the engine sets the variable when the row is fetched
    st.close();
}

} // namespace

void tellSession(Database& database, const QString& login, const QString& workstation)
{
    Transaction tr(database, Transaction::readParameters());
    setContext(tr, QStringLiteral("USER_SESSION"), QStringLiteral("GRANEL_LOGIN"), login.trimmed());
    setContext(tr, QStringLiteral("USER_SESSION"), QStringLiteral("GRANEL_WORKSTATION"), workstation);
    tr.commit();
}

void tellJob(Transaction& transaction, const QString& job)
{
    setContext(transaction, QStringLiteral("USER_TRANSACTION"), QStringLiteral("GRANEL_JOB"), job);
}

JobScope::JobScope(Transaction& transaction, const QString& job)
    : m_transaction(transaction), m_previous(transaction.job())
{
    m_transaction.setJob(job);
}

JobScope::~JobScope()
{
    // Exceptions must not leave a destructor, so any failure while restoring is swallowed.
    try {
        m_transaction.setJob(m_previous);
    } catch (...) {
        // A lost connection: nothing is left to tag.
    }
}

} // namespace db
