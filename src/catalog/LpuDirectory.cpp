/*
 * Answers look-ups on the institution directory. Each method opens its own transaction with
 * readParameters(), binds its parameters, collects the result and commits before returning. The
 * look-ups cover the institutions in use, the names of the consolidations in a colon membership
 * text, the first district entry for an institution, and the institution registered for a machine
 * key.
 */
#include "catalog/LpuDirectory.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace catalog {

QList<LpuRow> LpuDirectory::actualList()
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select l.id_lpu, l.name_lpu, l.swod from lpu l "
                                        "join sp_get_id_lpu_actual_list sp on sp.id_lpu=l.id_lpu"));
    st.execute();
    QList<LpuRow> rows;
    while (st.next())
        rows << LpuRow{st.value(QStringLiteral("id_lpu")).toInt(),
                       st.value(QStringLiteral("name_lpu")).toString(),
                       st.value(QStringLiteral("swod")).toString()};
    tr.commit();
    return rows;
}

QStringList LpuDirectory::consolidationNames(const QString& swod)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    // Each id taken from the colon text is joined against lpu, so an id with no directory row
    // gives no name.
    db::Statement st(tr, QStringLiteral("select l.name_lpu from lpu l join sp_list_to_rows(:s, ':') as r "
                                        "on l.id_lpu=r.id"));
    st.set(QStringLiteral("s"), swod);
    st.execute();
    QStringList names;
    while (st.next())
        names << st.value(QStringLiteral("name_lpu")).toString();
    tr.commit();
    return names;
}

QString LpuDirectory::raionOf(int idLpu)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    // Only the first row of the procedure's result is read.
    db::Statement st(tr, QStringLiteral("select first 1 raion_name from sp_get_raion_for_lpu_list(:id)"));
    st.set(QStringLiteral("id"), idLpu);
    const QString raion = st.scalar().toString();
    tr.commit();
    return raion;
}

std::optional<int> LpuDirectory::registeredLpu(const QString& machineKey)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select name, reg_idlpu from registr_lpu where name = :name"));
    st.set(QStringLiteral("name"), machineKey);
    st.execute();
    std::optional<int> key;
    // The first row whose trimmed name equals the key and whose reg_idlpu is not null supplies the
    // result. Later rows are stepped through but ignored. With no such row, the result stays
    // empty.
    while (st.next())
        if (!key && st.value(QStringLiteral("name")).toString().trimmed() == machineKey &&
            !st.value(QStringLiteral("reg_idlpu")).isNull())
            key = st.value(QStringLiteral("reg_idlpu")).toInt();
    tr.commit();
    return key;
}

} // namespace catalog
