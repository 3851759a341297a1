// Lays out one table (or one block of a split table) of a report document on a sheet: the title
// row, the headings with their "//" levels and format_col spans, the column numbers and the rows
// with their figures, or, for the tables the catalogue marks as sentences, one paragraph.
//
// Layout modes (names as the catalogue people know them):
//   Grid            "False"              the ordinary grid
//   OneRow          "1_stroka"           one row written as a sentence of column headings
//   OneColumn       "1_grafa"            one data column written as a paragraph of rows
//   OneRowToColumn  "1_stroka_to_grafa"  one row turned into one sheet row per data column
//
// Sizes: column widths in 1/256 characters, row heights in twips; a text's height comes from the
// number of lines it takes in a box of a given pixel width in "Arial Cur" 8 (220 for one line,
// 210 per line otherwise).
#pragma once

#include "documents/DocumentCatalog.h"

#include <QList>
#include <QString>

namespace sheet {
class Sheet;
}

namespace documents {

enum class LayoutMode { Grid, OneRow, OneColumn, OneRowToColumn };

QString layoutModeName(LayoutMode mode);

// The mode of a table: from the first data column's number, the column count n (records, plus one
// when no record is the names column) and the row count; forms 30 (from 2004) and 36 have rules of
// their own in the annual report.
LayoutMode chooseLayoutMode(int firstDataNcol, int n, int rowCount, int forma, int year, bool quarterly);

// Row height (twips) for a text wrapped in a box boxWidth pixels wide.
int measuredHeight(const QString& text, double boxWidth);

struct TableBlock
{
    QString number; // inside the title's parentheses
    QString name;
    QList<CatalogColumn> columns; // in layout order, the names column (ncol 0) among them
    QList<CatalogRow> rows;
    const TableFigures* figures = nullptr; // null: blank form
    int firstDataIndex = 1;                // DATA index of the first data column
    LayoutMode mode = LayoutMode::Grid;
    bool hideZeroRows = false; // grid rows whose values add up to 0 get height 0
    double oneRowBox = 593;    // box width of the sentence of a "1_stroka" table
};

struct BlockResult
{
    int lastRow = 0; // the last sheet row used
    int n = 0;       // column count of the block
};

// Column count n of a block: its column records, plus one when none has ncol 0.
int columnCount(const QList<CatalogColumn>& columns);

BlockResult layOutBlock(sheet::Sheet& sheet, int titleRow, const TableBlock& block);

// The stored rows a sentence leaves out: "1_stroka" and "1_stroka_to_grafa" print the table's first
// stored row only, so every further row holding a non-zero figure of the block's columns is missing
// from the document. 0 for the other layouts and for the blank form.
int rowsLeftOut(const TableBlock& block);

// The text of a stored value as the documents show it (general format, the decimal comma).
QString valueText(double value);

} // namespace documents
