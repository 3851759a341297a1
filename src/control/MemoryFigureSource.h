// Figures and table layouts held in memory, answering like the server procedures: for tests of the
// evaluator and for callers that have already read what they need.
#pragma once

#include "control/FigureSource.h"
#include "control/RowExpression.h"

#include <map>
#include <set>
#include <tuple>

namespace control {

class MemoryFigureSource : public FigureSource
{
public:
    // The layout of a table (the same for every year and period): its rows in display order and
    // the number of its first column (read_data_kvartal's mincol).
    void addTable(int forma, int tabl, const QList<int>& rowsInDisplayOrder, int mincol = 1);

    // The stored row nstr of an institution; values[0] is field data_1.
    void setRow(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr,
                const QList<std::optional<double>>& values);

    // Makes every read of that row fail as a server error would.
    void failReadsOf(int forma, int tabl, int nstr);

    int readCount() const { return m_reads; }
    int expandCount() const { return m_expansions; }

    FigureRow readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr) override;
    QString zamenaPoslNew(int yeary, int kvartal, int forma, int tabl, const QString& strStart) override;

private:
    struct Layout
    {
        QList<RowExpression::Row> rows;
        int mincol = 1;
    };
    using TableKey = std::tuple<int, int>;
    using RowKey = std::tuple<int, int, int, int, int, int>;

    std::map<TableKey, Layout> m_tables;
    std::map<RowKey, QList<std::optional<double>>> m_figures;
    std::set<std::tuple<int, int, int>> m_failing;
    int m_reads = 0;
    int m_expansions = 0;
};

} // namespace control
