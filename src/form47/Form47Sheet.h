// The form-47 sheet: the formation conditions of one form-47 table, year and variant in a sheet
// (openConditions), both years' rules side by side or the edited year's alone (showBothYears,
// showEditedYearOnly), saved back to uslov_formir47 (saveConditions), and closed with the release of the
// user's table locks.
//
// Sheet columns: 1 row name, 2 row number, 3 institution-list formula (in the heading rows: the
// height the open gave the row), then per data column k the previous year's rule (4 + 3(k-1)), the
// edited year's rule (5 + 3(k-1)) and a spacer of width 0. Rows: headings 1..H, column numbers
// H+1, years H+2, then one row per catalogue row.
//
// An open sheet belongs to the year, variant and table it was opened with: a save always writes
// under those, whatever the tab's selectors show by then.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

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

namespace form47 {

// Which conditions a sheet shows: reporting year, variant (47 or 48) and form-47 table number.
struct SheetKey
{
    int year = 0;
    int variant = 0;
    int tabl = 0;
    bool operator==(const SheetKey&) const = default;
};

class Form47Sheet
{
public:
    Form47Sheet(db::Transaction& shared, shell::Session& session, ui::Prompter& prompter,
                ui::Progress& progress, sheet::Workbook& book);

    // commitShared of the data module; by default the shared transaction is committed and restarted.
    void setCommitShared(std::function<void()> commit) { m_commitShared = std::move(commit); }

    // openConditions: opens the conditions of key; false when nothing is shown (no such table, or the
    // table is locked by another user).
    // Formerly Open47Click.
    bool openConditions(const SheetKey& key);
    // saveConditions: writes every data row as a condition of the opened year, variant and table;
    // false when there is no open sheet, a rule or institution list cannot be computed (every such
    // cell is named) or the database refused a row (then nothing is saved).
    // Formerly SaveTabl47.
    bool saveConditions();
    // The close button: releases the user's table locks and forgets the sheet.
    void close();
    // "Все кварталы": both years' columns and the heading heights recorded at open.
    // Formerly Plus47.
    void showBothYears();
    // "Только текущий": the edited year's columns only, heading heights measured anew.
    // Formerly Minus47.
    void showEditedYearOnly();

    bool isOpen() const { return m_open.has_value(); }
    std::optional<SheetKey> openKey() const { return m_open; }
    int headingRows() const { return m_headingRows; }
    int lastDataRow() const { return m_lastDataRow; }
    int lastColumn() const { return m_lastColumn; }
    int idTabl() const { return m_idTabl; }

    static int prevColumn(int k) { return 4 + 3 * (k - 1); }
    static int currColumn(int k) { return 5 + 3 * (k - 1); }

private:
    struct Column;
    struct Row;
    struct Condition;
    sheet::Sheet& sheet();
    void commitShared();
    void releaseLocks();
    bool refuseUncomputable(const SheetKey& key, const QList<int>& ruleColumns);
    bool lock(const SheetKey& key);
    bool takesLock() const;
    void layOut(const SheetKey& key, const QList<Column>& columns, const QList<Row>& rows,
                const QHash<int, Condition>& current, const QHash<int, Condition>& previous);
    int placeHeadings(const QList<Column>& columns);
    void fitHeadingHeights(const QList<Column>& columns);
    void fillRows(const QList<Row>& rows, int columnCount, const QHash<int, Condition>& current,
                  const QHash<int, Condition>& previous);

    db::Transaction& m_shared;
    shell::Session& m_session;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    sheet::Workbook& m_book;
    std::function<void()> m_commitShared;

    std::optional<SheetKey> m_open;
    int m_idTabl = 0;
    int m_headingRows = 0;
    int m_lastDataRow = 0;
    int m_lastColumn = 0;
};

} // namespace form47
