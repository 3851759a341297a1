// The annual table's part in the error-correction mode of control: opening the table of a failing
// rule through the selection bar and the open button's path, showing only the reporting year,
// reading the row numbers of the open table, colouring the cells of a rule's side and saving.
// The annual tab offers it to a control run (it is the run's ControlCorrectionHost); the tab itself
// looks after its buttons and selectors.
//
//     annual::AnnualCorrection correction(shared, selection, book, prompter,
//                                         [&] { return &table; },
//                                         [&] { return annual::openFromSelection(table, selection, nullptr,
//                                         prompter); });
//     tab.setCorrection(&correction);
#pragma once

#include "control/ControlCorrectionHost.h"
#include "sheet/CellFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace catalog {
class YearSelection;
}
namespace db {
class Transaction;
}
namespace sheet {
class Workbook;
}
namespace ui {
class Prompter;
}

namespace annual {

class AnnualTable;

class AnnualCorrection
{
public:
    // The annual table object (null while none was made yet).
    using TableAccess = std::function<AnnualTable*()>;
    // Opens the table the selection bar shows, as the open button does; true when it opened.
    using OpenSelected = std::function<bool()>;

    AnnualCorrection(db::Transaction& shared, catalog::YearSelection& selection, sheet::Workbook& book,
                     ui::Prompter& prompter, TableAccess table, OpenSelected open);

    // Whether a table is laid out in the sheet.
    bool tableOpen() const;
    // Chooses the target's form (when it is not the chosen one) and the last table entry holding
    // its number in the selection bar, then opens the table; false when it could not be opened.
    bool openTable(const control::CorrectionTarget& target);
    void reduceToReportingPeriod();
    QList<int> tableRowNumbers() const;
    // Paints the row-number cells of the rows, their reporting-year cells in the column and the
    // column's number cell.
    void colourCells(const control::CellColouring& cells);
    // Gives the cells painted by colourCells their own formats back (those still showing a
    // correction colour: a table opened since has its own).
    void clearColours();
    QString tableSelectorText() const;
    bool save();

    // The table entry of a table number: the last entry whose text contains it; empty when none.
    static QString tableEntry(const QStringList& entries, int tabl);

private:
    QString formShortName(int forma) const;

    struct PaintedCell
    {
        int row = 0;
        int col = 0;
        sheet::CellFormat before;
        sheet::Rgb colour = 0;
    };

    db::Transaction& m_shared;
    catalog::YearSelection& m_selection;
    sheet::Workbook& m_book;
    ui::Prompter& m_prompter;
    TableAccess m_table;
    OpenSelected m_open;
    QList<PaintedCell> m_painted;
};

} // namespace annual
