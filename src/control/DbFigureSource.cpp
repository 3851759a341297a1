/*
 * Wraps two server procedures that are created once in the constructor, bound to the caller's
 * transaction, and reused for every call. Each method sets all parameters, executes the procedure,
 * reads its output fields and turns any db::Error into FigureSourceError, so the evaluator has
 * only one exception type to catch.
 */
#include "control/DbFigureSource.h"

#include "db/Error.h"
#include "db/Procedure.h"

namespace control {

namespace {
// The output fields data_1 to data_25 are read for each row.
constexpr int DataFields = 25;
}

DbFigureSource::DbFigureSource(db::Transaction& transaction)
    : m_read(std::make_unique<db::Procedure>(
          transaction, QStringLiteral("read_data_kvartal"),
          QStringList{"yeary", "kvartal", "id_lpu", "forma", "tabl", "nstr"})),
      m_expand(std::make_unique<db::Procedure>(transaction, QStringLiteral("zamena_posl_new"),
                                               QStringList{"yeary", "kvartal", "forma", "tabl", "str_start"}))
{
}

DbFigureSource::~DbFigureSource() = default;

FigureRow DbFigureSource::readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr)
{
    try {
        m_read->set("yeary", yeary);
        m_read->set("kvartal", kvartal);
        m_read->set("id_lpu", idLpu);
        m_read->set("forma", forma);
        m_read->set("tabl", tabl);
        m_read->set("nstr", nstr);
        m_read->execute();
        FigureRow row;
        const db::Value mincol = m_read->value("mincol");
        // A null mincol leaves row.mincol as FigureRow initialises it.
        if (!mincol.isNull())
            row.mincol = mincol.toInt();
        row.data.reserve(DataFields);
        for (int i = 1; i <= DataFields; ++i) {
            const db::Value v = m_read->value(QStringLiteral("data_%1").arg(i));
            // A null field stays an empty optional, so a missing figure is not confused with zero;
            // position i-1 holds data_i.
            row.data.append(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
        }
        return row;
    } catch (const db::Error& e) {
        // Only the message text crosses over, as a std::string.
        throw FigureSourceError(e.message().toStdString());
    }
}

QString DbFigureSource::zamenaPoslNew(int yeary, int kvartal, int forma, int tabl, const QString& strStart)
{
    try {
        m_expand->set("yeary", yeary);
        m_expand->set("kvartal", kvartal);
        m_expand->set("forma", forma);
        m_expand->set("tabl", tabl);
        m_expand->set("str_start", strStart);
        m_expand->execute();
        // The expanded row expression is the procedure's str_end output, read as text.
        return m_expand->value("str_end").toString();
    } catch (const db::Error& e) {
        throw FigureSourceError(e.message().toStdString());
    }
}

} // namespace control
