/*
 * Holds table layouts keyed by form and table, and figures keyed by the full read key.
 * `readDataKvartal` combines the two. `zamenaPoslNew` expands expressions with `RowExpression`
 * over the layout's rows. The counters record how many reads and expansions the evaluator asked
 * for.
 */
#include "control/MemoryFigureSource.h"

namespace control {

void MemoryFigureSource::addTable(int forma, int tabl, const QList<int>& rowsInDisplayOrder, int mincol)
{
    Layout layout;
    layout.mincol = mincol;
    for (int i = 0; i < rowsInDisplayOrder.size(); ++i)
        layout.rows.append({rowsInDisplayOrder[i], i + 1});
    m_tables[{forma, tabl}] = layout;
}

void MemoryFigureSource::setRow(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr,
                                const QList<std::optional<double>>& values)
{
    m_figures[{yeary, kvartal, idLpu, forma, tabl, nstr}] = values;
}

void MemoryFigureSource::failReadsOf(int forma, int tabl, int nstr)
{
    m_failing.insert({forma, tabl, nstr});
}

FigureRow MemoryFigureSource::readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl,
                                              int nstr)
{
    ++m_reads;
    // A failing row fails for every year, period and institution, and it is still counted as a
    // read.
    if (m_failing.contains({forma, tabl, nstr}))
        throw FigureSourceError("read_data_kvartal failed");
    FigureRow row;
    const auto layout = m_tables.find({forma, tabl});
    if (layout != m_tables.end())
        row.mincol = layout->second.mincol;
    // The answer always has 25 fields. Stored values beyond 25 are dropped, and missing ones stay
    // null. For an unknown table, `mincol` stays empty.
    row.data = QList<std::optional<double>>(25);
    const auto stored = m_figures.find({yeary, kvartal, idLpu, forma, tabl, nstr});
    if (stored != m_figures.end()) {
        for (int i = 0; i < stored->second.size() && i < row.data.size(); ++i)
            row.data[i] = stored->second[i];
    }
    return row;
}

QString MemoryFigureSource::zamenaPoslNew(int, int, int forma, int tabl, const QString& strStart)
{
    ++m_expansions;
    const auto layout = m_tables.find({forma, tabl});
    // An unknown table expands against an empty row list.
    return RowExpression::expand(strStart, layout == m_tables.end() ? QList<RowExpression::Row>()
                                                                    : layout->second.rows);
}

} // namespace control
