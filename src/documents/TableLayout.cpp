/*
 * Lays out one catalogue table block on a sheet. layOutBlock writes the title row and sets the
 * column widths, then hands the rows below to the grid or to one of three sentence layouts chosen
 * by the block's mode. chooseLayoutMode decides that mode, and rowsLeftOut counts what the
 * sentence layouts omit. Every row height comes from measuredHeight, which keeps a process-wide
 * cache of measured texts, and all measuring shares one font built on first use. Column widths
 * must be set before the body is written, because the heading, name and sentence boxes read the
 * columns' pixel widths.
 */
#include "documents/TableLayout.h"

#include "annual/AnnualRules.h"
#include "common/NumberFormat.h"
#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"

#include <QHash>
#include <QLocale>
#include <QPair>

#include <algorithm>
#include <cmath>

namespace documents {

namespace {

const QString kFont = QStringLiteral("Arial Cur");
constexpr double kFontSize = 8;
// Data columns start at sheet column 4. Column 3 is a narrow spacer: layOutBlock gives it width
// 10, and the numbers row takes its borders off.
constexpr int kFirstDataCol = 4;
// Sentences merge sheet columns 1-9. The one-row-to-column layout puts each value in column 10.
constexpr int kSentenceLastCol = 9;
// Box widths in pixels used to measure a title and the two paragraph layouts. The "1_stroka" box
// comes from the block instead.
constexpr int kTitleBox = 320;
constexpr double kOneColumnBox = 800;
constexpr double kRowToColumnBox = 711;
// Written for a figure that is zero or missing in a filled form.
const QString kZero = QStringLiteral(" - ");

const QFont& measuringFont()
{
    // Built once on the first call and shared by every later measurement.
    static const QFont font = sheet::TextMeasurer::font(kFont, kFontSize);
    return font;
}

// Keeps the catalogue order and drops only the names column (ncol 0).
QList<CatalogColumn> dataColumns(const QList<CatalogColumn>& columns)
{
    QList<CatalogColumn> out;
    for (const CatalogColumn& c : columns)
        if (c.ncol != 0)
            out.append(c);
    return out;
}

QString namesHeading(const QList<CatalogColumn>& columns)
{
    // The first names column wins. With none, the heading over the names is empty.
    for (const CatalogColumn& c : columns)
        if (c.ncol == 0)
            return c.grafa.trimmed();
    return {};
}

// A heading level as printed: the "->" that marks where the catalogue splits a table is layout, not
// text, and never reaches the paper.
QString printedHeading(const QString& text)
{
    QString out = text.trimmed();
    if (out.endsWith(QStringLiteral("->")))
        out = out.chopped(2).trimmed();
    return out;
}

// The heading of a column as one line of a sentence.
QString flatHeading(const QString& grafa)
{
    QStringList parts;
    // Each "//" level is one heading line; empty levels are dropped. "Всего//из них->" becomes
    // "Всего из них".
    for (const QString& p : grafa.split(QStringLiteral("//")))
        if (!printedHeading(p).isEmpty())
            parts << printedHeading(p);
    return parts.join(QLatin1Char(' '));
}

// Pixel width of columns first .. first + count - 1.
double columnsPixels(const sheet::Sheet& s, int first, int count)
{
    // Zero for count 0 or less.
    double width = 0;
    for (int c = first; c < first + count; ++c)
        width += s.columnWidthPixels(c);
    return width;
}

std::optional<double> figure(const TableBlock& b, int nstr, int k)
{
    // Nothing for the blank form, for a row number with no stored record, or for a value the
    // record lacks. Callers treat all three like zero.
    if (!b.figures)
        return std::nullopt;
    const FigureRow* row = b.figures->find(nstr);
    return row ? row->value(k) : std::nullopt;
}

std::optional<double> firstRecordFigure(const TableBlock& b, int k)
{
    // Reads the first stored record whatever its row number. The sentence layouts print only that
    // record.
    if (!b.figures || !b.figures->first())
        return std::nullopt;
    return b.figures->first()->value(k);
}

bool nonZero(const std::optional<double>& v)
{
    // A missing value counts as zero, so both print as " - ".
    return v && *v != 0;
}

void raiseRow(sheet::Sheet& s, int row, int height)
{
    // Only raises a height, never lowers it. The tallest heading block over a row therefore
    // decides, whatever order the columns are written in.
    if (!s.hasCustomRowHeight(row) || s.rowHeight(row) < height)
        s.setRowHeight(row, height);
}

void writeTitle(sheet::Sheet& s, int row, const TableBlock& b)
{
    // The number goes in column 1 in parentheses. The name is merged over 2-7, centred and
    // wrapped, with its height measured in the 320-pixel title box.
    s.setText(row, 1, QStringLiteral("(%1)").arg(b.number));
    const sheet::CellRange nameCells(row, 2, row, 7);
    s.merge(nameCells);
    s.setAlignment(nameCells, sheet::HAlign::Center, sheet::VAlign::Center, true);
    const QString name = b.name.isEmpty() ? QStringLiteral("  ") : b.name;
    s.setText(row, 2, name);
    s.setRowHeight(row, measuredHeight(name, kTitleBox));
}

// A paragraph over columns 1-9 of one row, as tall as its text needs in the box or, when the merged
// cells are narrower than that, in the merged cells.
void writeSentence(sheet::Sheet& s, int row, const QString& text, double box)
{
    const sheet::CellRange cells(row, 1, row, kSentenceLastCol);
    s.merge(cells);
    s.setAlignment(cells, sheet::HAlign::General, sheet::VAlign::Top, true);
    s.setText(row, 1, text);
    // The box is capped at the merged cells' real width, so narrow columns give the taller height
    // the text really needs.
    s.setRowHeight(row, measuredHeight(text, std::min(box, columnsPixels(s, 1, kSentenceLastCol))));
}

// Headings of the grid from row top; returns the number of heading rows.
int writeHeadings(sheet::Sheet& s, int top, const TableBlock& b, const QList<CatalogColumn>& data)
{
    const sheet::BorderStyle thin = sheet::BorderStyle::Thin;
    int bottom = top; // first row below every heading block
    // Data column j sits at sheet column 4 + j. Its heading levels are written from top downward,
    // each level spanning the width and height the catalogue gives it.
    for (int j = 0; j < data.size(); ++j) {
        const int col = kFirstDataCol + j;
        int cursor = top;
        for (const annual::TitleLevel& level : annual::titleLevels(data[j].grafa, data[j].formatCol)) {
            // A level already titled by an earlier column's block is skipped over.
            const sheet::CellRange covering = s.mergeAt(cursor, col);
            if (!covering.isNull()) {
                cursor = covering.lastRow + 1;
                continue;
            }
            // Spans under 1 are taken as 1, so every level occupies at least one cell.
            const int w = std::max(1, level.width);
            const int h = std::max(1, level.height);
            const sheet::CellRange block(cursor, col, cursor + h - 1, col + w - 1);
            s.merge(block);
            s.setText(cursor, col, printedHeading(level.text));
            s.setAlignment(block, sheet::HAlign::Center, sheet::VAlign::Center, true);
            s.setBorder(block, thin, thin, sheet::kBlack);
            // The box of the heading's width, no wider than its merged cells really are.
            const double box = std::min(std::floor(12 * 7.416 * w), columnsPixels(s, col, w));
            // The block's height is shared among its h rows. For 630 over 3 rows each gets 210;
            // for 420 over 3 each gets 140, which the next line raises to 220, one line's height.
            int height = measuredHeight(printedHeading(level.text), box) / h;
            if (height < 210)
                height = 220;
            for (int r = cursor; r < cursor + h; ++r)
                raiseRow(s, r, height);
            cursor += h;
        }
        // The heading area ends below the deepest column's levels.
        bottom = std::max(bottom, cursor);
    }
    // At least one heading row, even with no data columns, so the merges below are never empty.
    const int rows = std::max(1, bottom - top);
    // Columns 1 and 2 are merged down the whole heading area. Only column 1 gets text, the names
    // heading.
    for (int c = 1; c <= 2; ++c) {
        const sheet::CellRange cells(top, c, top + rows - 1, c);
        s.merge(cells);
        s.setAlignment(cells, sheet::HAlign::Center, sheet::VAlign::Center, true);
        s.setBorder(cells, thin, thin, sheet::kBlack);
    }
    s.setText(top, 1, namesHeading(b.columns));
    return rows;
}

int layOutGrid(sheet::Sheet& s, int top, const TableBlock& b)
{
    const sheet::BorderStyle thin = sheet::BorderStyle::Thin;
    const QList<CatalogColumn> data = dataColumns(b.columns);
    const int lastCol = kFirstDataCol + int(data.size()) - 1;
    const int headingRows = writeHeadings(s, top, b, data);

    // The column numbers row follows the headings directly. Columns 1 and 2 get padded text, each
    // data column its catalogue ncol.
    const int numbers = top + headingRows;
    s.setText(numbers, 1, QStringLiteral("                  1"));
    s.setText(numbers, 2, QStringLiteral("  2"));
    for (int j = 0; j < data.size(); ++j)
        s.setNumber(numbers, kFirstDataCol + j, data[j].ncol);
    // Bordered over 1 .. max(2, lastCol); the spacer column then loses its borders again.
    s.setBorder(sheet::CellRange(numbers, 1, numbers, std::max(2, lastCol)), thin, thin, sheet::kBlack);
    s.setBorder(sheet::CellRange(numbers, 3, numbers, 3), sheet::BorderStyle::None, sheet::BorderStyle::None,
                sheet::kBlack);

    // Row names are measured in the pixel width of column 1, which layOutBlock has already set.
    const double nameBox = s.widthUnitsToPixels(s.columnWidth(1));
    int row = numbers;
    for (const CatalogRow& r : b.rows) {
        ++row;
        s.setText(row, 1, r.stroka);
        s.setNumber(row, 2, r.nstr);
        double sum = 0;
        for (int j = 0; j < data.size(); ++j) {
            const int col = kFirstDataCol + j;
            // Data column j reads DATA index firstDataIndex + j. The row's sum adds only present
            // values, for hiding zero rows.
            const std::optional<double> v = figure(b, r.nstr, b.firstDataIndex + j);
            if (v)
                sum += *v;
            // Blank form: three spaces. Zero or missing: " - ". Format "0": a number cell.
            // Otherwise: text with the decimal comma.
            if (!b.figures)
                s.setText(row, col, QStringLiteral("   "));
            else if (!nonZero(v))
                s.setText(row, col, kZero);
            else if (data[j].format == QLatin1String("0"))
                s.setNumber(row, col, *v);
            else
                s.setText(row, col, valueText(*v));
        }
        // Only a filled form hides rows; the blank form keeps every catalogue row visible.
        if (b.hideZeroRows && b.figures && sum == 0)
            s.setRowHeight(row, 0);
        else
            s.setRowHeight(row, measuredHeight(r.stroka, nameBox));
    }
    // Every value cell bordered; the "0" columns show their numbers whole. One range each, so that
    // a long table does not format its cells one by one.
    if (row > numbers) {
        s.setBorder(sheet::CellRange(numbers + 1, 1, row, 2), thin, thin, sheet::kBlack);
        if (lastCol >= kFirstDataCol)
            s.setBorder(sheet::CellRange(numbers + 1, kFirstDataCol, row, lastCol), thin, thin,
                        sheet::kBlack);
        // The "0" number format is applied only when figures are present, because the blank form
        // holds text there.
        for (int j = 0; j < data.size(); ++j)
            if (b.figures && data[j].format == QLatin1String("0"))
                s.setNumberFormat(sheet::CellRange(numbers + 1, kFirstDataCol + j, row, kFirstDataCol + j),
                                  QStringLiteral("0"));
    }
    // Columns 1-2 plain, the rest centred; everything wraps.
    s.setAlignment(sheet::CellRange(numbers, 1, row, 2), sheet::HAlign::General, sheet::VAlign::Center, true);
    if (lastCol >= kFirstDataCol)
        s.setAlignment(sheet::CellRange(numbers, 3, row, lastCol), sheet::HAlign::Center,
                       sheet::VAlign::Center, true);
    // A last row with neither name nor number is left for the next table.
    if (!b.rows.isEmpty() && b.rows.last().stroka.isEmpty() && b.rows.last().nstr == 0)
        --row;
    return row;
}

int layOutOneRow(sheet::Sheet& s, int top, const TableBlock& b)
{
    const QList<CatalogColumn> data = dataColumns(b.columns);
    QString text;
    // Each data column adds "heading ncol- (); ". For headings "A" and "B" with ncol 1 and 2 this
    // gives "A 1- (); B 2- (); ".
    for (const CatalogColumn& c : data)
        text += flatHeading(c.grafa) + QLatin1Char(' ') + QString::number(c.ncol) + QStringLiteral("- (); ");
    for (int i = 1; i <= data.size(); ++i) {
        QString value;
        if (!b.figures)
            value = QStringLiteral(" _____ ");
        else {
            const std::optional<double> v = firstRecordFigure(b, i);
            value = nonZero(v) ? valueText(*v) : kZero;
        }
        // Right after the "(" that follows the number i and "- ".
        const QString marker = QLatin1Char(' ') + QString::number(i) + QStringLiteral("- (");
        const qsizetype at = (QLatin1Char(' ') + text).indexOf(marker);
        // A marker that is absent, when ncol differs from i, leaves that value out of the
        // sentence.
        if (at < 0)
            continue;
        // The whole sentence takes the single sheet row top.
        text.insert(at - 1 + marker.size(), value);
    }
    writeSentence(s, top, text, b.oneRowBox);
    return top;
}

int layOutOneColumn(sheet::Sheet& s, int top, const TableBlock& b)
{
    QString text;
    // One "name nstr- (value); " per catalogue row, all in one paragraph. The value comes from the
    // first data column, DATA index firstDataIndex.
    for (const CatalogRow& r : b.rows) {
        QString value;
        if (!b.figures)
            value = QStringLiteral(" _____ )");
        else {
            const std::optional<double> v = figure(b, r.nstr, b.firstDataIndex);
            value = nonZero(v) ? valueText(*v) + QLatin1Char(')') : QStringLiteral(" - )");
        }
        text += r.stroka + QLatin1Char(' ') + QString::number(r.nstr) + QStringLiteral("- (") + value +
                QStringLiteral("; ");
    }
    writeSentence(s, top, text, kOneColumnBox);
    return top;
}

int layOutOneRowToColumn(sheet::Sheet& s, int top, const TableBlock& b)
{
    const QList<CatalogColumn> data = dataColumns(b.columns);
    // One sheet row per data column, starting at top: "i. heading" is merged over 1-9 and the
    // value goes in column 10. The blank form gets no value cell.
    int row = top - 1;
    for (int i = 1; i <= data.size(); ++i) {
        ++row;
        writeSentence(s, row, QString::number(i) + QStringLiteral(". ") + flatHeading(data[i - 1].grafa),
                      kRowToColumnBox);
        if (!b.figures)
            continue;
        const std::optional<double> v = firstRecordFigure(b, i);
        if (!nonZero(v)) {
            s.setText(row, kSentenceLastCol + 1, kZero);
            continue;
        }
        // A number that spreadsheets sum, shown in its column's format.
        s.setNumber(row, kSentenceLastCol + 1, *v);
        const QString format = data[i - 1].format.trimmed();
        // Only these three formats are applied; any other format leaves the number with the
        // sheet's default.
        if (format == QLatin1String("0") || format == QLatin1String("0.0") || format == QLatin1String("0.00"))
            s.setNumberFormat(sheet::CellRange(row, kSentenceLastCol + 1, row, kSentenceLastCol + 1), format);
    }
    // With no data columns row stays top - 1, so top is returned.
    return std::max(row, top);
}

} // namespace

QString layoutModeName(LayoutMode mode)
{
    switch (mode) {
    // The names the catalogue uses for the modes; the empty string is returned only for a value
    // outside the enum.
    case LayoutMode::Grid: return QStringLiteral("False");
    case LayoutMode::OneRow: return QStringLiteral("1_stroka");
    case LayoutMode::OneColumn: return QStringLiteral("1_grafa");
    case LayoutMode::OneRowToColumn: return QStringLiteral("1_stroka_to_grafa");
    }
    return {};
}

LayoutMode chooseLayoutMode(int firstDataNcol, int n, int rowCount, int forma, int year, bool quarterly)
{
    // Trace: first data column numbered 1 with n 2 (exactly one data column) gives "1_grafa"; with
    // more than 30 rows it goes back to the grid, and with exactly 1 row it becomes "1_stroka".
    // Any other first number keeps the grid.
    LayoutMode mode = LayoutMode::Grid;
    if (firstDataNcol == 1)
        mode = n == 2 ? LayoutMode::OneColumn : LayoutMode::OneRow;
    if (mode == LayoutMode::OneColumn && rowCount > 30)
        mode = LayoutMode::Grid;
    if (mode == LayoutMode::OneColumn && rowCount == 1)
        mode = LayoutMode::OneRow;
    // Quarterly documents stop here. The form 30 and form 36 rules below apply to the annual
    // report only.
    if (quarterly)
        return mode;
    // Form 30 from 2004: a "1_stroka" table, including a one-row "1_grafa" turned "1_stroka"
    // above, becomes "1_stroka_to_grafa", and "1_grafa" becomes the grid.
    if (forma == 30 && year >= 2004) {
        if (mode == LayoutMode::OneRow)
            mode = LayoutMode::OneRowToColumn;
        else if (mode == LayoutMode::OneColumn)
            mode = LayoutMode::Grid;
    }
    if (forma == 36 && mode == LayoutMode::OneRow)
        mode = LayoutMode::Grid;
    return mode;
}

int measuredHeight(const QString& text, double boxWidth)
{
    // Batches lay the same row names out again and again: measure each text and box once.
    static QHash<QPair<QString, int>, int> known;
    // The cache key is the text and the box width in sixteenths of a pixel, so boxes that differ
    // by less than that share an entry.
    const QPair<QString, int> key(text, qRound(boxWidth * 16));
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    const int lines = sheet::TextMeasurer::lineCount(text, measuringFont(), boxWidth);
    const int height = lines <= 1 ? 220 : 210 * lines;
    // Clearing the whole cache past 100000 entries bounds its memory; later calls simply measure
    // again.
    if (known.size() > 100000)
        known.clear();
    known.insert(key, height);
    return height;
}

int columnCount(const QList<CatalogColumn>& columns)
{
    // Three records with a names column give 3; three records without one give 4.
    const bool hasNames =
        std::any_of(columns.begin(), columns.end(), [](const CatalogColumn& c) { return c.ncol == 0; });
    return int(columns.size()) + (hasNames ? 0 : 1);
}

QString valueText(double value)
{
    // Russian documents write the decimal comma whatever the locale of the program that builds them.
    return numfmt::formatGeneral(value, QChar(u','));
}

int rowsLeftOut(const TableBlock& b)
{
    // Only filled sentence layouts that print the first record alone can leave rows out.
    if (!b.figures || (b.mode != LayoutMode::OneRow && b.mode != LayoutMode::OneRowToColumn))
        return 0;
    const int columns = int(dataColumns(b.columns).size());
    int left = 0;
    // Starts at index 1, since record 0 is the one printed. A row counts once, at its first
    // non-zero value among DATA indexes 1 .. the data column count, the indexes the sentences
    // read.
    for (size_t i = 1; i < b.figures->rows.size(); ++i) {
        const FigureRow& row = b.figures->rows[i];
        for (int k = 1; k <= columns; ++k)
            if (nonZero(row.value(k))) {
                ++left;
                break;
            }
    }
    return left;
}

BlockResult layOutBlock(sheet::Sheet& s, int titleRow, const TableBlock& b)
{
    BlockResult result;
    // n counts the names column, so data columns are 4 .. n + 2: n = 5 gives columns 4-7, four
    // data columns of width 3000.
    result.n = columnCount(b.columns);
    writeTitle(s, titleRow, b);
    // Widths are set before anything is laid out, because the heading, name and sentence heights
    // are measured against them. Every mode sets them, sentences included.
    s.setColumnWidth(1, 6000);
    s.setColumnWidth(2, 1500);
    s.setColumnWidth(3, 10);
    for (int c = kFirstDataCol; c <= result.n + 2; ++c)
        s.setColumnWidth(c, 3000);
    // The body starts on the row after the title; the mode's layout returns the last row it used.
    const int top = titleRow + 1;
    switch (b.mode) {
    case LayoutMode::Grid: result.lastRow = layOutGrid(s, top, b); break;
    case LayoutMode::OneRow: result.lastRow = layOutOneRow(s, top, b); break;
    case LayoutMode::OneColumn: result.lastRow = layOutOneColumn(s, top, b); break;
    case LayoutMode::OneRowToColumn: result.lastRow = layOutOneRowToColumn(s, top, b); break;
    }
    return result;
}

} // namespace documents
