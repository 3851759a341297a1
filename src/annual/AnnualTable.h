// The annual table open on the annual tab: opening it from the catalogue with the figures of the
// reporting and the previous year (openTable), showing one or both years (showReportingYearOnly,
// showBothYears), saving (saveTable), closing with the lock release (releaseLocksAndForget), deleting its
// figures, the sum of the selection, the form description and the sum formulas (placeSumFormulas).
//
// It works on a workbook (the view shows it) and reaches the person only through the prompter and
// the progress sink. The state the tab shows (title, notes, sum label, which buttons are enabled)
// is read back through view() after each operation.
//
//     annual::AnnualTable table(database, sharedTransaction, session, prompter, progress, platform, book);
//     table.openTable({year, "ф.30", "1000", idLpu, layoutYear});
//     table.showReportingYearOnly();
//     ... the person types ...
//     table.saveTable();
#pragma once

#include "annual/OpenedTable.h"
#include "annual/SheetFormulas.h"
#include "sheet/TableFigures.h"

#include <QList>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace common {
class Platform;
}
namespace control {
struct SideResult;
}
namespace db {
class Database;
class Transaction;
} // namespace db
namespace sheet {
class Sheet;
class Workbook;
} // namespace sheet
namespace shell {
struct Session;
}
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace annual {

// What the selection gives to opening: reporting year, form and table as their boxes show them, the
// institution or consolidation key and the catalogue year in force (from the selection), and
// whether the form is approved for that institution and year.
struct OpenRequest
{
    int year = 0;
    QString form;
    QString table;
    int idLpu = 0;
    int layoutYear = 0;
    bool formApproved = false;
};

// What the tab shows around the sheet.
struct AnnualView
{
    bool sheetVisible = false;
    QString title = QStringLiteral(" т."); // LNameTabl
    QStringList notes;                     // the two colour notes under the sheet; empty: hidden
    bool sumVisible = false;
    QString sumText = QStringLiteral("СУММА = 0");
    // Buttons switched by the last operation; nothing: left as they are.
    std::optional<bool> saveEnabled;
    std::optional<bool> deleteEnabled;
    std::optional<bool> loadEnabled;
};

class AnnualTable
{
public:
    AnnualTable(db::Database& database, db::Transaction& shared, shell::Session& session,
                ui::Prompter& prompter, ui::Progress& progress, common::Platform& platform,
                sheet::Workbook& book);
    ~AnnualTable();
    AnnualTable(const AnnualTable&) = delete;
    AnnualTable& operator=(const AnnualTable&) = delete;

    // commitShared of the data module; by default the shared transaction is committed and restarted.
    void setCommitShared(std::function<void()> commit) { m_commitShared = std::move(commit); }
    // Refreshes the selection lists after the figures of a form changed (a table created or deleted).
    void setRefreshLists(std::function<void()> refresh) { m_refreshLists = std::move(refresh); }
    void setLocale(const QLocale& locale) { m_locale = locale; }

    // Opens the table; false when nothing was opened (the person cancelled creating it, or no such
    // table in the catalogue). Database errors other than those handled escape as db::Error.
    // Formerly OpenTablYear.
    bool openTable(const OpenRequest& request);
    // Formerly MinusYear.
    void showReportingYearOnly();
    // Formerly PlusYear.
    void showBothYears();
    // Saves every data row; false when a row could not be saved (the unsaved flag is set again).
    // Formerly SaveTablYear.
    bool saveTable();
    // The save button (and continuing control after a correction): clears the unsaved flag, then
    // saveTable.
    bool saveClicked();
    // Who closes the table: the close button, or the main window closing with the program.
    enum class Closing { Table, Program };
    // The close button (and the main window's close): asks about unsaved figures first; false when
    // the person kept the table.
    bool closeTable(Closing closing = Closing::Table);
    // Releases the user's annual locks and forgets the open table.
    // Formerly CloseTabl.
    void releaseLocksAndForget();
    // The delete button (asks first).
    void deleteTable();
    // The sum button: adds up the numbers of every selected range and shows them in the sum label.
    double sumSelection();
    // The form description button for the form box's text and reporting year.
    void formDescription(const QString& form, int year);
    // Places the sum formulas of the form into the sheet; the number of formula cells.
    // Formerly Rasstanovka_formul.
    int placeSumFormulas(int forma, const QString& paddedForma, int idTabl);
    // A key pressed in the sheet: marks the table changed while it is editable.
    void keyPressed();

    const AnnualView& view() const { return m_view; }
    // The open table; its mode is NoTable while none is open.
    const OpenedTable& opened() const { return m_opened; }
    // The sheet's own facts, for the tab and for tests.
    int idTabl() const { return m_opened.idTabl; }
    int prevIdTabl() const { return m_opened.prevIdTabl; }
    int firstDataRow() const { return m_firstDataRow; }
    int lastDataRow() const { return m_lastDataRow; }
    int titleRows() const { return m_titleRows; }
    int dataColumns() const { return m_dataColumns; }
    bool hasSheetFormulas() const { return m_hasFormulas; }
    const QSet<int>& hiddenColumns() const { return m_hidden; }
    const SheetGrid& grid() const { return m_grid; }
    // Sheet columns of data column k (1-based): previous year, reporting year, comparison.
    static int prevColumn(int k) { return 5 + 3 * (k - 1); }
    static int currColumn(int k) { return 6 + 3 * (k - 1); }
    static int compColumn(int k) { return 7 + 3 * (k - 1); }

    // Number of DATA_ fields read per year: the catalogue's columns, at most 27.
    static int figureFieldCount(int grafsRows) { return grafsRows < 27 ? grafsRows : 27; }

private:
    struct Column;
    struct Row;
    struct Opening;
    sheet::Sheet& sheet();
    void commitShared();
    void clearSheet();
    void forgetOpened();

    // The steps of openTable, in their order.
    void beginOpening(Opening& o);  // release the locks, remember what is opened, save and delete rights
    bool findTables(Opening& o);    // the table keys of this and the previous year
    void readForm(Opening& o);      // form number, sheet formulas, title
    void takeLock(Opening& o);      // the lock and the open-table mode
    void readCatalogue(Opening& o); // rows and columns
    void readBothYears(Opening& o); // stored figures of both years
    bool createTable(Opening& o);   // zero rows for a table without figures, when the person agrees
    void layOutTitles(Opening& o);  // title blocks, widths, column numbers and years
    QMap<int, int> mergeTitleBlocks(Opening& o);
    void fillRows(Opening& o); // row names, formats and figures
    void formatBody(const Opening& o);
    void fillMappedPreviousYear(Opening& o); // previous-year figures of renumbered rows
    void writeMappedValues(const Opening& o, int row, const control::SideResult& target,
                           const control::SideResult& value);
    void compareYears(const Opening& o);       // differences or ratios, red rows, the notes
    void addExtraIndicators(const Opening& o); // the indicator columns of form 30's bed tables
    void finishOpening(const Opening& o);      // show, sheet formulas, editing rights
    void applyRights(const OpenRequest& request, int mode);
    std::optional<double> cellNumber(int row, int col) const;

    db::Database& m_database;
    db::Transaction& m_shared;
    shell::Session& m_session;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    common::Platform& m_platform;
    sheet::Workbook& m_book;
    std::function<void()> m_commitShared;
    std::function<void()> m_refreshLists;
    QLocale m_locale;

    AnnualView m_view;
    OpenedTable m_opened;
    int m_firstDataRow = 0;
    int m_lastDataRow = 0;
    int m_titleRows = 0;
    int m_dataColumns = 0;
    bool m_hasFormulas = false;
    QSet<int> m_hidden;
    SheetGrid m_grid;
    sheet::TableFigures m_figures{4}; // this year's figures as read: data_obl is NUMERIC(18,4)
};

} // namespace annual
