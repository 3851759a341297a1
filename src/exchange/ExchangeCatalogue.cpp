// Catalogue and directory reads of the exchange services.
#include "exchange/ExchangeCatalogue.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace exchange {

namespace {

// Annual reports use lpu; every other report kind uses lpu_kvartal.
QString lpuTable(Report report)
{
    return report == Report::Annual ? QStringLiteral("lpu") : QStringLiteral("lpu_kvartal");
}

} // namespace

std::optional<ExchangeInstitution> ExchangeCatalogue::institution(db::Transaction& tr, Report report,
                                                                  const QString& name, int key)
{
    db::Statement st(tr);
    // A key above 0 wins over the name; with 0 or less, the trimmed name is compared with the
    // trimmed name_lpu.
    if (key > 0) {
        st.setSql(QStringLiteral("select id_lpu, swod from %1 where id_lpu = :k").arg(lpuTable(report)));
        st.set(QStringLiteral("k"), key);
    } else {
        st.setSql(
            QStringLiteral("select id_lpu, swod from %1 where trim(name_lpu) = :n").arg(lpuTable(report)));
        st.set(QStringLiteral("n"), name.trimmed());
    }
    st.execute();
    // Only the first matching row is read; when no row matches, the result is nullopt.
    if (!st.next())
        return std::nullopt;
    ExchangeInstitution found;
    found.idLpu = st.value(QStringLiteral("id_lpu")).toInt();
    found.swod = st.value(QStringLiteral("swod")).toString();
    st.close();
    // The statement is closed before the key is derived. A swod holding one of the markers :20: to
    // :43: gives that number, and otherwise the id itself is the key.
    found.key = ExchangeFormat::exchangeKey(found.idLpu, found.swod);
    return found;
}

int ExchangeCatalogue::layoutYear(db::Transaction& tr, int year, const QString& form)
{
    // The row with the highest id_tabl among the form's rows up to the year decides. With rows of
    // 2005 and 2009 and year 2008, the answer is 2005. No row gives null, which toInt turns into
    // 0.
    db::Statement st(tr, QStringLiteral("select yeary from tables where id_tabl = (select max(id_tabl) from "
                                        "tables where yeary <= :y and name_short = :f)"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("f"), form);
    return st.scalar().toInt();
}

QSet<int> ExchangeCatalogue::tablesInForce(db::Transaction& tr, int layoutYear, const QString& form)
{
    // The form's header rows (tabl = 0) give its forma. A table of that forma counts when it
    // starts by the year and ends no earlier, or never ends: with yeary 2004 and max_yeary 2007,
    // it counts for 2006 but not for 2008.
    db::Statement st(tr,
                     QStringLiteral("select id_tabl from tables where yeary <= :y and forma in "
                                    "(select distinct forma from tables where name_short = :f and tabl = 0) "
                                    "and tabl <> 0 and (max_yeary >= :y or max_yeary is null)"));
    st.set(QStringLiteral("y"), layoutYear);
    st.set(QStringLiteral("f"), form);
    st.execute();
    QSet<int> tables;
    while (st.next())
        tables.insert(st.value(0).toInt());
    return tables;
}

QSet<int> ExchangeCatalogue::members(db::Transaction& tr, Report report, const QString& needle,
                                     bool onlyInstitutions)
{
    // The optional key filter is spliced into the SQL text, while the needle goes as a parameter;
    // with onlyInstitutions false, rows with keys up to 1000 are returned too.
    db::Statement st(
        tr, QStringLiteral("select id_lpu from %1 where swod containing :s%2")
                .arg(lpuTable(report), onlyInstitutions ? QStringLiteral(" and id_lpu > 1000") : QString()));
    st.set(QStringLiteral("s"), needle);
    st.execute();
    QSet<int> keys;
    while (st.next())
        keys.insert(st.value(0).toInt());
    return keys;
}

QStringList ExchangeCatalogue::formNames(db::Transaction& tr, int year, int accessGroup)
{
    // For each forma, only the header rows of its latest year up to the given year are taken.
    db::Statement st(
        tr, QStringLiteral("select t.name_short from tables t where t.tabl = 0 and t.yeary = "
                           "(select max(c.yeary) from tables c where c.forma = t.forma and c.tabl = 0 "
                           "and c.yeary <= :y) order by t.forma, t.name_short"));
    st.set(QStringLiteral("y"), year);
    st.execute();
    QStringList names;
    while (st.next()) {
        const QString name = st.value(0).toString().trimmed();
        // Names are trimmed before the duplicate test, so two rows that differ only in trailing
        // spaces give one entry.
        if (name.isEmpty() || names.contains(name))
            continue;
        if (accessGroup == 4 && !name.contains(QStringLiteral("62")))
            continue;
        names << name;
    }
    return names;
}

QStringList ExchangeCatalogue::institutionNames(db::Transaction& tr, Report report)
{
    // As the tabs' institution lists: the consolidations (the hand-kept 47 and 48 among them) by
    // key, then the institutions by name.
    db::Statement st(
        tr, QStringLiteral("select name_lpu from %1 order by case when id_lpu > 1000 then 1 else 0 end, "
                           "case when id_lpu > 1000 then 0 else id_lpu end, name_lpu")
                .arg(lpuTable(report)));
    st.execute();
    QStringList names;
    while (st.next())
        names << st.value(0).toString().trimmed();
    return names;
}

} // namespace exchange
