/*
 * Reads a report's catalogue (forms, tables, rows, columns), its stored figures and an
 * institution's details through statements run in the catalogue's transaction. Every query goes
 * through statement(), which keeps one statement per distinct SQL text and closes a reused one
 * before returning it, so each caller binds, executes and reads its rows before the next call with
 * the same text. The layout reads (the read* methods) sit behind public methods that store each
 * result in a map keyed by their arguments; figures, institution and the look-ups by short name
 * query every time. table() swaps annual table names for their quarterly twins when the kind is
 * Quarterly.
 */
#include "documents/DocumentCatalog.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace documents {

namespace {

// NULL becomes an empty optional, so a missing figure stays distinct from a stored 0.
std::optional<double> optionalNumber(const db::Value& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Only trailing whitespace goes, so leading spaces survive: "  Total  " gives "  Total".
QString trimmedRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

} // namespace

// Linear scan that returns the first row with that number, or nullptr; the pointer points into
// rows, so it is valid only while this TableFigures lives and rows is not changed.
const FigureRow* TableFigures::find(int nstr) const
{
    for (const FigureRow& r : rows)
        if (r.nstr == nstr)
            return &r;
    return nullptr;
}

DocumentCatalog::DocumentCatalog(db::Transaction& transaction, ReportKind kind)
    : m_tr(transaction), m_kind(kind)
{
}

DocumentCatalog::~DocumentCatalog() = default;

db::Statement& DocumentCatalog::statement(const QString& sql)
{
    // operator[] inserts an empty pointer for a new text, and std::map nodes never move, so the
    // returned reference stays valid while later statements are added.
    std::unique_ptr<db::Statement>& st = m_statements[sql];
    // A reused statement is closed first, so it can be bound and executed again even when an
    // earlier caller left rows unread.
    if (!st)
        st = std::make_unique<db::Statement>(m_tr, sql);
    else
        st->close();
    return *st;
}

QString DocumentCatalog::table(const char* annualName) const
{
    // Only fixed catalogue names ever reach the statement text.
    const QString name = QLatin1String(annualName);
    // Annual "stroki" stays "stroki"; quarterly it becomes "stroki_kvartal", while "data_obl"
    // becomes "data_kvartal" rather than "data_obl_kvartal".
    if (m_kind == ReportKind::Annual)
        return name;
    if (name == QLatin1String("data_obl"))
        return QStringLiteral("data_kvartal");
    return name + QStringLiteral("_kvartal");
}

std::optional<int> DocumentCatalog::formaOf(const QString& formShort)
{
    db::Statement& st =
        statement(QStringLiteral("select forma from tables where name_short = :s order by tabl"));
    st.set(QStringLiteral("s"), formShort);
    st.execute();
    // Rows come ordered by tabl, so the tabl 0 record, when present, is the one read; only this
    // first row is used.
    if (!st.next())
        return std::nullopt;
    const db::Value v = st.value(0);
    // Closed right after the single row, since the rest of the result is not needed.
    st.close();
    if (v.isNull())
        return std::nullopt;
    return int(v.toInt());
}

int DocumentCatalog::layoutYear(const QString& formShort, int year)
{
    db::Statement& st =
        statement(QStringLiteral("select max(yeary) from tables where name_short = :s and tabl = 0 "
                                 "and yeary <= :y"));
    st.set(QStringLiteral("s"), formShort);
    st.set(QStringLiteral("y"), year);
    // max() over no rows yields one NULL, turned into 0. Example: tabl 0 records for yeary 2003
    // and 2007 with year 2005 give 2003.
    const db::Value v = st.scalar();
    return v.isNull() ? 0 : int(v.toInt());
}

int DocumentCatalog::tableIdInLayoutYear(int y, int forma, int tabl)
{
    db::Statement& st =
        statement(QStringLiteral("select id_tabl from tables where yeary <= :y and forma = :f and "
                                 "tabl = :t and (max_yeary >= :y or max_yeary is null) "
                                 "order by yeary, id_tabl"));
    st.set(QStringLiteral("y"), y);
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("t"), tabl);
    st.execute();
    int id = 0;
    // Every matching row is read and the last one kept, so the result is the row with the greatest
    // yeary and, among those, the greatest id_tabl; a NULL max_yeary counts as still in force.
    while (st.next())
        id = int(st.value(0).toInt());
    return id;
}

QList<CatalogTable> DocumentCatalog::readFormTables(int forma, int y)
{
    db::Statement& st =
        statement(QStringLiteral("select id_tabl, tabl, name from tables where forma = :f and tabl > 0 "
                                 "and yeary <= :y and (max_yeary >= :y or max_yeary is null) "
                                 "order by tabl, yeary"));
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("y"), y);
    st.execute();
    // Older versions of a table stay in force unless their last year is set; the newest one stands
    // for the table (the document shows each table once).
    QList<CatalogTable> out;
    while (st.next()) {
        const CatalogTable t{int(st.value(0).toInt()), int(st.value(1).toInt()),
                             st.value(2).toString().trimmed()};
        // Rows arrive ordered by tabl then yeary, so versions of one table are adjacent and each
        // later one overwrites the earlier: tabl 2 in force from 2001 and from 2005 leaves only
        // the 2005 entry.
        if (!out.isEmpty() && out.last().tabl == t.tabl)
            out.last() = t;
        else
            out.append(t);
    }
    return out;
}

QList<CatalogTable> DocumentCatalog::quarterlyTablesWithFigures(int year, int idLpu)
{
    // Always reads the quarterly tables whatever the catalogue's kind; distinct leaves one entry
    // per table however many data rows it holds.
    db::Statement& st =
        statement(QStringLiteral("select distinct t.id_tabl, t.tabl, t.name from data_kvartal d "
                                 "join tables_kvartal t on d.id_tabl = t.id_tabl "
                                 "where d.yeary = :y and d.id_lpu = :l order by t.id_tabl"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("l"), idLpu);
    st.execute();
    QList<CatalogTable> out;
    while (st.next())
        out.append({int(st.value(0).toInt()), int(st.value(1).toInt()), st.value(2).toString().trimmed()});
    return out;
}

QList<CatalogRow> DocumentCatalog::readRows(int idTabl, bool rankBelowOneMeansUnordered)
{
    bool byRank = true;
    // Annual tables choose the order from one rang value; quarterly tables keep byRank true and
    // always order by rank, then number.
    if (m_kind == ReportKind::Annual) {
        db::Statement& first =
            statement(QStringLiteral("select first 1 rang from stroki where id_tabl = :id"));
        first.set(QStringLiteral("id"), idTabl);
        const db::Value rang = first.scalar();
        const int r = rang.isNull() ? 0 : int(rang.toInt());
        // The rang of a single row, with no order given, decides; NULL counts as 0. With the flag
        // a rang of -1 means ordering by number, without it -1 still means by rank; 0 means by
        // number either way. The two orders make two texts and so two cached statements.
        byRank = rankBelowOneMeansUnordered ? r >= 1 : r != 0;
    }
    // Without ranks the rows keep their numbers' order.
    db::Statement& st =
        statement(QStringLiteral("select nstr, rang, stroka from %1 where id_tabl = :id order by %2")
                      .arg(table("stroki"), byRank ? QStringLiteral("rang, nstr") : QStringLiteral("nstr")));
    st.set(QStringLiteral("id"), idTabl);
    st.execute();
    QList<CatalogRow> out;
    while (st.next())
        out.append(
            {int(st.value(0).toInt()), int(st.value(1).toInt()), trimmedRight(st.value(2).toString())});
    return out;
}

QList<CatalogColumn> DocumentCatalog::readColumns(int idTabl, int split, int block)
{
    QString where;
    // Example S = 5: block 1 keeps ncol 0..5 and block 2 keeps ncol 0 and 6 upwards; split 0, or
    // any block other than 1 or 2, adds no condition and returns every column.
    if (split > 0 && block == 1)
        where = QStringLiteral(" and ncol >= 0 and ncol <= :s");
    else if (split > 0 && block == 2)
        where = QStringLiteral(" and ((ncol = 0) or (ncol > :s))");
    const QString order =
        m_kind == ReportKind::Annual ? QStringLiteral("rang, ncol") : QStringLiteral("ncol");
    db::Statement& st = statement(QStringLiteral("select ncol, rang, grafa, format_col, format from %1 "
                                                 "where id_tabl = :id%2 order by %3")
                                      .arg(table("grafs"), where, order));
    st.set(QStringLiteral("id"), idTabl);
    // :s appears only in the filtered texts, so it is bound only then.
    if (!where.isEmpty())
        st.set(QStringLiteral("s"), split);
    st.execute();
    QList<CatalogColumn> out;
    // grafa and formatCol keep their spaces; only format is trimmed.
    while (st.next())
        out.append({int(st.value(0).toInt()), int(st.value(1).toInt()), st.value(2).toString(),
                    st.value(3).toString(), st.value(4).toString().trimmed()});
    return out;
}

int DocumentCatalog::readSplitColumn(int idTabl)
{
    // containing is a substring test on the title; the loop keeps the last match in rang, ncol
    // order, and 0 stays when none match.
    db::Statement& st =
        statement(QStringLiteral("select ncol from %1 where id_tabl = :id and grafa containing '->' "
                                 "order by rang, ncol")
                      .arg(table("grafs")));
    st.set(QStringLiteral("id"), idTabl);
    st.execute();
    int s = 0;
    while (st.next())
        s = int(st.value(0).toInt());
    return s;
}

std::optional<std::pair<int, int>> DocumentCatalog::readDataColumnRange(int idTabl)
{
    db::Statement& st =
        statement(QStringLiteral("select min(ncol), max(ncol) from %1 where id_tabl = :id and ncol <> 0")
                      .arg(table("grafs")));
    st.set(QStringLiteral("id"), idTabl);
    st.execute();
    // The aggregate always yields one row, so a table without a non-zero column shows as a NULL
    // minimum rather than as no row.
    if (!st.next() || st.value(0).isNull())
        return std::nullopt;
    return std::make_pair(int(st.value(0).toInt()), int(st.value(1).toInt()));
}

namespace {

// The layout of a table is read once for the catalogue's life: a batch builds many documents of
// the same forms.
template <typename Key, typename Value, typename Read>
const Value& remembered(std::map<Key, Value>& memory, const Key& key, Read read)
{
    // read() runs only on a miss, and nothing is stored if it throws; the public callers return
    // copies of the stored value.
    const auto found = memory.find(key);
    if (found != memory.end())
        return found->second;
    return memory.emplace(key, read()).first->second;
}

} // namespace

QList<CatalogTable> DocumentCatalog::formTables(int forma, int y)
{
    return remembered(m_formTables, std::make_pair(forma, y), [&] { return readFormTables(forma, y); });
}

QList<CatalogRow> DocumentCatalog::rows(int idTabl, bool rankBelowOneMeansUnordered)
{
    return remembered(m_rows, std::make_pair(idTabl, rankBelowOneMeansUnordered),
                      [&] { return readRows(idTabl, rankBelowOneMeansUnordered); });
}

QList<CatalogColumn> DocumentCatalog::columns(int idTabl, int split, int block)
{
    // Each (split, block) pair is its own entry, so block 1 and block 2 of one table are read and
    // kept separately.
    return remembered(m_columns, std::make_tuple(idTabl, split, block),
                      [&] { return readColumns(idTabl, split, block); });
}

int DocumentCatalog::splitColumn(int idTabl)
{
    return remembered(m_splits, idTabl, [&] { return readSplitColumn(idTabl); });
}

std::optional<std::pair<int, int>> DocumentCatalog::dataColumnRange(int idTabl)
{
    // An empty result is stored too, so a table without data columns is not queried again.
    return remembered(m_ranges, idTabl, [&] { return readDataColumnRange(idTabl); });
}

TableFigures DocumentCatalog::figures(int year, int idLpu, int idTabl, int kvartal)
{
    // Not remembered, since figures depend on year, institution and period; the two kinds build
    // different texts and so use separate statements, and kvartal is ignored for annual documents.
    QString sql = QStringLiteral("select * from %1 where yeary = :y and id_lpu = :l and id_tabl = :id")
                      .arg(table("data_obl"));
    if (m_kind == ReportKind::Quarterly)
        sql += QStringLiteral(" and kvartal = :k");
    sql += QStringLiteral(" order by nstr");
    db::Statement& st = statement(sql);
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("l"), idLpu);
    st.set(QStringLiteral("id"), idTabl);
    if (m_kind == ReportKind::Quarterly)
        st.set(QStringLiteral("k"), kvartal);
    st.execute();
    TableFigures out;
    std::array<int, 25> fields{};
    bool located = false;
    while (st.next()) {
        if (!located) {
            // Field positions are looked up once, on the first row, as every row of this statement
            // has the same fields; a DATA_k whose index is below 0 leaves that value empty.
            for (int k = 1; k <= 25; ++k)
                fields[size_t(k - 1)] = st.fieldIndex(QStringLiteral("DATA_%1").arg(k));
            located = true;
        }
        FigureRow row;
        row.nstr = int(st.value(QStringLiteral("NSTR")).toInt());
        for (size_t k = 0; k < 25; ++k)
            if (fields[k] >= 0)
                row.data[k] = optionalNumber(st.value(fields[k]));
        out.rows.push_back(row);
    }
    return out;
}

std::optional<InstitutionDetails> DocumentCatalog::institution(int idLpu)
{
    db::Statement& st =
        statement(QStringLiteral("select id_lpu, name_lpu, oms, index_punkt, punkt, fio_glavvr, fio_stat, "
                                 "telefon_glavvr, telefon_stat from %1 where id_lpu = :l")
                      .arg(table("lpu")));
    st.set(QStringLiteral("l"), idLpu);
    st.execute();
    if (!st.next())
        return std::nullopt;
    // NULL fields become empty strings and the rest are trimmed; idLpu is taken from the argument,
    // not from column 0.
    auto text = [&](int i) { return st.value(i).isNull() ? QString() : st.value(i).toString().trimmed(); };
    InstitutionDetails d;
    d.idLpu = idLpu;
    d.name = text(1);
    d.oms = text(2);
    d.indexPunkt = text(3);
    d.punkt = text(4);
    d.fioGlavVr = text(5);
    d.fioStat = text(6);
    d.telefonGlavVr = text(7);
    d.telefonStat = text(8);
    // Closed after the single row is read.
    st.close();
    return d;
}

} // namespace documents
