/*
 * Builds a CampaignStatus for one year and period from whole-year selects. readCampaignStatus
 * reads the form columns, the districts and the table-to-form map, then fills a Sources of hashes
 * keyed by cellKey from stored figures, control outcomes, approvals and table locks; only then
 * does it walk the institutions and derive each cell's state from Sources. The table-to-form map
 * must exist before figures and locks are read, since those rows arrive keyed by table. Each
 * institution is then placed into a district by matching its swod text.
 */
#include "campaign/CampaignStatusReader.h"

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QHash>
#include <QSet>

namespace campaign {

namespace {

// (institution, form) as one hash key.
quint64 cellKey(int idLpu, int forma)
{
    // Institution in the high 32 bits, form in the low 32; casting through quint32 stops a
    // negative value from spilling sign bits into the other half, so distinct pairs give distinct
    // keys.
    return (quint64(quint32(idLpu)) << 32) | quint32(forma);
}

// swod holds the consolidation memberships districtOf matches; forms is the list formListNames
// reads.
struct Institution
{
    int idLpu = 0;
    QString name;
    QString swod;
    QString forms;
};

struct Figures
{
    QDateTime changedAt;
    QString changedAtText;
};

struct Outcome
{
    int failures = 0;
    QDateTime checkedAt;
};

// Per-cell data gathered before any cell is built; cellOf looks each cell up in all four.
struct Sources
{
    QHash<quint64, Figures> figures;
    QHash<quint64, Outcome> outcomes;
    QSet<quint64> approved;
    QHash<quint64, QString> openedBy;
};

// Asks the system catalogue, which stores names as given, so callers pass the table name in upper
// case.
bool tableExists(db::Transaction& tr, const QString& name)
{
    db::Statement st(tr, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = :n"));
    st.set(QStringLiteral("n"), name);
    return st.scalar().toInt() > 0;
}

QList<DistrictStatus> readDistricts(db::Transaction& tr)
{
    // nomer, then name, fixes the district order, which decides both the district districtOf picks
    // first and the order the sheet lists them.
    db::Statement st(tr, QStringLiteral("select raion, id_swod from raion order by nomer, raion"));
    st.execute();
    QList<DistrictStatus> out;
    while (st.next())
        out.append({st.value(0).toString().trimmed(), st.value(1).toInt(), {}});
    return out;
}

QList<FormColumn> readForms(db::Transaction& tr, const StatusRequest& r)
{
    QList<FormColumn> out;
    // Annual forms come from sel_form_list, with a blank short name falling back to "ф.N";
    // quarterly forms are every form of a quarterly table dated up to the year, always named
    // "ф.N".
    if (r.period == 0) {
        db::Statement st(
            tr, QStringLiteral("select forma, name_short from sel_form_list(:y, '') order by forma"));
        st.set(QStringLiteral("y"), r.year);
        st.execute();
        while (st.next()) {
            const int forma = st.value(0).toInt();
            const QString name = st.value(1).toString().trimmed();
            out.append({forma, name.isEmpty() ? QStringLiteral("ф.%1").arg(forma) : name});
        }
        return out;
    }
    db::Statement st(tr, QStringLiteral("select distinct forma from tables_kvartal where yeary <= :y and "
                                        "forma is not null order by forma"));
    st.set(QStringLiteral("y"), r.year);
    st.execute();
    while (st.next())
        out.append({st.value(0).toInt(), QStringLiteral("ф.%1").arg(st.value(0).toInt())});
    return out;
}

QList<Institution> readInstitutions(db::Transaction& tr, const StatusRequest& r)
{
    // lpu_kvartal keeps a form list per year for 2004 to 2014 only.
    const bool yearList = r.period > 0 && r.year >= 2004 && r.year <= 2014;
    // The fourth column is the form list: lpu.form annually, the year's column of lpu_kvartal
    // (year 2010 selects l.form2010), otherwise a null cast so the select keeps its shape and
    // formListNames sees an empty list.
    const QString forms = r.period == 0 ? QStringLiteral("l.form")
                          : yearList    ? QStringLiteral("l.form%1").arg(r.year)
                                        : QStringLiteral("cast(null as varchar(254))");
    const QString sql =
        r.period == 0
            ? QStringLiteral("select l.id_lpu, l.name_lpu, l.swod, %1 from lpu l where l.id_lpu > 1000 "
                             "and lpu_open_in_year(l.open_close, :y) = 1 order by l.id_lpu")
            : QStringLiteral("select l.id_lpu, l.name_lpu, l.swod, %1 from lpu_kvartal l where "
                             "l.id_lpu > 100 and lpu_open_in_year(l.open_close, :y) = 1 "
                             "order by l.id_lpu");
    // Only the column expression is spliced into the text; the year stays a bound parameter.
    db::Statement st(tr, sql.arg(forms));
    st.set(QStringLiteral("y"), r.year);
    st.execute();
    QList<Institution> out;
    while (st.next())
        out.append({st.value(0).toInt(), st.value(1).toString().trimmed(), st.value(2).toString(),
                    st.value(3).toString()});
    return out;
}

// Table key -> form, of the annual or quarterly catalogue.
QHash<int, int> readTableForms(db::Transaction& tr, bool quarterly)
{
    db::Statement st(
        tr, quarterly ? QStringLiteral("select id_tabl, forma from tables_kvartal where forma is not null")
                      : QStringLiteral("select id_tabl, forma from tables"));
    st.execute();
    QHash<int, int> out;
    while (st.next())
        out.insert(st.value(0).toInt(), st.value(1).toInt());
    return out;
}

// The time a saving program wrote as text (the locale's notation of its day), for rows kept
// without a server stamp; invalid when it reads as none of the usual notations.
QDateTime textTime(const QString& text)
{
    // Each format must match the whole text; the first that parses wins, and a bare date gives
    // midnight.
    for (const char* format : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy h:mm:ss", "dd.MM.yyyy hh:mm", "dd.MM.yyyy",
                               "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

// The last change of each institution's forms, from the stored rows grouped by table and save
// (every row of one save carries the same text). The server's stamp orders the saves; the
// text stands in for saves kept without one.
void readFigures(db::Transaction& tr, const StatusRequest& r, const QHash<int, int>& formOf, Sources& s)
{
    db::Statement st(
        tr, r.period == 0
                ? QStringLiteral("select id_lpu, id_tabl, max(update_stamp), update_time from data_obl "
                                 "where yeary = :y group by id_lpu, id_tabl, update_time")
                : QStringLiteral("select id_lpu, id_tabl, max(update_stamp), update_time from "
                                 "data_kvartal where yeary = :y and kvartal = :q "
                                 "group by id_lpu, id_tabl, update_time"));
    st.set(QStringLiteral("y"), r.year);
    if (r.period > 0)
        st.set(QStringLiteral("q"), r.period);
    st.execute();
    QHash<quint64, QDateTime> textTimes; // the text time of the save each cell shows, when unstamped
    while (st.next()) {
        // Rows of tables absent from the catalogue map are skipped.
        const auto form = formOf.constFind(st.value(1).toInt());
        if (form == formOf.cend())
            continue;
        const quint64 key = cellKey(st.value(0).toInt(), *form);
        // seen is taken before operator[] inserts a default entry, so it tells whether the cell
        // had an earlier row.
        const bool seen = s.figures.contains(key);
        Figures& f = s.figures[key];
        const QString text = st.value(3).toString().trimmed();
        const db::Value stamp = st.value(2);
        // The largest server stamp sets both the time and its text. Unstamped rows count only
        // while no stamp is known, and a stamped row arriving after them replaces their text.
        if (!stamp.isNull()) {
            if (!f.changedAt.isValid() || stamp.toDateTime() > f.changedAt) {
                f.changedAt = stamp.toDateTime();
                f.changedAtText = text;
            }
        } else if (!f.changedAt.isValid()) {
            const QDateTime t = textTime(text);
            // The first unstamped row is always kept; a later one replaces it only when its text
            // parses to a later time than the kept one, and a kept time that did not parse loses
            // to any that does.
            if (!seen || (t.isValid() && (!textTimes.value(key).isValid() || t > textTimes.value(key)))) {
                f.changedAtText = text;
                textTimes.insert(key, t);
            }
        }
    }
}

void readOutcomes(db::Transaction& tr, const StatusRequest& r, Sources& s)
{
    // Without this table nothing is read and no cell gets past FiguresPresent.
    if (!tableExists(tr, QStringLiteral("CONTROL_OUTCOME")))
        return;
    db::Statement st(tr, QStringLiteral("select id_lpu, forma, failures, checked_at from control_outcome "
                                        "where kind = :k and yeary = :y and kvartal = :q"));
    // kind is 1 for quarterly and 0 for annual, and kvartal is bound to the period, 0 for annual;
    // a repeated key keeps the last row read.
    st.set(QStringLiteral("k"), r.period > 0 ? 1 : 0);
    st.set(QStringLiteral("y"), r.year);
    st.set(QStringLiteral("q"), r.period);
    st.execute();
    while (st.next())
        s.outcomes.insert(cellKey(st.value(0).toInt(), st.value(1).toInt()),
                          {st.value(2).toInt(), st.value(3).toDateTime()});
}

void readApprovals(db::Transaction& tr, const StatusRequest& r, Sources& s)
{
    if (r.period > 0)
        return;
    db::Statement st(tr,
                     QStringLiteral("select id_lpu, forma from utver_form where yeary = :y and utver = 1"));
    st.set(QStringLiteral("y"), r.year);
    st.execute();
    while (st.next())
        s.approved.insert(cellKey(st.value(0).toInt(), st.value(1).toInt()));
}

void readOpenTables(db::Transaction& tr, const StatusRequest& r, const QHash<int, int>& formOf, Sources& s)
{
    // Locks are read for the whole year whatever the period; with several locked tables of one
    // form, the last row read names the holder.
    db::Statement st(tr, r.period == 0
                             ? QStringLiteral("select id_lpu, id_tabl, name from registr where yeary = :y "
                                              "and type_block = 0")
                             : QStringLiteral("select id_lpu, id_tabl, name from registr_kvartal where "
                                              "yeary = :y and type_block = 0"));
    st.set(QStringLiteral("y"), r.year);
    st.execute();
    while (st.next()) {
        const auto form = formOf.constFind(st.value(1).toInt());
        if (form != formOf.cend())
            s.openedBy.insert(cellKey(st.value(0).toInt(), *form), st.value(2).toString().trimmed());
    }
}

StatusCell cellOf(const Sources& s, int idLpu, int forma)
{
    StatusCell c;
    const quint64 key = cellKey(idLpu, forma);
    c.openedBy = s.openedBy.value(key);
    const auto figures = s.figures.constFind(key);
    if (figures != s.figures.cend()) {
        c.changedAt = figures->changedAt;
        c.changedAtText = figures->changedAtText;
    }
    const auto outcome = s.outcomes.constFind(key);
    if (outcome != s.outcomes.cend()) {
        c.failures = outcome->failures;
        c.checkedAt = outcome->checkedAt;
    }
    // Approval wins even with no figures stored. A control run decides the state only when it
    // started no earlier than the last stamped change, or when no stamp exists; example: changed
    // at 10:00, a failing run at 09:00 leaves FiguresPresent, while a clean run at 10:05 gives
    // ControlPassed.
    if (s.approved.contains(key)) {
        c.state = CellState::Approved;
    } else if (figures == s.figures.cend()) {
        c.state = CellState::NoFigures;
    } else if (outcome != s.outcomes.cend() &&
               (!figures->changedAt.isValid() || outcome->checkedAt >= figures->changedAt)) {
        // A run older than the last change says nothing about the figures as they are.
        c.state = outcome->failures > 0 ? CellState::ControlFailed : CellState::ControlPassed;
    } else {
        c.state = CellState::FiguresPresent;
    }
    return c;
}

int districtOf(const QList<DistrictStatus>& districts, const QString& swod)
{
    // Matches ":key:" inside swod, so key 12 is not found in ":112:"; key 0 never matches, and the
    // first district in read order wins.
    for (int d = 0; d < districts.size(); ++d)
        if (districts[d].consolidationKey > 0 &&
            swod.contains(QLatin1Char(':') + QString::number(districts[d].consolidationKey) +
                          QLatin1Char(':')))
            return d;
    return -1;
}

} // namespace

QString noDistrictName()
{
    return QStringLiteral("Вне районов");
}

bool formListNames(const QString& formList, int forma)
{
    if (formList.trimmed().isEmpty())
        return true;
    const QString f = QString::number(forma);
    // For form 12, "+30,12;" matches through ",12;", while ":30," has no closing colon and names
    // no form.
    for (const QChar before : {QLatin1Char(':'), QLatin1Char('+'), QLatin1Char(',')})
        for (const QChar after : {QLatin1Char(':'), QLatin1Char(','), QLatin1Char(';'), QLatin1Char('(')}) {
            // ":" opens only the ":f:" form; "+" and "," take ",", ";" and "(" after.
            if ((before == QLatin1Char(':')) != (after == QLatin1Char(':')))
                continue;
            if (formList.contains(before + f + after))
                return true;
        }
    return false;
}

CampaignStatus readCampaignStatus(db::Transaction& tr, const StatusRequest& request)
{
    CampaignStatus status;
    status.year = request.year;
    status.period = request.period;
    status.forms = readForms(tr, request);
    status.districts = readDistricts(tr);
    Sources sources;
    // Read once and shared by readFigures and readOpenTables, whose rows carry table keys.
    const QHash<int, int> formOf = readTableForms(tr, request.period > 0);
    readFigures(tr, request, formOf, sources);
    readOutcomes(tr, request, sources);
    readApprovals(tr, request, sources);
    readOpenTables(tr, request, formOf, sources);

    // Institutions matching no district gather here and are appended after every read district.
    DistrictStatus outside{noDistrictName(), 0, {}};
    for (const Institution& i : readInstitutions(tr, request)) {
        InstitutionStatus row{i.idLpu, i.name, {}};
        for (const FormColumn& f : status.forms)
            row.cells.append(formListNames(i.forms, f.forma) ? cellOf(sources, i.idLpu, f.forma)
                                                             : StatusCell{});
        const int d = districtOf(status.districts, i.swod);
        (d >= 0 ? status.districts[d] : outside).institutions.append(row);
    }
    // Empty districts are removed before the outside group is appended, and that group is added
    // only when it holds someone.
    status.districts.removeIf([](const DistrictStatus& d) { return d.institutions.isEmpty(); });
    if (!outside.institutions.isEmpty())
        status.districts.append(outside);
    return status;
}

} // namespace campaign
