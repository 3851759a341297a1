// One sheet of a workbook: cells (numbers, texts, formulas), their formats, column widths and row
// heights, merged blocks, the selection, frozen rows and columns, protection and print settings.
//
// Rows and columns count from 1. Widths are in 1/256 of a default-font character, heights in twips
// (see SheetTypes.h for the conversions). A width or height of 0 hides the column or row.
// Reading a cell outside the used area gives an empty cell; writing beyond MaxRow/MaxCol grows them.
//
// Typical use (an annual table):
//   sheet::Sheet& s = book.currentSheet();
//   s.setMaxRow(rows); s.setMaxCol(cols); s.setFixedRows(4); s.setFixedCols(4);
//   s.setColumnWidth(1, 6000);
//   s.setText(1, 1, "Наименование");  s.setNumber(5, 6, 12.5);  s.setFormula(7, 6, "F5+F6");
//   s.merge({1, 5, 2, 7});
//   s.setBorder({1, 1, 9, 7}, sheet::BorderStyle::Thin, sheet::BorderStyle::Thin, sheet::kDarkGreyBorder);
//   s.setPattern({1, 5, 2, 7}, 1, sheet::kSilver, sheet::kWhite);
//   s.setNumberFormat({5, 6, 9, 6}, "0.00");
//   s.setProtectionEnabled(true);
// Formatting calls take a range; to format the selection, use forEachSelected([&](CellRange r) {...}).
#pragma once

#include "common/DecimalNumber.h"
#include "sheet/CellFormat.h"
#include "sheet/CellValue.h"
#include "sheet/MergeIndex.h"
#include "sheet/PrintSettings.h"
#include "sheet/SheetTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sheet {

class Workbook;
class Formula;

class Sheet
{
public:
    // Formulas that depend on formulas are computed through each other; a chain of more than this
    // many formulas, each reading the next, shows #REF! (deeper chains would exhaust the stack).
    static constexpr int kMaxFormulaDepth = 2000;

    explicit Sheet(Workbook* book, const QString& name);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    Workbook* workbook() const { return m_book; }
    const QString& name() const { return m_name; }

    // --- extent and fixed panes ---
    int maxRow() const { return m_maxRow; } // MaxRow
    int maxCol() const { return m_maxCol; } // MaxCol
    void setMaxRow(int rows);               // cells beyond the new extent are dropped
    void setMaxCol(int cols);
    int fixedRows() const { return m_fixedRows; } // FixedRows: rows frozen at the top
    int fixedCols() const { return m_fixedCols; } // FixedCols: columns frozen at the left
    void setFixedRows(int rows);
    void setFixedCols(int cols);
    int lastUsedRow() const; // highest row holding a value or a non-default format; 0 if none
    int lastUsedCol() const;

    // --- view switches ---
    bool showRowHeading() const { return m_showRowHeading; }
    bool showColHeading() const { return m_showColHeading; }
    bool showGridLines() const { return m_showGridLines; }
    void setShowRowHeading(bool on);
    void setShowColHeading(bool on);
    void setShowGridLines(bool on);

    // --- protection (EnableProtection): locked cells cannot be edited through the view ---
    bool protectionEnabled() const { return m_protection; }
    void setProtectionEnabled(bool on);
    bool isEditable(int row, int col) const { return !m_protection || !format(row, col).locked; }

    // --- values ---
    void setText(int row, int col, const QString& text); // kept as text, exactly as given
    void setNumber(int row, int col, double value);
    // A number given by its decimal digits: the cell keeps them where a double cannot (more than 15
    // significant digits), so that it shows and gives back exactly this number.
    void setDecimal(int row, int col, const DecimalNumber& value);
    void setFormula(int row, int col, const QString& formula); // "F5+F6" or "=SUM(F5:F9)"
    // As if typed: "=..." a formula, a number in either decimal notation a number (read exactly, as
    // setDecimal), "" clears the value (keeping the format), anything else text.
    void setEntry(int row, int col, const QString& text);
    // Text as shown: numbers and formula results in the cell's number format; errors by their name.
    QString text(int row, int col) const;
    CellValue value(int row, int col) const; // formula cells give their computed value
    // The number the cell holds as decimal digits: a number (exactly as typed or set by setDecimal),
    // a formula's number, a text that reads as a number; an empty cell is 0. Nothing for other texts
    // and error values.
    std::optional<DecimalNumber> decimal(int row, int col) const;
    QString formula(int row, int col) const; // the formula without "=", empty when none
    bool hasFormula(int row, int col) const;
    QString entry(int row, int col) const; // what an editor shows: "=formula", number, text
    bool isEmpty(int row, int col) const;  // no value (format may exist)
    // "Лист «name», ячейка B7: ..." for each formula that is an error value because it nests too
    // deeply, so that a reader of the workbook can say which cell to correct.
    QStringList formulaFaults() const;

    // --- formats ---
    const CellFormat& format(int row, int col) const;
    void setFormat(const CellRange& range, const CellFormat& format);
    // Applies an edit to the format of every cell in the range (and, for a range that covers the
    // whole sheet extent, to the sheet's default format too, so new cells get it).
    void modifyFormat(const CellRange& range, const std::function<void(CellFormat&)>& edit);
    // The same edit over many ranges in one pass: each distinct format is edited and interned once
    // for all of them (a table filled cell by cell formats its cells here, after filling).
    void modifyFormats(const std::vector<CellRange>& ranges, const std::function<void(CellFormat&)>& edit);
    void setNumberFormat(const CellRange& range, const QString& numberFormat); // "0", "0.0", "0.00", ""
    void setNumberFormats(const std::vector<CellRange>& ranges, const QString& numberFormat);
    QString numberFormat(int row, int col) const;
    void setProtection(const CellRange& range, bool locked, bool hidden);
    void setAlignment(const CellRange& range, HAlign h, VAlign v, bool wrap);
    void setHAlign(const CellRange& range, HAlign h);
    void setWrap(const CellRange& range, bool wrap);
    // Outline: the four outer edges of the range; inner: the lines between its cells.
    void setBorder(const CellRange& range, BorderStyle outline, BorderStyle inner, Rgb color);
    void setPattern(const CellRange& range, int pattern, Rgb foreground, Rgb background);
    void setFont(const CellRange& range, const FontSpec& font); // replaces the whole font
    void setFontColor(const CellRange& range, Rgb color);
    void setFontColors(const std::vector<CellRange>& ranges, Rgb color);
    void setFontBold(const CellRange& range, bool bold);
    FormatTable& formats() { return m_formats; }
    const FormatTable& formats() const { return m_formats; }
    std::uint32_t formatIndex(int row, int col) const;
    std::uint32_t defaultFormatIndex() const { return m_defaultFormat; }

    // --- column widths and row heights ---
    int defaultColumnWidth() const { return m_defaultColWidth; } // 2304: 9 characters
    int defaultRowHeight() const { return m_defaultRowHeight; }  // 255 twips (12.75 pt)
    int columnWidth(int col) const;
    int rowHeight(int row) const;
    void setColumnWidth(int col, int width);
    void setRowHeight(int row, int height);
    // Range forms; with setAsDefault the size also becomes the default of the sheet.
    void setColumnWidths(int firstCol, int lastCol, int width, bool setAsDefault = false);
    void setRowHeights(int firstRow, int lastRow, int height, bool setAsDefault = false);
    bool isColumnHidden(int col) const { return columnWidth(col) == 0; }
    bool isRowHidden(int row) const { return rowHeight(row) == 0; }
    bool hasCustomRowHeight(int row) const;
    // Raises (never lowers) each row to the height its wrapped texts need; with shrink also lowers
    // rows whose texts need less (not below the default). Merged blocks over several rows are skipped.
    void fitRowHeights(int firstRow, int lastRow, bool shrink = false);
    double columnWidthPixels(int col) const;
    double rowHeightPixels(int row) const;
    double widthUnitsToPixels(int width) const;
    static double twipsToPixels(int twips) { return twips / 15.0; }

    // --- merged blocks ---
    // Merges the range into one block; blocks it overlaps are unmerged first. One cell: no block.
    void merge(const CellRange& range);
    void unmerge(const CellRange& range); // every block intersecting the range
    void setMerged(const CellRange& range, bool on) { on ? merge(range) : unmerge(range); }
    CellRange mergeAt(int row, int col) const;   // the block holding the cell; null when none
    bool isMerged(const CellRange& range) const; // the range is exactly one block
    const std::vector<CellRange>& merges() const { return m_merges.blocks(); }

    // --- selection and active cell ---
    void setSelection(const CellRange& range); // one range, replacing the selection
    void addSelection(const CellRange& range); // another range (Ctrl+click in the view)
    int selectionCount() const { return int(m_selection.size()); }
    // The range at index (0 first); a null range (rowCount() == 0) past the last range.
    CellRange selection(int index = 0) const;
    const std::vector<CellRange>& selections() const { return m_selection; }
    void forEachSelected(const std::function<void(const CellRange&)>& action);
    CellRange wholeSheet() const { return CellRange(1, 1, m_maxRow, m_maxCol); }
    int activeRow() const { return m_activeRow; }
    int activeCol() const { return m_activeCol; }
    // Moves the active cell; with select (the default) the selection becomes that cell alone.
    void setActiveCell(int row, int col, bool select = true);

    // --- clearing and moving cells ---
    void clearRange(const CellRange& range, ClearKind kind);
    // Clears values, formats, merges, sizes, selection, panes and protection; keeps name and print
    // settings.
    void clear();
    // Inserts blank cells over the range, moving the cells there right (shiftDown false) or down.
    // Values and formats move; formulas keep their references and merged blocks stay in place.
    void insertCells(const CellRange& range, bool shiftDown);
    // Deletes the cells of the range, moving the cells after them left (shiftUp false) or up.
    void deleteCells(const CellRange& range, bool shiftUp);
    // Tab-separated texts of the range (rows by line breaks) and the reverse at a top-left cell.
    QString copyText(const CellRange& range) const;
    void pasteText(int row, int col, const QString& text);

    // --- print settings ---
    PrintSettings& printSettings() { return m_print; }
    const PrintSettings& printSettings() const { return m_print; }
    void setPrintSettings(const PrintSettings& settings);

    // --- for renderers and file writers ---
    // Calls back for every stored cell (value or format) in row order.
    void forEachCell(const std::function<void(int row, int col)>& visit) const;
    bool hasCell(int row, int col) const;
    // Increases whenever sizes, merges, extent or panes change (views recompute their geometry).
    quint64 layoutVersion() const { return m_layoutVersion; }

private:
    friend class Workbook;
    struct FormulaSlot;
    struct Cell
    {
        CellValue::Kind kind = CellValue::Kind::Empty;
        std::uint32_t format = 0;
        double number = 0;
        QString text; // a text; for a number, its digits when the double cannot hold them ("." separated)
        std::shared_ptr<FormulaSlot> formula;
    };

    const Cell* cellAt(int row, int col) const;
    Cell& touch(int row, int col);
    void valueChanged();
    void layoutChanged();
    void formatChanged();
    CellValue computedValue(const Cell& cell) const;
    void setNameInternal(const QString& name) { m_name = name; }

    Workbook* m_book;
    QString m_name;
    std::vector<std::vector<Cell>> m_rows;
    std::vector<std::pair<int, int>> m_deepFormulas; // row, column; some may have been replaced since
    FormatTable m_formats;
    std::uint32_t m_defaultFormat = 0;
    int m_maxRow = 16384;
    int m_maxCol = 256;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    bool m_showRowHeading = true;
    bool m_showColHeading = true;
    bool m_showGridLines = true;
    bool m_protection = false;
    int m_defaultColWidth = 2304;
    int m_defaultRowHeight = 255;
    std::vector<int> m_colWidths;  // -1: default
    std::vector<int> m_rowHeights; // -1: default
    MergeIndex m_merges;
    std::vector<CellRange> m_selection;
    int m_activeRow = 1;
    int m_activeCol = 1;
    PrintSettings m_print;
    quint64 m_valueGeneration = 1;
    quint64 m_layoutVersion = 1;
};

} // namespace sheet
