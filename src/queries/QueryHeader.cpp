// The query sheet header: items across or down, institutions down or across.
#include "queries/QueryHeader.h"

#include "sheet/Workbook.h"
#include "ui/Prompter.h"

#include <algorithm>

namespace queries {

namespace {

// These two messages are shown through the prompter when the kMaxColumn width limit stops a
// header. The first is for items across, the second for institution columns.
const char* const kTooWideColumns = "Длина таблицы превышает 256 символов!";
const char* const kTooWideCells = "Длина таблицы превышает 256 ячеек!";
// Layout 1 puts items from column 3. Layout 2 puts institutions from column 7 and items from row
// 9, which is also the first institution row in layout 1.
constexpr int kFirstItemColumn = 3;
constexpr int kFirstInstitutionColumn = 7;
constexpr int kFirstDataRow = 9;

} // namespace

// The new sheet is inserted at the current index, and the old sheet, now at current + 1, is
// deleted. The fresh sheet therefore takes the old one's position. Updates stay blocked until the
// blocker goes out of scope.
void QueryHeader::replaceSheet(sheet::Workbook& book)
{
    sheet::Workbook::UpdateBlocker blocker(book);
    const int current = book.currentSheetIndex();
    book.insertSheets(current, 1);
    book.deleteSheets(current + 1, 1);
    book.setCurrentSheet(current);
}

void QueryHeader::applyNewSheetSettings(sheet::Workbook& book, QueryLayout layout)
{
    book.setDefaultFont(QStringLiteral("Arial Cyr"), 9);
    sheet::Sheet& s = book.currentSheet();
    s.setColumnWidth(1, 11000);
    s.setColumnWidth(2, 1500);
    // Layout 2 keeps columns 3 and 4 narrow for the item numbers. Column 2 is the key column in
    // layout 1 and the expression column in layout 2.
    if (layout == QueryLayout::ItemsDown) {
        s.setColumnWidth(3, 1500);
        s.setColumnWidth(4, 1500);
    }
}

void QueryHeader::applyPrintSettings(sheet::Sheet& s, QueryLayout layout)
{
    sheet::PrintSettings p = s.printSettings();
    p.gridLines = false;
    p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 0.5;
    p.header.clear();
    p.footer = QStringLiteral("Стр.&P");
    p.printArea = sheet::CellRange();
    p.titleFirstRow = p.titleLastRow = p.titleFirstCol = p.titleLastCol = 0;
    p.colorPrinting = true;
    p.landscape = layout == QueryLayout::ItemsDown;
    p.scale = 100;
    p.fitToPages = true;
    // Layout 1 fits to 50 pages wide and 3 tall, and layout 2 the other way round.
    p.fitWide = layout == QueryLayout::ItemsDown ? 3 : 50;
    p.fitTall = layout == QueryLayout::ItemsDown ? 50 : 3;
    s.setPrintSettings(p);
}

QString QueryHeader::profileFormula(const QString& formula, const QString& code)
{
    // A leading "0" is added only when the first "x" is the one in "1x" and the code has one
    // character. Formula "1x" with code "5" gives "105", while code "12" gives "112".
    if (code.isEmpty())
        return QString(formula).replace(QLatin1Char('x'), QLatin1Char('1'));
    QString text = code;
    const int oneX = formula.indexOf(QLatin1String("1x"));
    if (oneX >= 0 && formula.indexOf(QLatin1Char('x')) == oneX + 1 && code.size() == 1)
        text = QLatin1Char('0') + code;
    return QString(formula).replace(QLatin1Char('x'), text);
}

QList<QueryHeader::Item> QueryHeader::items(const HeaderRequest& request)
{
    return isIndicatorMode(request.mode) ? indicatorItems(request) : absoluteItems(request);
}

// Each ticked row yields one item per ticked column, with the expression "forma,tabl,row,column".
// Forma 30, tabl "1000", row "1" and column "5" give "30,1000,1,5". A row with no ticked columns
// yields a single empty-group item.
QList<QueryHeader::Item> QueryHeader::absoluteItems(const HeaderRequest& request)
{
    QList<Item> out;
    for (const ListItem& row : request.rows) {
        if (request.cols.isEmpty()) {
            Item only;
            only.groupName = row.name;
            only.startsGroup = true;
            only.emptyGroup = true;
            only.layout2Name = row.name;
            out.append(only);
            continue;
        }
        bool first = true;
        for (const ListItem& col : request.cols) {
            Item it;
            it.number1 = row.number;
            it.number2 = col.number;
            it.groupName = row.name;
            it.startsGroup = first;
            it.name = col.name;
            it.expression =
                QStringLiteral("%1,%2,%3,%4").arg(request.forma).arg(request.tabl, row.number, col.number);
            it.layout2Number1 = row.number;
            it.layout2Number2 = col.number;
            // Only the first column item of a row carries the row name, followed by three blanks
            // and the column name.
            it.layout2Name = (first ? row.name : QString()) + QStringLiteral("   ") + col.name;
            out.append(it);
            first = false;
        }
    }
    return out;
}

QList<QueryHeader::Item> QueryHeader::indicatorItems(const HeaderRequest& request)
{
    QList<Item> out;
    int section = -1;
    for (const Indicator& ind : request.indicators) {
        // The section name starts a group only when the section differs from the previous
        // indicator's. This relies on the indicators coming section by section.
        const bool newSection = ind.section != section;
        section = ind.section;
        // An indicator expands into one item per ticked profile only if its formula has an "x".
        // Otherwise one item is made with an empty profile, and every "x" becomes "1".
        const bool perProfile = ind.formula.contains(QLatin1Char('x')) && !request.profiles.isEmpty();
        const QStringList profiles = perProfile ? request.profiles : QStringList{QString()};
        bool first = newSection;
        for (const QString& profile : profiles) {
            Item it;
            it.number1 = QString::number(ind.section);
            it.number2 = QString::number(ind.number);
            it.groupName = ind.sectionName;
            it.startsGroup = first;
            it.name = ind.name;
            it.layout2Name = ind.name;
            if (!profile.isEmpty()) {
                it.name += QStringLiteral(" (") + profile.trimmed() + QLatin1Char(')');
                // The layout 2 name drops the first three characters of the profile list item.
                it.layout2Name += QStringLiteral(" (") + profile.mid(3).trimmed() + QLatin1Char(')');
            }
            it.expression = profileFormula(ind.formula, listitem::profileCode(profile));
            it.layout2Number1 = QString::number(ind.number);
            out.append(it);
            first = false;
        }
    }
    return out;
}

// Layout 1: one column per item after the last item column; the number of items the width limit
// left out.
int QueryHeader::writeItemsAcross(sheet::Sheet& s, const HeaderRequest& request, HeaderState& state,
                                  ui::Prompter& prompter)
{
    const QString year = QString::number(request.year);
    const QList<Item> all = items(request);
    // Counts the non-empty items from index first to the end, which is the number of items the
    // width limit left out.
    auto itemsFrom = [&all](qsizetype first) {
        return int(
            std::count_if(all.begin() + first, all.end(), [](const Item& x) { return !x.emptyGroup; }));
    };
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Item& it = all[i];
        const int col = state.lastItemColumn + 1;
        // This happens only when an earlier append already reached column 256. Nothing is written,
        // and every remaining item is counted.
        if (col > kMaxColumn) { // an earlier header filled the last column
            prompter.message(QString::fromUtf8(kTooWideColumns));
            return itemsFrom(i);
        }
        if (it.startsGroup)
            s.setText(5, col, it.groupName);
        if (it.emptyGroup)
            continue;
        s.setEntry(1, col, it.number1);
        s.setEntry(2, col, it.number2);
        s.setEntry(3, col, year);
        if (!request.period.isEmpty())
            s.setEntry(4, col, request.period);
        s.setText(6, col, it.name);
        s.setWrap(sheet::CellRange(6, col, 6, col), true);
        s.setText(7, col, it.expression);
        state.lastItemColumn = col;
        // Column 256 is still written, and the items after it are counted as left out.
        if (col >= kMaxColumn) {
            prompter.message(QString::fromUtf8(kTooWideColumns));
            s.fitRowHeights(6, 6);
            return itemsFrom(i + 1);
        }
    }
    // Item names wrap in their narrow columns, and their row is as tall as the longest needs.
    s.fitRowHeights(6, 6);
    return 0;
}

// Layout 2: one row per item from the next free item row.
void QueryHeader::writeItemsDown(sheet::Sheet& s, const HeaderRequest& request, HeaderState& state)
{
    const QString year = QString::number(request.year);
    // A state of 0 means no item row yet, so writing starts at row 9.
    int row = state.nextItemRow == 0 ? kFirstDataRow : state.nextItemRow;
    for (const Item& it : items(request)) {
        if (it.emptyGroup) {
            // A row ticked without columns: its name in columns 1 and 2, for the next item to
            // overwrite.
            s.setText(row, 1, it.layout2Name);
            s.setText(row, 2, it.layout2Name);
            continue;
        }
        s.setText(row, 1, it.layout2Name);
        s.setWrap(sheet::CellRange(row, 1, row, 1), true);
        s.setText(row, 2, it.expression);
        s.setEntry(row, 3, it.layout2Number1);
        if (!it.layout2Number2.isEmpty())
            s.setEntry(row, 4, it.layout2Number2);
        if (!request.period.isEmpty())
            s.setEntry(row, 5, request.period);
        s.setEntry(row, 6, year);
        s.fitRowHeights(row, row);
        ++row;
    }
    state.nextItemRow = row;
}

void QueryHeader::writeInstitutionRows(sheet::Sheet& s, const HeaderRequest& request)
{
    int row = kFirstDataRow;
    qsizetype widestKey = 0;
    for (const QueryInstitution& lpu : request.institutions) {
        s.setText(row, 1, lpu.name);
        s.setWrap(sheet::CellRange(row, 1, row, 1), true); // a long name takes more lines, not less text
        s.setNumber(row, 2, lpu.key);
        s.fitRowHeights(row, row);
        widestKey = std::max(widestKey, QString::number(lpu.key).size());
        ++row;
    }
    // The key column is widened when a key has more digits than its usual width shows (institution
    // keys have six or seven): a digit is one character wide, a character 256 units, and one more
    // character is left for the cell's margins.
    const int keyWidth = int(widestKey + 1) * 256;
    if (keyWidth > s.columnWidth(2))
        s.setColumnWidth(2, keyWidth);
}

int QueryHeader::writeInstitutionColumns(sheet::Sheet& s, const HeaderRequest& request,
                                         ui::Prompter& prompter)
{
    int col = kFirstInstitutionColumn;
    for (qsizetype i = 0; i < request.institutions.size(); ++i) {
        const QueryInstitution& lpu = request.institutions[i];
        s.setNumber(1, col, lpu.key);
        if (!request.period.isEmpty())
            s.setEntry(4, col, request.period);
        s.setText(5, col, lpu.name);
        s.setWrap(sheet::CellRange(5, col, 5, col), true);
        // Columns run from 7, so the 250th institution lands in column 256 and is still written.
        // With 260 institutions, i is 249 there and 10 are returned.
        if (col >= kMaxColumn) {
            prompter.message(QString::fromUtf8(kTooWideCells));
            s.fitRowHeights(5, 5);
            return int(request.institutions.size() - i - 1);
        }
        ++col;
    }
    // Institution names wrap in their columns, their row as tall as the longest needs.
    s.fitRowHeights(5, 5);
    return 0;
}

int QueryHeader::write(sheet::Workbook& book, const HeaderRequest& request, HeaderState& state,
                       ui::Prompter& prompter, bool withInstitutions)
{
    sheet::Workbook::UpdateBlocker blocker(book);
    sheet::Sheet& s = book.currentSheet();
    // Layout 1 writes items across and institutions down, and layout 2 the reverse. Any other
    // layout writes nothing and returns 0.
    if (request.layout == QueryLayout::InstitutionsDown) {
        // A header cut at the width limit keeps its institutions, so that what was written can be
        // computed.
        const int leftOut = writeItemsAcross(s, request, state, prompter);
        if (withInstitutions)
            writeInstitutionRows(s, request);
        return leftOut;
    }
    if (request.layout == QueryLayout::ItemsDown) {
        // In layout 2 the institution columns are written before the items. Only institution
        // columns can be left out there, so items down are never counted.
        const int leftOut = withInstitutions ? writeInstitutionColumns(s, request, prompter) : 0;
        writeItemsDown(s, request, state);
        return leftOut;
    }
    return 0;
}

int QueryHeader::writeNew(sheet::Workbook& book, const HeaderRequest& request, HeaderState& state,
                          ui::Prompter& prompter)
{
    replaceSheet(book);
    applyNewSheetSettings(book, request.layout);
    // Resetting to column 2 makes the first item land in column 3. nextItemRow restarts at row 9.
    state.lastItemColumn = kFirstItemColumn - 1;
    state.nextItemRow = kFirstDataRow;
    return write(book, request, state, prompter, true);
}

int QueryHeader::append(sheet::Workbook& book, const HeaderRequest& request, HeaderState& state,
                        ui::Prompter& prompter)
{
    // Institutions are not rewritten, so the ones from the last writeNew stay. Items continue from
    // the state that call left.
    return write(book, request, state, prompter, false);
}

} // namespace queries
