// The contributors of a consolidated figure: the member institutions whose stored figure of the same
// year, table, row and column is positive. A double click on the annual sheet of a consolidation
// names the figure (annualFigureAt); the window "Состав свода" shows the contributors.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}
namespace sheet {
class Sheet;
}

namespace consolidation {

struct Contributor
{
    int key = 0;
    QString name;
    double value = 0;
};

// One figure of a consolidation in the annual sheet.
struct AnnualFigure
{
    int year = 0;
    int idTabl = 0;
    int nstr = 0;
    int field = 0;  // k of data_k
    int column = 0; // the column's number in the catalogue (ncol)
    int idSwod = 0;
    QString form;
    QString table;
};

// What the open annual table tells about the clicked cell.
struct AnnualSheetContext
{
    int year = 0;
    int key = 0; // the institution or consolidation of the open table
    int idTabl = 0;
    QString form;
    QString table;
    int firstDataRow = 0;
    int lastDataRow = 0;
};

// The figure under a double click, or nothing: only for a consolidation (key below 1000), a data
// row, and a column whose year row (the last fixed row) shows the reporting year. Data column k
// counts the reporting-year columns from sheet column 5 to the clicked one; the row number is in
// sheet column 3 and the catalogue column number in the row above the year row.
std::optional<AnnualFigure> annualFigureAt(const sheet::Sheet& sheet, const AnnualSheetContext& context,
                                           int row, int col);

// "Состав свода:  год - [Y]; [form]; таблица - [T]; строка - [R]; графа - [C]" (the table without a
// leading "+").
QString contentCaption(const AnnualFigure& figure);

// The members with a positive figure (key, name, value), as the database returns them.
QList<Contributor> readAnnualContributors(db::Transaction& tr, const AnnualFigure& figure);

} // namespace consolidation
