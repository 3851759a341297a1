// A database-backed FigureSource that reads a whole table at a time: the first question about a
// table of a year and period reads its version in force, its rows in display order and all of the
// institution's stored rows of it (three statements), and every later question about that table is
// answered from memory, with the same answers read_data_kvartal and zamena_posl_new would give
// (row expressions are expanded by RowExpression, which follows the procedure's rules). Meant for one
// control run over figures that do not change meanwhile; clear() forgets everything.
//
// For a run over every form of an institution, setWholeInstitution(true) reads all of an
// institution's stored rows of a year and period with the first question about any of its tables
// (one select), and the annual layouts of the year (every table's version in force and its first
// column: one select; a table's rows when a row expression first needs them), and answers every
// table from them.
#pragma once

#include "control/FigureSource.h"
#include "control/RowExpression.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace db {
class Procedure;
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
    void setWholeInstitution(bool whole) { m_wholeInstitution = whole; }
    // Statements run so far (for measurements).
    int statementCount() const { return m_statements; }

private:
    struct Table
    {
        std::optional<int> idTabl;
        int mincol = 1;
        QList<RowExpression::Row> rows;
        bool rowsRead = true; // false: rows not read yet (a layout read with the others)
    };
    Table& table(int yeary, int kvartal, int forma, int tabl);
    // The table's rows in display order, read now when they have not been.
    const QList<RowExpression::Row>& rowsOf(Table& table);
    // Every annual table version in force in the year, with its first column and rows.
    void readLayouts(int yeary);
    using StoredRows = std::map<int, QList<std::optional<double>>>; // nstr -> data_1 .. data_25
    const StoredRows& figures(int yeary, int kvartal, int idLpu, int forma, int tabl);
    // Runs the figure select of the year, period and institution, for one table or (no idTabl)
    // all of them, and files every row under its table.
    void readFigures(int yeary, int kvartal, int idLpu, std::optional<int> idTabl,
                     std::map<int, StoredRows>& byTable);

    db::Transaction& m_transaction;
    std::map<std::tuple<int, int, int, int>, Table> m_tables;
    std::map<std::tuple<int, int, int, int, int>, StoredRows> m_figures;
    // Whole institutions read at once: (yeary, kvartal, idLpu) -> id_tabl -> rows.
    std::map<std::tuple<int, int, int>, std::map<int, StoredRows>> m_institutions;
    // Row expressions expanded so far: (yeary, kvartal, forma, tabl, expression) -> expansion.
    std::map<std::tuple<int, int, int, int, QString>, QString> m_expansions;
    bool m_wholeInstitution = false;
    // The table of the last figure read: (yeary, kvartal, idLpu, forma, tabl), its first column,
    // its stored rows (in m_figures).
    struct LastRead
    {
        std::tuple<int, int, int, int, int> key;
        int mincol = 1;
        const StoredRows* rows = nullptr;
    } m_last;
    std::set<int> m_layoutYears; // years whose annual layouts were read at once
    // The statements, prepared once and run for every institution and table: the figure selects
    // (one table, every table; annual, quarterly), the table version and the table's rows.
    std::unique_ptr<db::Statement> m_selects[2][2];
    std::unique_ptr<db::Procedure> m_version;
    std::unique_ptr<db::Procedure> m_rows;
    std::unique_ptr<db::Statement> m_annualRows; // the rows of a layout read with the others
    int m_statements = 0;
};

} // namespace control
