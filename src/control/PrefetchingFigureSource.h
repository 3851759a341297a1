// A database-backed FigureSource that reads a whole table at a time: the first question about a
// table of a year and period reads its version in force, its rows in display order and all of the
// institution's stored rows of it (three statements), and every later question about that table is
// answered from memory, with the same answers read_data_kvartal and zamena_posl_new would give
// (row expressions are expanded by RowExpression, which follows the procedure's rules). Meant for one
// control run over figures that do not change meanwhile; clear() forgets everything.
#pragma once

#include "control/FigureSource.h"
#include "control/RowExpression.h"

#include <map>
#include <memory>
#include <tuple>

namespace db {
class Statement;
class Transaction;
} // namespace db

namespace control {

class PrefetchingFigureSource : public FigureSource
{
public:
    explicit PrefetchingFigureSource(db::Transaction& transaction);
    ~PrefetchingFigureSource() override;

    FigureRow readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr) override;
    QString zamenaPoslNew(int yeary, int kvartal, int forma, int tabl, const QString& strStart) override;

    void clear();
    // Statements run so far (for measurements).
    int statementCount() const { return m_statements; }

private:
    struct Table
    {
        std::optional<int> idTabl;
        int mincol = 1;
        QList<RowExpression::Row> rows;
    };
    const Table& table(int yeary, int kvartal, int forma, int tabl);
    const std::map<int, QList<std::optional<double>>>& figures(int yeary, int kvartal, int idLpu, int forma,
                                                               int tabl);

    db::Transaction& m_transaction;
    std::map<std::tuple<int, int, int, int>, Table> m_tables;
    std::map<std::tuple<int, int, int, int, int>, std::map<int, QList<std::optional<double>>>> m_figures;
    // The figure selects, prepared once and run for every institution and table.
    std::unique_ptr<db::Statement> m_annualSelect;
    std::unique_ptr<db::Statement> m_quarterlySelect;
    int m_statements = 0;
};

} // namespace control
