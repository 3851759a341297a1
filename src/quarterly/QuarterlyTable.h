// The quarterly table open on the quarterly tab: opening it (openTable) with the figures of every
// quarter of the year or of the three cumulative periods, saving the chosen quarter
// (saveQuarter), closing with the lock release, deleting the period's figures, the fixed sums of
// tables 507 and 508, showing all periods or only the chosen one (showChosenPeriodOnly) and resolving a
// double click into the contributors of a consolidated figure.
//
// The grid is a sheet of the sheet component: rows 1 to 3 are the title rows (period caption,
// column heading, column number), columns 1 to 3 the title columns (row name, row number, an empty
// column of width 0); data row r (from 0) is sheet row 4 + r and grid column g (from 0) is sheet
// column 4 + g. Data column j of period d (both from 0) sits in grid column d + j * P.
//
// The open table keeps its own year, period, institution, table keys and open mode from opening to
// save, delete, close and the error-correction mode; later changes of the selectors never redirect
// them.
//
//     quarterly::QuarterlyTable table(sharedTransaction, prompter, progress, book, fio);
//     table.openTable({2025, "2", "ГБУЗ ...", "508"});
//     ... the person types into the quarter's columns ...
//     table.saveQuarter();
#pragma once

#include "db/Decimal.h"
#include "sheet/TableFigures.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Transaction;
}
namespace sheet {
class Sheet;
class Workbook;
} // namespace sheet
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace quarterly {

// What the selectors give to opening.
struct OpenRequest
{
    int year = 0;
    QString periodText; // as ComboBox2 shows it: "1" to "4", "I полугодие", "9 месяцев", "12 месяцев"
    QString lpuName;   // ComboBox4
    QString tableText; // ComboBox1
};

// The table as it was opened; nothing of it follows the selectors afterwards.
struct OpenTable
{
    int year = 0;
    int period = 0; // 1 to 7
    QString periodText;
    QString lpuName;
    QString tableName; // the table text as the catalogue knows it
    int idTabl = 0;
    int prevIdTabl = 0;
    int idLpu = 0;
    int mode = -1; // flags_edit: 0 editable, 1 edited by another user, 2 already open by this user
    int tabl = 0;  // table number of the catalogue record
    int rows = 0;  // catalogue rows shown (without the dummy row of a one-row table)
    int dataColumns = 0;
    int periods = 0; // P: 4 for a quarter, 3 for the cumulative periods

    bool isOpen() const { return idTabl > 0 && mode == 0; }
    bool isQuarter() const { return period >= 1 && period <= 4; }
};

// What the tab shows and which of its buttons the last operation switched.
struct QuarterlyView
{
    bool gridVisible = false;
    std::optional<bool> saveEnabled;
    std::optional<bool> deleteEnabled;
    std::optional<bool> closeEnabled;
    std::optional<bool> sumEnabled;
    std::optional<bool> controlEnabled;
    std::optional<bool> documentsEnabled;
};

// The contributors of one consolidated figure: what the breakdown window runs and shows.
struct Breakdown
{
    int year = 0;
    int period = 0;
    int idTabl = 0;
    int nstr = 0;
    int idSwod = 0;
    int field = 0; // k of data_k
    int column = 0;
    QString periodCaption;
    QString caption;
    // The query with :y, :t, :nstr, :id_swod and :kv; the field name is a number, never typed text.
    QString sql() const;
};

struct Contributor
{
    int idLpu = 0;
    QString name;
    double value = 0;
};

class QuarterlyTable
{
public:
    QuarterlyTable(db::Transaction& shared, ui::Prompter& prompter, ui::Progress& progress,
                   sheet::Workbook& book, const QString& fio);
    ~QuarterlyTable();
    QuarterlyTable(const QuarterlyTable&) = delete;
    QuarterlyTable& operator=(const QuarterlyTable&) = delete;

    // commitShared of the data module; by default the shared transaction is committed and restarted.
    void setCommitShared(std::function<void()> commit) { m_commitShared = std::move(commit); }
    // Refreshes the quarterly selection (change "kvartal") after a table was created or deleted.
    void setRefreshLists(std::function<void()> refresh) { m_refreshLists = std::move(refresh); }
    void setLocale(const QLocale& locale) { m_locale = locale; }
    // The save and delete buttons stay disabled for a user who may only read.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Opens the table; false when nothing new is shown (no such table, locked, creation refused).
    // Formerly OpenTabl.
    bool openTable(const OpenRequest& request);
    // Saves the chosen quarter of every row; false when a row could not be saved.
    // Formerly SaveTablKvart.
    bool saveQuarter();
    // The close button: asks about figures typed since the last open or save, as the annual tab
    // does; then releases the user's quarterly locks and hides the grid. False when the person
    // chose to keep the table open.
    bool closeTable();
    // The delete button (asks first).
    void deleteTable();
    // The sum button: the fixed sums of tables 507 and 508; false for other tables.
    bool fixedSums();
    // "Все кварталы" and "Только текущий" (showChosenPeriodOnly).
    void allPeriods();
    // Formerly MinusKvartal.
    void showChosenPeriodOnly();
    // A double click on a sheet cell: the figure's breakdown when the open key is a consolidation
    // and the cell is a data cell.
    std::optional<Breakdown> breakdownAt(int sheetRow, int sheetCol) const;
    static QList<Contributor> contributors(db::Transaction& tr, const Breakdown& breakdown);
    // The error-correction mode: the name and number cells of the rows take the colour; in every
    // column of the chosen period whose number is `column`, the number cell takes it as background
    // and the rows' cells as font colour (the silver titles of the other periods are skipped).
    void colourCells(const QList<int>& rowNumbers, const QString& column, unsigned rgb);

    const OpenTable& table() const { return m_table; }
    const QuarterlyView& view() const { return m_view; }
    // Row numbers of the catalogue rows, top to bottom.
    QList<int> rowNumbers() const;

    // --- the layout rules, for the tab and for tests ---
    static int periodNumber(const QString& periodText);
    // Title row 1 of the P columns of one data column, for the period and year.
    static QStringList periodCaptions(int period, int year);
    // The caption of the chosen period ("2 квартал", "9 месяцев").
    static QString chosenCaption(int period);
    // Height in pixels of a row whose name has the given length; 0: the default height.
    static int nameRowHeight(int nameLength);
    static int gridColumn(int period, int dataColumn, int periods) { return period + dataColumn * periods; }
    static constexpr int kTitleRows = 3;
    static constexpr int kTitleCols = 3;
    static int sheetRow(int dataRow) { return kTitleRows + 1 + dataRow; }
    static int sheetCol(int gridCol) { return kTitleCols + 1 + gridCol; }

private:
    struct Row;
    struct Column;
    using Figures = QList<QHash<int, QList<std::optional<db::Decimal>>>>;
    sheet::Sheet& sheet();
    const sheet::Sheet& sheet() const;
    void commitShared();
    int callOpenProcedure(const OpenRequest& request, int period);
    bool lockAllowsOpening();
    QList<Row> readRows();
    QList<Column> readColumns(QString& namesTitle);
    Figures readFigures(int period);
    bool createRows(const QList<Row>& rows);
    void buildGrid(const QList<Row>& rows, const QList<Column>& columns, const QString& namesTitle,
                   const Figures& figures);
    void layTitles(const QList<Column>& columns, const QString& namesTitle);
    void layRows(const QList<Row>& rows, const QList<Column>& columns, const Figures& figures);
    void setWidthPixels(int sheetColumn, int pixels);
    bool hidesMinusColumns() const;
    int readTablNumber();
    void clearProgress();

    db::Transaction& m_shared;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    sheet::Workbook& m_book;
    QString m_fio;
    std::function<void()> m_commitShared;
    std::function<void()> m_refreshLists;
    QLocale m_locale;
    bool m_readOnly = false;

    OpenTable m_table;
    QuarterlyView m_view;
    QList<int> m_rowNumbers;
    QSet<int> m_minusColumns;         // grid columns hidden as "-0.00"
    sheet::TableFigures m_figures{4}; // the chosen quarter's figures as read: data_kvartal is NUMERIC(18,4)
    QHash<int, QList<std::optional<db::Decimal>>> m_chosenRead; // by nstr: the chosen quarter as stored
};

} // namespace quarterly
