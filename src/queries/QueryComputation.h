// computeSheet: computes every expression of the query sheet for its institution, year and period.
// Population phrases become numbers of the institution's area, "period" its day count, and the
// control rule evaluator computes the rest from the figures. A cell that cannot be computed shows
// "Err" and the run goes on.
#pragma once

#include "common/FixedPoint.h"
#include "queries/Population.h"
#include "queries/QueryTypes.h"

#include <QHash>
#include <QLocale>

namespace control {
class FigureSource;
}
namespace db {
class Transaction;
}
namespace sheet {
class Sheet;
}
namespace ui {
class Progress;
}

namespace queries {

// The expression of one result cell and what it is computed for, as the sheet gives them.
struct QueryCell
{
    QString expression;
    QString keyText;
    QString periodText;
    QString yearText;
};

struct ComputationSummary
{
    int computed = 0;
    int failed = 0;
    QStringList faults; // formulas of the sheet that are error values (Sheet::formulaFaults)
    bool cancelled = false;
};

class QueryComputation
{
public:
    // swod: the membership text of every institution of lpu, by key.
    QueryComputation(const PopulationTable& population, const QHash<int, QString>& swod,
                     control::FigureSource& figures, const QLocale& locale = QLocale());

    // Membership texts from "select id_lpu, swod from lpu".
    static QHash<int, QString> readMemberships(db::Transaction& transaction);

    // Computes every cell of the sheet's extent (rows 9 to the last row named in column 2 or 7,
    // item or institution columns up to the last one named in row 1, however far the sheet goes).
    // Stops between cells when progress says cancelled; cells computed so far stay.
    // Formerly RashetFormul.
    ComputationSummary computeSheet(sheet::Sheet& sheet, QueryLayout layout, ui::Progress& progress);

    // One cell: the value, or nothing with the reason in why.
    std::optional<FixedPoint> compute(const QueryCell& cell, QueryLayout layout, QString* why = nullptr);

    // The text the expression is evaluated as (phrases and "period" replaced, blanks removed).
    std::optional<QString> preparedExpression(const QueryCell& cell, QueryLayout layout, QString* why);

    // Extent of the computation: last item or institution column and last row.
    static int lastColumn(const sheet::Sheet& sheet);
    static int lastRow(const sheet::Sheet& sheet);
    static QueryCell cellAt(const sheet::Sheet& sheet, QueryLayout layout, int row, int col);

private:
    const PopulationTable& m_population;
    const QHash<int, QString>& m_swod;
    QHash<int, int> m_areas; // area key of each institution met so far
    control::FigureSource& m_figures;
    QLocale m_locale;
};

} // namespace queries
