#include "control/PrefetchingFigureSource.h"

#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"

namespace control {

namespace {
constexpr int DataFields = 25;
}

PrefetchingFigureSource::PrefetchingFigureSource(db::Transaction& transaction) : m_transaction(transaction) {}

PrefetchingFigureSource::~PrefetchingFigureSource() = default;

void PrefetchingFigureSource::clear()
{
    m_tables.clear();
    m_figures.clear();
}

const PrefetchingFigureSource::Table& PrefetchingFigureSource::table(int yeary, int kvartal, int forma,
                                                                     int tabl)
{
    const auto key = std::make_tuple(yeary, kvartal, forma, tabl);
    const auto found = m_tables.find(key);
    if (found != m_tables.end())
        return found->second;
    Table t;
    db::Procedure version(m_transaction, QStringLiteral("control_table_version"),
                          {"yeary", "kvartal", "forma", "tabl"});
    version.set("yeary", yeary);
    version.set("kvartal", kvartal);
    version.set("forma", forma);
    version.set("tabl", tabl);
    version.execute();
    ++m_statements;
    if (!version.value("id_tabl").isNull())
        t.idTabl = version.value("id_tabl").toInt();
    t.mincol = version.value("mincol").isNull() ? 1 : version.value("mincol").toInt();
    if (t.idTabl) {
        db::Procedure rows(m_transaction, QStringLiteral("control_table_rows"), {"kvartal", "id_tabl"});
        rows.set("kvartal", kvartal);
        rows.set("id_tabl", *t.idTabl);
        rows.open();
        ++m_statements;
        while (rows.next())
            t.rows.append({rows.value("nstr").toInt(), rows.value("rang").toInt()});
        rows.close();
    }
    return m_tables.emplace(key, t).first->second;
}

const std::map<int, QList<std::optional<double>>>&
PrefetchingFigureSource::figures(int yeary, int kvartal, int idLpu, int forma, int tabl)
{
    const auto key = std::make_tuple(yeary, kvartal, idLpu, forma, tabl);
    const auto found = m_figures.find(key);
    if (found != m_figures.end())
        return found->second;
    const Table& t = table(yeary, kvartal, forma, tabl);
    std::map<int, QList<std::optional<double>>> rows;
    if (t.idTabl) {
        QString fields;
        for (int i = 1; i <= DataFields; ++i)
            fields += QStringLiteral(", d.data_%1").arg(i);
        const bool annual = kvartal == 0;
        std::unique_ptr<db::Statement>& cached = annual ? m_annualSelect : m_quarterlySelect;
        if (!cached)
            cached = std::make_unique<db::Statement>(
                m_transaction,
                QStringLiteral("select d.nstr") + fields +
                    (annual ? QStringLiteral(" from data_obl d where d.yeary = :yeary and d.id_lpu = :id_lpu "
                                             "and d.id_tabl = :id_tabl")
                            : QStringLiteral(" from data_kvartal d where d.yeary = :yeary and d.kvartal = "
                                             ":kvartal and d.id_lpu = :id_lpu and d.id_tabl = :id_tabl")));
        db::Statement& select = *cached;
        select.set("yeary", yeary);
        if (!annual)
            select.set("kvartal", kvartal);
        select.set("id_lpu", idLpu);
        select.set("id_tabl", *t.idTabl);
        select.execute();
        ++m_statements;
        while (select.next()) {
            QList<std::optional<double>> data;
            data.reserve(DataFields);
            for (int i = 1; i <= DataFields; ++i) {
                const db::Value v = select.value(i);
                data.append(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
            }
            rows.emplace(select.value(0).toInt(), data);
        }
    }
    return m_figures.emplace(key, std::move(rows)).first->second;
}

FigureRow PrefetchingFigureSource::readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl,
                                                   int nstr)
{
    try {
        FigureRow row;
        row.mincol = table(yeary, kvartal, forma, tabl).mincol;
        const auto& stored = figures(yeary, kvartal, idLpu, forma, tabl);
        const auto found = stored.find(nstr);
        row.data = found != stored.end() ? found->second : QList<std::optional<double>>(DataFields);
        return row;
    } catch (const db::Error& e) {
        throw FigureSourceError(e.message().toStdString());
    }
}

QString PrefetchingFigureSource::zamenaPoslNew(int yeary, int kvartal, int forma, int tabl,
                                               const QString& strStart)
{
    try {
        return RowExpression::expand(strStart, table(yeary, kvartal, forma, tabl).rows);
    } catch (const db::Error& e) {
        throw FigureSourceError(e.message().toStdString());
    }
}

} // namespace control
