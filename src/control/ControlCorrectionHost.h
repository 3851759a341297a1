// What a control run needs from the tab it runs for (annual or quarterly): its save button, its
// table controls, the continue and leave controls of the error-correction mode, and, in that mode,
// the table to open and colour. The annual tab implements it for the annual runs; the quarterly tab
// will implement it for quarterly runs (openTable then finds the quarterly table by idTabl).
#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace control {

// The table of a failing rule.
struct CorrectionTarget
{
    int forma = 0;
    int tabl = 0;   // the table number of the rule's left side (annual)
    int idTabl = 0; // the rule's quarterly table key (quarterly)
};

// Cells of one side to colour: the rows (table row numbers) and the column.
struct CellColouring
{
    QList<int> rowNumbers; // row numbers as the table's row-number cells show them
    QString column;        // column label (a column number)
    QColor colour;
};

class ControlCorrectionHost
{
public:
    virtual ~ControlCorrectionHost() = default;

    // Whether the tab's save button is enabled (a table open for editing).
    virtual bool saveEnabled() const = 0;
    // Step 6 and the end of a run: the tab's table controls and selectors.
    virtual void setTableControlsEnabled(bool enabled) = 0;
    // The continue and leave controls of the error-correction mode; showing them also disables the
    // table controls and selectors except the open button.
    virtual void setCorrectionControlsVisible(bool visible) = 0;

    // Selects the (last) table selector entry of the target and opens the table; false when it could
    // not be opened.
    virtual bool openTable(const CorrectionTarget& target) = 0;
    // Reduces the open sheet to the reporting period's own columns (showReportingYearOnly,
    // showChosenPeriodOnly).
    virtual void reduceToReportingPeriod() = 0;
    // Row numbers of the open table's rows, top to bottom.
    virtual QList<int> tableRowNumbers() const = 0;
    // Colours the row-number cells of the rows, their cells in the column (in the reporting period's
    // block) and that column's number cell.
    virtual void colourCells(const CellColouring& cells) = 0;
    // The table selector's text.
    virtual QString tableSelectorText() const = 0;
    // Saves the open table (saveTable); false when the save failed.
    virtual bool save() = 0;
};

// Where the control sheet window is shown or hidden by a run.
class ControlSheetDisplay
{
public:
    virtual ~ControlSheetDisplay() = default;
    virtual void showSheet(bool stayOnTop) = 0;
    virtual void hideSheet() = 0;
};

} // namespace control
