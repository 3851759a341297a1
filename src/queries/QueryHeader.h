// Writes the header ("шапка") of the query sheet: for every item (a table cell or an indicator) and
// every institution, where the result goes and which expression computes it. "Новая" starts a new
// sheet, "Добавить" continues after the last header written.
//
//     queries::HeaderRequest r;  r.mode = QueryMode::AnnualFigures; r.layout = QueryLayout::InstitutionsDown;
//     r.year = 2015; r.forma = 30; r.tabl = "1000"; r.rows = {{"1", "Врачи"}}; r.cols = {{"3", "Всего"}};
//     r.institutions = {{220100, "Березовская ЦРБ"}};
//     queries::QueryHeader::writeNew(book, r, state, prompter);
#pragma once

#include "queries/QueryTypes.h"

#include <QStringList>

namespace sheet {
class Sheet;
class Workbook;
} // namespace sheet
namespace ui {
class Prompter;
}

namespace queries {

struct HeaderRequest
{
    QueryMode mode = QueryMode::None;
    QueryLayout layout = QueryLayout::None;
    int year = 0;
    QString period; // quarterly modes: "1" to "7"; empty in annual modes
    // Absolute modes: form and table of the expression, ticked rows and columns in list order.
    int forma = 0;
    QString tabl;
    QList<ListItem> rows;
    QList<ListItem> cols;
    // Indicator modes: the ticked indicators, section by section in list order, and the ticked
    // profiles or specialties (whole list items) in list order.
    QList<Indicator> indicators;
    QStringList profiles;
    QList<QueryInstitution> institutions;
};

class QueryHeader
{
public:
    // Column widths of a new header and the column count limit of the sheet.
    static constexpr int kMaxColumn = 256;

    // Replaces the current sheet by a new empty one with the header settings, resets the state
    // and writes the items and institutions. Nothing is written while no layout is chosen.
    // Returns how many items (layout 1) or institutions (layout 2) the sheet's width of
    // kMaxColumn columns left out (the person is told through the prompter); 0 when none.
    static int writeNew(sheet::Workbook& book, const HeaderRequest& request, HeaderState& state,
                        ui::Prompter& prompter);
    // Writes the items after the last header written, without institutions; returns as writeNew.
    static int append(sheet::Workbook& book, const HeaderRequest& request, HeaderState& state,
                      ui::Prompter& prompter);

    // A new empty sheet in place of the current one (the header state is not touched).
    static void replaceSheet(sheet::Workbook& book);
    // Font "Arial Cyr" 9 and the widths of columns 1 and 2 (and 3, 4 for layout 2).
    static void applyNewSheetSettings(sheet::Workbook& book, QueryLayout layout);

    // Print settings of the query sheet by layout: no grid lines, margins 0.5, footer "Стр.&P",
    // colour, layout 1 portrait fitted to 50 x 3 pages, layout 2 landscape fitted to 3 x 50.
    static void applyPrintSettings(sheet::Sheet& sheet, QueryLayout layout);

    // The formula of an indicator for one profile code (or none): every "x" becomes the code, a
    // one-character code after "1x" gets a leading "0"; with no code every "x" becomes "1".
    static QString profileFormula(const QString& formula, const QString& code);

private:
    struct Item
    {
        QString number1;   // row 1 / column 3: nstr or n_razd...
        QString number2;   // row 2 / column 4
        QString groupName; // row name or section name (first item of its group only)
        QString name;      // column name or indicator name
        QString expression;
        bool startsGroup = false;
        bool emptyGroup = false; // a group without items: only its name is written
        QString layout2Number1;  // column 3 in layout 2
        QString layout2Number2;  // column 4 in layout 2
        QString layout2Name;     // column 1 in layout 2
    };
    static QList<Item> items(const HeaderRequest& request);
    static QList<Item> absoluteItems(const HeaderRequest& request);
    static QList<Item> indicatorItems(const HeaderRequest& request);
    static int writeItemsAcross(sheet::Sheet& s, const HeaderRequest& request, HeaderState& state,
                                ui::Prompter& prompter);
    static void writeItemsDown(sheet::Sheet& s, const HeaderRequest& request, HeaderState& state);
    static void writeInstitutionRows(sheet::Sheet& s, const HeaderRequest& request);
    static int writeInstitutionColumns(sheet::Sheet& s, const HeaderRequest& request, ui::Prompter& prompter);
    static int write(sheet::Workbook& book, const HeaderRequest& request, HeaderState& state,
                     ui::Prompter& prompter, bool withInstitutions);
};

} // namespace queries
