// Catalogue reads of the query tab.
#include "queries/QueryCatalog.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace queries {

namespace {

// Every text read through this helper is trimmed on both sides.
QString str(const db::Statement& st, const char* field)
{
    return st.value(QString::fromLatin1(field)).toString().trimmed();
}

// Executes st and wraps each key in colons, so two rows give ":101::102:". No rows give an empty
// text. Callers can then test membership by looking for ":k:".
QString keyList(db::Statement& st)
{
    QString out;
    st.execute();
    while (st.next())
        out +=
            QLatin1Char(':') + QString::number(st.value(QStringLiteral("ID_LPU")).toInt()) + QLatin1Char(':');
    return out;
}

} // namespace

// The subquery takes the form number of formShort among the years up to year. The outer query
// takes the largest table key of that form and tabl up to year. No match yields null, which is
// returned as 0.
int QueryCatalog::annualTableKey(int year, const QString& formShort, const QString& tabl)
{
    db::Statement st(
        m_tr, QStringLiteral("select max(id_tabl) from tables where yeary <= :y and forma = "
                             "(select distinct forma from tables where yeary <= :y and name_short = :s) "
                             "and tabl = :t"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("s"), formShort.trimmed());
    st.set(QStringLiteral("t"), tabl.trimmed());
    const db::Value v = st.scalar();
    return v.isNull() ? 0 : v.toInt();
}

QList<ListItem> QueryCatalog::rowsOf(const QString& sql, int idTabl)
{
    db::Statement st(m_tr, sql);
    st.set(QStringLiteral("k"), idTabl);
    st.execute();
    QList<ListItem> out;
    while (st.next())
        out.append({str(st, "NSTR"), str(st, "STROKA")});
    return out;
}

// Only the rank of one row, the first the database returns, decides the order. If that rank is
// null or 0, the rows come back in the database's own order.
QList<ListItem> QueryCatalog::annualRows(int idTabl)
{
    db::Statement rank(m_tr, QStringLiteral("select first 1 rang from stroki where id_tabl = :k"));
    rank.set(QStringLiteral("k"), idTabl);
    const db::Value first = rank.scalar();
    const bool ranked = !first.isNull() && first.toInt() != 0;
    return rowsOf(ranked ? QStringLiteral("select nstr, stroka from stroki where id_tabl = :k order by rang")
                         : QStringLiteral("select nstr, stroka from stroki where id_tabl = :k"),
                  idTabl);
}

// Columns with ncol 0 or below are left out, unlike annualRows, which returns every row.
QList<ListItem> QueryCatalog::annualColumns(int idTabl)
{
    db::Statement st(
        m_tr, QStringLiteral("select ncol, grafa from grafs where id_tabl = :k and ncol > 0 order by rang"));
    st.set(QStringLiteral("k"), idTabl);
    st.execute();
    QList<ListItem> out;
    while (st.next())
        out.append({str(st, "NCOL"), str(st, "GRAFA")});
    return out;
}

// The record with tabl = 0 carries the form number of a short name. When year is 0 or negative,
// neither the year filter nor its parameter is used. The first column of the first row is the
// result.
std::optional<int> QueryCatalog::formNumber(const QString& formShort, int year)
{
    db::Statement st(
        m_tr, year > 0
                  ? QStringLiteral("select first 1 forma from tables where yeary <= :y and "
                                   "name_short = :s and tabl = 0")
                  : QStringLiteral("select first 1 forma from tables where name_short = :s and tabl = 0"));
    if (year > 0)
        st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("s"), formShort.trimmed());
    st.execute();
    if (!st.next())
        return std::nullopt;
    return st.value(0).toInt();
}

// Same pattern as annualTableKey, but found by name in the quarterly catalogue; null is returned
// as 0.
int QueryCatalog::quarterlyTableKey(int year, const QString& name)
{
    db::Statement st(
        m_tr, QStringLiteral("select max(id_tabl) from tables_kvartal where yeary <= :y and name = :n"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("n"), name.trimmed());
    const db::Value v = st.scalar();
    return v.isNull() ? 0 : v.toInt();
}

QList<ListItem> QueryCatalog::quarterlyRows(int idTabl)
{
    return rowsOf(QStringLiteral("select nstr, stroka from stroki_kvartal where id_tabl = :k"), idTabl);
}

QList<ListItem> QueryCatalog::quarterlyColumns(int idTabl)
{
    db::Statement st(m_tr,
                     QStringLiteral("select ncol, grafa from grafs_kvartal where id_tabl = :k and ncol > 0"));
    st.set(QStringLiteral("k"), idTabl);
    st.execute();
    QList<ListItem> out;
    while (st.next())
        out.append({str(st, "NCOL"), str(st, "GRAFA")});
    return out;
}

// Unlike quarterlyTableKey, this needs an exact year match. It tries year, year-1 and so on for
// kYearSearchDepth years, re-executing the same statement each time. The cursor is closed before
// the found pair is returned.
std::optional<std::pair<int, QString>> QueryCatalog::quarterlyFormTable(const QString& name, int year)
{
    db::Statement st(m_tr,
                     QStringLiteral("select forma, tabl from tables_kvartal where name = :n and yeary = :y"));
    st.set(QStringLiteral("n"), name.trimmed());
    for (int y = year; y > year - kYearSearchDepth; --y) {
        st.set(QStringLiteral("y"), y);
        st.execute();
        if (st.next()) {
            std::pair<int, QString> found{st.value(QStringLiteral("FORMA")).toInt(), str(st, "TABL")};
            st.close();
            return found;
        }
    }
    return std::nullopt;
}

// The annual catalogue has no year column, so one read serves every year.
QList<ListItem> QueryCatalog::annualSections()
{
    db::Statement st(m_tr,
                     QStringLiteral("select n_razd, pokazat from pokazat where n_razd <> 0 and n_pokaz = 0 "
                                    "order by n_razd"));
    st.execute();
    QList<ListItem> out;
    while (st.next())
        out.append({str(st, "N_RAZD"), str(st, "POKAZAT")});
    return out;
}

// Returns the sections of the first year, going down from year, that has any. After
// kYearSearchDepth empty years the result is empty.
QList<ListItem> QueryCatalog::quarterlySections(int year)
{
    db::Statement st(m_tr, QStringLiteral("select n_razd, pokazat from pokazat_kvartal where yeary = :y and "
                                          "n_razd <> 0 and n_pokaz = 0 order by n_razd"));
    for (int y = year; y > year - kYearSearchDepth; --y) {
        st.set(QStringLiteral("y"), y);
        st.execute();
        QList<ListItem> out;
        while (st.next())
            out.append({str(st, "N_RAZD"), str(st, "POKAZAT")});
        if (!out.isEmpty())
            return out;
    }
    return {};
}

// Field names are compared without case, so year 2015 finds a column such as "formula2015".
QString QueryCatalog::formulaOf(const db::Statement& st, int year) const
{
    // A catalogue may keep one formula column per year ("formula2015"); the plain column serves
    // every year otherwise.
    const QString perYear = QStringLiteral("FORMULA%1").arg(year);
    for (int i = 0; i < st.fieldCount(); ++i)
        if (st.fieldName(i).compare(perYear, Qt::CaseInsensitive) == 0)
            return st.value(i).toString().trimmed();
    return st.value(QStringLiteral("FORMULA")).toString().trimmed();
}

// For annual reads the depth is 1 and the year is never bound, so one execution returns its rows,
// even none. For quarterly reads, each earlier year is tried until one has rows. The formula is
// still chosen by the year asked for, not by the year the rows came from.
QList<Indicator> QueryCatalog::indicators(const QString& sql, int section, int year, bool quarterly)
{
    db::Statement st(m_tr, sql);
    st.set(QStringLiteral("r"), section);
    const int depth = quarterly ? kYearSearchDepth : 1;
    for (int y = year; y > year - depth; --y) {
        if (quarterly)
            st.set(QStringLiteral("y"), y);
        st.execute();
        QList<Indicator> out;
        while (st.next())
            out.append({section, QString(), st.value(QStringLiteral("N_POKAZ")).toInt(), str(st, "POKAZAT"),
                        formulaOf(st, year)});
        if (!out.isEmpty() || !quarterly)
            return out;
    }
    return {};
}

QList<Indicator> QueryCatalog::annualIndicators(int section, int year)
{
    return indicators(
        QStringLiteral("select * from pokazat where n_pokaz <> 0 and n_razd = :r order by n_pokaz"), section,
        year, false);
}

QList<Indicator> QueryCatalog::quarterlyIndicators(int section, int year)
{
    return indicators(QStringLiteral("select * from pokazat_kvartal where yeary = :y and n_pokaz <> 0 and "
                                     "n_razd = :r order by n_pokaz"),
                      section, year, true);
}

// Reads the whole section again and searches it in order; the first indicator with that number
// wins.
std::optional<Indicator> QueryCatalog::annualIndicator(int section, int number, int year)
{
    for (const Indicator& i : annualIndicators(section, year))
        if (i.number == number)
            return i;
    return std::nullopt;
}

std::optional<Indicator> QueryCatalog::quarterlyIndicator(int section, int number, int year)
{
    for (const Indicator& i : quarterlyIndicators(section, year))
        if (i.number == number)
            return i;
    return std::nullopt;
}

// An indicator text containing " врач" gives table 1000 only, and " средни" gives table 1001 only.
// Any other text gives both tables, rows of 1000 first. A table with no key up to year is skipped,
// so the list can be empty.
QStringList QueryCatalog::specialtyItems(int year, const QString& indicatorText)
{
    QList<int> tables;
    if (indicatorText.contains(QStringLiteral(" врач")))
        tables = {1000};
    else if (indicatorText.contains(QStringLiteral(" средни")))
        tables = {1001};
    else
        tables = {1000, 1001};
    QStringList out;
    db::Statement key(
        m_tr,
        QStringLiteral("select max(id_tabl) from tables where yeary <= :y and forma = 17 and tabl = :t"));
    for (int t : tables) {
        key.set(QStringLiteral("y"), year);
        key.set(QStringLiteral("t"), t);
        const db::Value k = key.scalar();
        if (k.isNull())
            continue;
        for (const ListItem& r :
             rowsOf(QStringLiteral("select nstr, stroka from stroki where id_tabl = :k order by rang"),
                    k.toInt()))
            out << listitem::rowItem(r.number, r.name);
    }
    return out;
}

// Without a table key the list is empty. The quarterly and annual catalogues differ only in their
// table names.
QStringList QueryCatalog::bedProfileItems(int year, bool quarterly)
{
    db::Statement key(m_tr, quarterly
                                ? QStringLiteral("select max(id_tabl) from tables_kvartal where yeary <= :y "
                                                 "and forma = 30 and tabl = 3100")
                                : QStringLiteral("select max(id_tabl) from tables where yeary <= :y and "
                                                 "forma = 30 and tabl = 3100"));
    key.set(QStringLiteral("y"), year);
    const db::Value k = key.scalar();
    if (k.isNull())
        return {};
    QStringList out;
    for (const ListItem& r :
         rowsOf(quarterly ? QStringLiteral("select nstr, stroka from stroki_kvartal where "
                                           "id_tabl = :k order by rang")
                          : QStringLiteral("select nstr, stroka from stroki where id_tabl = :k "
                                           "order by rang"),
                k.toInt()))
        out << listitem::rowItem(r.number, r.name);
    return out;
}

// For example, consolidation 2 gives the pattern "%:2:%", which matches a swod listing ":2:" but
// not ":12:". Only keys above 100 are returned.
QString QueryCatalog::membersOf(int consolidation)
{
    db::Statement st(m_tr, QStringLiteral("select id_lpu from lpu where id_lpu > 100 and swod like :m"));
    st.set(QStringLiteral("m"), QStringLiteral("%:%1:%").arg(consolidation));
    return keyList(st);
}

// One key is left out by the query itself.
QString QueryCatalog::typeFourteenKeys()
{
    db::Statement st(m_tr,
                     QStringLiteral("select l.id_lpu from lpu l join lpu_type lt on lt.id_lpu = l.id_lpu "
                                    "where lt.id_lpu_type = 14 and l.id_lpu <> 2516900"));
    return keyList(st);
}

} // namespace queries
