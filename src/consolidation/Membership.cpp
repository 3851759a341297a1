// Membership lists read from lpu and the list procedures.
#include "consolidation/Membership.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace consolidation {

// Example: key 47 gives ":47:", and the colons keep key 4 (":4:") from matching inside it.
QString swodToken(int key)
{
    return u':' + QString::number(key) + u':';
}

// A plain substring test, so it relies on the stored text wrapping each key in colons as swodToken
// does.
bool isMemberOf(const QString& swod, int key)
{
    return swod.contains(swodToken(key));
}

bool isHandKept(int key)
{
    return key == 47 || key == 48;
}

namespace {

// Column 0 is read as the key and column 1 as the trimmed name, so each query passed here must
// select them in that order.
QList<ListEntry> readEntries(db::Statement& st)
{
    QList<ListEntry> entries;
    st.execute();
    while (st.next())
        entries.append({st.value(0).toInt(), st.value(1).toString().trimmed()});
    return entries;
}

} // namespace

QList<ListEntry> readForms(db::Transaction& tr)
{
    db::Statement st(tr, QStringLiteral("select f_n as num, f_name as name from sp_get_form_list"));
    return readEntries(st);
}

// Keys below 1000 are the consolidations, listed in key order.
QList<ListEntry> readConsolidations(db::Transaction& tr)
{
    db::Statement st(tr, QStringLiteral("select l.id_lpu, l.name_lpu from lpu l where l.id_lpu<1000 "
                                        "order by l.id_lpu"));
    return readEntries(st);
}

// The condition binds :y, so every statement that appends it must set y.
QString openInYearCondition()
{
    // The same function sost_swod decides membership with.
    return QStringLiteral("lpu_open_in_year(l.open_close, :y) = 1");
}

// Members are keys above 1000 whose swod text names the consolidation and that are open in the
// given year, in key order.
QList<ListEntry> readMembers(db::Transaction& tr, int consolidationKey, int year)
{
    db::Statement st(tr, QStringLiteral("select l.id_lpu, l.name_lpu from lpu l "
                                        "where l.id_lpu>1000 and l.swod containing :s and ") +
                             openInYearCondition() + QStringLiteral(" order by l.id_lpu"));
    st.set(QStringLiteral("s"), swodToken(consolidationKey));
    st.set(QStringLiteral("y"), year);
    return readEntries(st);
}

QString membersCaption(const QString& consolidationName, int count)
{
    return QStringLiteral("Состав свода '%1' (%2 ЛПУ)").arg(consolidationName).arg(count);
}

QString districtOf(db::Transaction& tr, int lpuKey)
{
    // "first 1" keeps a single district when the procedure returns several.
    db::Statement st(tr, QStringLiteral("select first 1 raion_name from sp_get_raion_for_lpu_list(:id)"));
    st.set(QStringLiteral("id"), lpuKey);
    return st.scalar().toString().trimmed();
}

} // namespace consolidation
