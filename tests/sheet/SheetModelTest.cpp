// The sheet model: values and their display, formats on ranges, selection, merges, sizes,
// protection, sheets and the Modified flag.
#include "sheet/NumberFormat.h"
#include "sheet/SheetError.h"
#include "sheet/SheetRenderer.h"
#include "sheet/TableFigures.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"

#include <QImage>
#include <QLocale>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace sheet;

class RussianLocale : public ::testing::Test
{
protected:
    // The Russian locale gives a decimal comma and a no-break space between thousands. It is reset
    // to C afterwards.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

using NumberDisplay = RussianLocale;

TEST_F(NumberDisplay, FormatsNumbersWithTheLocaleSeparator)
{
    const struct
    {
        double value;
        const char* format;
        const char* shown;
    } cases[] = {
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {2.5, "0.00", "2,50"},
        {2.25, "0.0", "2,3"},
        {0.1 + 0.2, "", "0,3"},
        {2.5, "General", "2,5"},
        {12, "All", "12"},
        {0, "0.00", "0,00"},
        {-0.004, "0.00", "0,00"},
        {0.5, "0%", "50%"},
        {1234567.891, "#,##0.00", "1\u00a0234\u00a0567,89"},
        {-5, "0;(0)", "(5)"},
        {7, "0\" шт\"", "7 шт"},
        // Halves away from zero on the decimal the number stands for, at any size.
        {12.345, "0.00", "12,35"},
        {1.005, "0.00", "1,01"},
        {-0.125, "0.00", "-0,13"},
        {99999999999999.0, "0.00", "99999999999999,00"},
        {123456789012345.0, "0", "123456789012345"},
    };
    // Halves go away from zero (2.5 gives "3" and -2.5 gives "-3"). -0.004 rounds to "0,00" with
    // no minus sign. An empty format shows 0.1+0.2 as "0,3". The format "0;(0)" uses its second
    // section for negatives. 1.005 gives "1,01" because rounding works on the shortest decimal for
    // the double, not on its binary value.
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown))
            << c.value << " " << c.format;
}

TEST_F(NumberDisplay, ReadsTypedNumbersInEitherNotation)
{
    const struct
    {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"2,5", true, 2.5}, {"2.5", true, 2.5}, {" -7 ", true, -7}, {"1 000,5", true, 1000.5},
                 {"abc", false, 0},  {"", false, 0},     {"1,2,3", false, 0}};
    // Comma and dot are both accepted as the decimal separator, as are surrounding spaces and a
    // space between thousands. More than one separator, an empty text or letters give false. The
    // value is compared only when parsing succeeds.
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

using SheetCells = RussianLocale;

// A number typed with more digits than a double holds shows, edits and reads back as typed.
TEST_F(SheetCells, TypedDigitsAreKeptExactly)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    s.setNumberFormat(CellRange(1, 1, 3, 1), "0.00");
    // "99999999999999,99" has 16 significant digits, which is more than a double holds exactly.
    // The typed decimal is kept for display, for the entry text and for decimal().
    s.setEntry(1, 1, "99999999999999,99");
    EXPECT_EQ(s.text(1, 1), "99999999999999,99");
    EXPECT_EQ(s.entry(1, 1), "99999999999999,99");
    EXPECT_EQ(s.decimal(1, 1)->toString(), "99999999999999.99");
    // The display rounds to the format, giving "12,35", but decimal() keeps all three typed
    // decimals.
    s.setEntry(2, 1, "12,345");
    EXPECT_EQ(s.text(2, 1), "12,35");
    EXPECT_EQ(s.decimal(2, 1)->toString(), "12.345");
    // A blank cell reads as the decimal 0, while text gives an empty optional.
    EXPECT_EQ(s.decimal(3, 1)->toString(), "0"); // blank
    s.setText(3, 1, "abc");
    EXPECT_FALSE(s.decimal(3, 1));
    s.setNumber(1, 1, 5); // a number set afresh forgets the digits typed before
    EXPECT_EQ(s.text(1, 1), "5,00");
}

// What saving a table stores for a cell: the figure read while the cell holds it, otherwise the
// cell's number rounded as shown.
TEST_F(SheetCells, TableFiguresStoreWhatWasReadUnlessTheCellChanged)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    // Column 1 has format "0", column 2 has "0.00", and column 3 has no format. With this
    // TableFigures, a general-format cell stores 1.23456 as 1.2346.
    s.setNumberFormat(CellRange(1, 1, 9, 1), "0");
    s.setNumberFormat(CellRange(1, 2, 9, 2), "0.00");
    TableFigures figures(4);
    const struct
    {
        int row, col;
        const char* read;  // placed at opening; nullptr: nothing read
        const char* typed; // typed afterwards; nullptr: untouched
        const char* shown;
        const char* stored; // nullptr: refused
    } cases[] = {
        {1, 1, "2,5", nullptr, "3", "2.5"},          // untouched: stays as read
        {2, 1, "2,5", "2,5", "3", "2.5"},            // the same figure typed again
        {3, 1, "2,5", "3", "3", "3"},                // changed
        {4, 1, nullptr, "2,5", "3", "3"},            // typed halves go away from zero, as shown
        {5, 2, nullptr, "12,345", "12,35", "12.35"}, // rounded to the format's decimals
        {6, 2, "0,125", nullptr, "0,13", "0.125"},
        {7, 1, nullptr, "abc", "abc", nullptr},
        {8, 1, nullptr, nullptr, "", "0"},               // blank
        {9, 3, nullptr, "1,23456", "1,23456", "1.2346"}, // general format: the stored decimals
    };
    const int storedDecimalsShown = 9; // the one row whose display changes to the figure stored
    // The figures read at opening are placed first and the typing comes afterwards, the same order
    // in which a table is opened and then edited.
    for (const auto& c : cases) {
        if (c.read)
            figures.place(s, c.row, c.col, *DecimalNumber::read(QString::fromUtf8(c.read)));
        if (c.typed)
            s.setEntry(c.row, c.col, QString::fromUtf8(c.typed));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(s.text(c.row, c.col), QString::fromUtf8(c.shown));
        // Typing "abc" (row 7) leaves nothing to store. Row 4's typed 2,5 is stored as 3, as
        // shown. Row 1's untouched 2,5 stays 2.5.
        const auto stored = figures.toStore(s, c.row, c.col);
        ASSERT_EQ(stored.has_value(), c.stored != nullptr);
        if (!stored)
            continue;
        EXPECT_EQ(stored->toString(), QString::fromUtf8(c.stored));
        // After storing, a second toStore has to return the same figure, so saving again writes
        // nothing different.
        figures.stored(s, c.row, c.col, *stored);
        // Shown as before, or as stored where the format showed more decimals than are stored.
        EXPECT_EQ(s.text(c.row, c.col),
                  c.row == storedDecimalsShown ? QStringLiteral("1,2346") : QString::fromUtf8(c.shown));
        EXPECT_EQ(figures.toStore(s, c.row, c.col), stored); // and stored again unchanged
    }
    // Row 8 is stored as 0, yet the cell stays empty.
    EXPECT_TRUE(s.isEmpty(8, 1));
}

TEST_F(SheetCells, TextIsShownInTheCellsNumberFormat)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    s.setNumber(2, 3, 2.5);
    EXPECT_EQ(s.text(2, 3), "2,5");
    s.setNumberFormat(CellRange::cell(2, 3), "0.00");
    EXPECT_EQ(s.text(2, 3), "2,50");
    EXPECT_EQ(s.numberFormat(2, 3), "0.00");
    s.setText(4, 4, "0012");
    EXPECT_EQ(s.text(4, 4), "0012"); // set as text stays text
    s.setEntry(5, 5, "3,5");
    EXPECT_TRUE(s.value(5, 5).isNumber());
    // E5 holds 3.5, so the formula shows 7, while entry() gives back the formula text.
    s.setEntry(5, 6, "=E5*2");
    EXPECT_EQ(s.text(5, 6), "7");
    EXPECT_EQ(s.entry(5, 6), "=E5*2");
    EXPECT_EQ(s.text(100, 100), "");
    // Coordinates outside the data, or negative ones, show empty text.
    EXPECT_EQ(s.text(-1, 0), "");
}

TEST(Sheet, SelectionRangesEndWithANullRange)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    s.setSelection({2, 2, 3, 4});
    // The corners are normalised, so (10,1,8,1) becomes (8,1,10,1).
    s.addSelection({10, 1, 8, 1}); // corners in any order
    ASSERT_EQ(s.selectionCount(), 2);
    EXPECT_EQ(s.selection(0), CellRange(2, 2, 3, 4));
    EXPECT_EQ(s.selection(1), CellRange(8, 1, 10, 1));
    // An index past the last range, or a negative index, gives a null range with 0 rows.
    EXPECT_EQ(s.selection(2).rowCount(), 0);
    EXPECT_EQ(s.selection(-1).rowCount(), 0);
    s.forEachSelected([&](const CellRange& r) { s.setNumberFormat(r, "0.0"); });
    EXPECT_EQ(s.numberFormat(3, 4), "0.0");
    EXPECT_EQ(s.numberFormat(9, 1), "0.0");
    // D4 lies in neither selected range, so its format stays empty.
    EXPECT_EQ(s.numberFormat(4, 4), "");
    // Setting the active cell replaces the whole selection with that single cell.
    s.setActiveCell(7, 7);
    EXPECT_EQ(s.selection(0), CellRange::cell(7, 7));
    EXPECT_EQ(s.selection(1).rowCount(), 0);
}

TEST(Sheet, MergesReplaceWhatTheyOverlap)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    s.merge({1, 5, 2, 10});
    s.merge({3, 5, 3, 7});
    EXPECT_EQ(s.mergeAt(2, 10), CellRange(1, 5, 2, 10));
    EXPECT_TRUE(s.mergeAt(2, 11).isNull());
    EXPECT_TRUE(s.isMerged({3, 5, 3, 7}));
    // The new block touches (1,5,2,10) at E2 and (3,5,3,7) at E3, so both are removed.
    s.merge({2, 4, 3, 5}); // overlaps both: they go, the new block stays
    EXPECT_EQ(s.merges().size(), 1u);
    EXPECT_EQ(s.mergeAt(3, 4), CellRange(2, 4, 3, 5));
    EXPECT_TRUE(s.mergeAt(1, 6).isNull());
    s.merge(CellRange::cell(9, 9)); // one cell is no block
    EXPECT_TRUE(s.mergeAt(9, 9).isNull());
    // Unmerging the whole sheet removes every block.
    s.setMerged(s.wholeSheet(), false);
    EXPECT_TRUE(s.merges().empty());
}

TEST(Sheet, SizesAndHiddenColumns)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    // A width of 0 hides the column.
    s.setColumnWidth(2, 0);
    s.setColumnWidths(5, 7, 3000);
    s.setRowHeights(3, 4, 600);
    EXPECT_TRUE(s.isColumnHidden(2));
    EXPECT_FALSE(s.isColumnHidden(3));
    EXPECT_EQ(s.columnWidthPixels(2), 0);
    EXPECT_EQ(s.columnWidth(6), 3000);
    EXPECT_EQ(s.columnWidth(8), s.defaultColumnWidth());
    EXPECT_EQ(s.rowHeight(4), 600);
    // A row height of 600 units is 40 pixels, which is 15 units per pixel.
    EXPECT_DOUBLE_EQ(s.rowHeightPixels(4), 40);
    // With the last argument true, columns past 20, such as column 30, also get a width of 1000.
    s.setColumnWidths(20, 20, 1000, true);
    EXPECT_EQ(s.columnWidth(30), 1000);
    // Column width units follow the default font's character width.
    const double before = s.columnWidthPixels(6);
    book.setDefaultFont("Arial Cur", 16);
    // Raising the default font to size 16 widens column 6 by more than 1.5 times its width in
    // pixels.
    EXPECT_GT(s.columnWidthPixels(6), before * 1.5);
}

TEST(Sheet, FitRowHeightsGrowsRowsToWrappedText)
{
    Workbook book;
    book.setDefaultFont("Arial Cur", 8);
    Sheet& s = book.currentSheet();
    s.setColumnWidth(1, 2000);
    s.setText(2, 1, "Длинное название строки таблицы, которое не помещается в одну строку ячейки");
    s.setWrap(CellRange::cell(2, 1), true);
    s.setText(3, 1, "Коротко");
    s.setRowHeight(4, 2000);
    s.setText(4, 1, "x");
    // The wrapped long text in a column 2000 wide needs more than three default rows. Short text
    // keeps the default height.
    s.fitRowHeights(1, 4);
    EXPECT_GT(s.rowHeight(2), 3 * s.defaultRowHeight());
    EXPECT_EQ(s.rowHeight(3), s.defaultRowHeight());
    EXPECT_EQ(s.rowHeight(4), 2000); // never lowered unless asked
    // Row 4 keeps its height of 2000 unless the third argument allows rows to be lowered.
    s.fitRowHeights(4, 4, true);
    EXPECT_EQ(s.rowHeight(4), s.defaultRowHeight());
}

TEST(Sheet, ProtectionClosesOnlyLockedCells)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    EXPECT_TRUE(s.isEditable(1, 1));
    s.setProtectionEnabled(true);
    // Protection is off at first. Once it is on, every cell starts locked.
    EXPECT_FALSE(s.isEditable(1, 1)); // cells start locked
    // Clearing the first flag over the whole sheet unlocks every cell, including cells that do not
    // exist yet. Setting it on C3 then locks only C3.
    s.setProtection(s.wholeSheet(), false, false);
    EXPECT_TRUE(s.isEditable(50, 50)); // also cells not created yet
    s.setProtection(CellRange::cell(3, 3), true, false);
    EXPECT_FALSE(s.isEditable(3, 3));
    EXPECT_TRUE(s.isEditable(3, 4));
}

TEST(Sheet, BordersOutlineAndInnerLines)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    // The outline of B2:D3 is medium and the lines inside are thin, all in the given colour.
    s.setBorder({2, 2, 3, 4}, BorderStyle::Medium, BorderStyle::Thin, kDarkGreyBorder);
    EXPECT_EQ(s.format(2, 2).top.style, BorderStyle::Medium);
    // B2's bottom edge is an inner line, so it is thin. D3's right edge is on the outline, so it
    // is medium.
    EXPECT_EQ(s.format(2, 2).bottom.style, BorderStyle::Thin);
    EXPECT_EQ(s.format(3, 4).right.style, BorderStyle::Medium);
    EXPECT_EQ(s.format(3, 3).left, (Border{BorderStyle::Thin, kDarkGreyBorder}));
    // D4 lies outside the range and keeps no border.
    EXPECT_EQ(s.format(4, 4).top.style, BorderStyle::None);
}

TEST(Sheet, ClearKindsAndMovingCells)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    s.setNumber(1, 1, 1);
    s.setNumberFormat(CellRange::cell(1, 1), "0.00");
    // Clearing Values keeps the number format, and clearing Formats keeps the value.
    s.clearRange(CellRange::cell(1, 1), ClearKind::Values);
    EXPECT_TRUE(s.isEmpty(1, 1));
    EXPECT_EQ(s.numberFormat(1, 1), "0.00");
    s.setNumber(1, 1, 1);
    s.clearRange(CellRange::cell(1, 1), ClearKind::Formats);
    EXPECT_EQ(s.text(1, 1), "1");
    EXPECT_EQ(s.numberFormat(1, 1), "");

    for (int c = 1; c <= 3; ++c)
        s.setNumber(2, c, c);
    // With false, cells shift right: row 2 goes from 1,2,3 to 1, empty, 2, 3. With true, cells
    // shift down. Deleting B2:B3 downward pulls the 30 at B4 up to B2.
    s.insertCells(CellRange::cell(2, 2), false);
    EXPECT_EQ(s.text(2, 2), "");
    EXPECT_EQ(s.text(2, 3), "2");
    EXPECT_EQ(s.text(2, 4), "3");
    s.deleteCells(CellRange::cell(2, 2), false);
    EXPECT_EQ(s.text(2, 2), "2");
    s.setNumber(3, 2, 30);
    s.insertCells(CellRange::cell(2, 2), true);
    EXPECT_EQ(s.text(3, 2), "2");
    EXPECT_EQ(s.text(4, 2), "30");
    s.deleteCells(CellRange(2, 2, 3, 2), true);
    EXPECT_EQ(s.text(2, 2), "30");
    EXPECT_EQ(s.text(3, 2), "");
}

TEST(Sheet, CopyAndPasteText)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    // Tabs separate columns and newlines separate rows, starting at B2. "=B2+1" becomes a formula
    // in B3, and the trailing newline adds no row.
    s.pasteText(2, 2, "1\tа\n=B2+1\t\n");
    EXPECT_EQ(s.text(3, 2), "2");
    EXPECT_EQ(s.text(2, 3), "а");
    // Copying gives the shown values, so B3 comes out as "2", an empty cell as an empty field, and
    // there is no trailing newline.
    EXPECT_EQ(s.copyText({2, 2, 3, 3}), "1\tа\n2\t");
}

TEST(Workbook, SheetsNamesAndModified)
{
    Workbook book;
    EXPECT_EQ(book.numSheets(), 1);
    EXPECT_EQ(book.sheetName(1), "Лист1");
    EXPECT_FALSE(book.isModified());
    book.currentSheet().setSelection({1, 1, 2, 2});
    EXPECT_FALSE(book.isModified()); // selecting changes nothing
    // Two sheets are inserted at position 1, which moves the original "Лист1" to position 3 while
    // the current index stays 1.
    book.insertSheets(1, 2);
    EXPECT_EQ(book.numSheets(), 3);
    EXPECT_EQ(book.currentSheetIndex(), 1);
    EXPECT_EQ(book.sheetName(3), "Лист1");
    book.setSheetName(1, "форма_30");
    // Names compare without regard to case, Cyrillic included. A 32-letter name, a "/" and a blank
    // name are all refused.
    EXPECT_THROW(book.setSheetName(2, "ФОРМА_30"), SheetError); // Cyrillic case ignored
    EXPECT_THROW(book.setSheetName(2, QString(32, u'я')), SheetError);
    EXPECT_THROW(book.setSheetName(2, "a/b"), SheetError);
    EXPECT_THROW(book.setSheetName(2, " "), SheetError);
    EXPECT_EQ(book.sheetIndex("Форма_30"), 1);
    // Deleting more sheets than exist still leaves one sheet.
    book.deleteSheets(1, 5); // the last sheet always stays
    EXPECT_EQ(book.numSheets(), 1);
    book.setModified(false);
    book.currentSheet().setText(1, 1, "x");
    EXPECT_TRUE(book.isModified());
}

TEST(Workbook, BatchedUpdatesSignalOnce)
{
    Workbook book;
    int emitted = 0;
    QObject::connect(&book, &Workbook::changed, [&] { ++emitted; });
    {
        // Changes made while the blocker lives are signalled once, when it goes out of scope.
        Workbook::UpdateBlocker block(book);
        for (int i = 1; i <= 100; ++i)
            book.currentSheet().setNumber(i, 1, i);
    }
    EXPECT_EQ(emitted, 1);
}

TEST(TextMeasurer, MapsReportFontsAndWraps)
{
    EXPECT_EQ(TextMeasurer::substituteFamily("Arial Cur"), "Liberation Sans");
    EXPECT_EQ(TextMeasurer::substituteFamily("Arial Cyr"), "Liberation Sans");
    EXPECT_EQ(TextMeasurer::substituteFamily("Courier New Cur"), "Liberation Mono");
    EXPECT_EQ(TextMeasurer::substituteFamily("Tahoma"), "DejaVu Sans");
    const QFont f = TextMeasurer::font("Arial Cur", 8);
    // Empty text counts as one line, and a newline forces a break.
    EXPECT_EQ(TextMeasurer::lineCount("", f, 50), 1);
    EXPECT_EQ(TextMeasurer::lineCount("Всего", f, 300), 1);
    EXPECT_EQ(TextMeasurer::lineCount("Всего\nиз них", f, 300), 2);
    const QString longText = "Число коек на конец года в стационарах круглосуточного пребывания";
    const int narrow = TextMeasurer::lineCount(longText, f, 89);
    const int wide = TextMeasurer::lineCount(longText, f, 267);
    EXPECT_GE(narrow, 3);
    EXPECT_LT(wide, narrow);
    // A word wider than the column breaks anywhere, which gives at least 3 lines at 20 px.
    EXPECT_GE(TextMeasurer::lineCount("ОченьДлинноеСловоБезПробелов", f, 20), 3);
}

// The line count is worked out from cached word widths where that is certain; it must agree with
// the text engine's own layout for every text and width, or row heights would clip or pad names.
TEST(TextMeasurer, LineCountsAgreeWithTheTextEngine)
{
    auto engineLines = [](const QString& text, const QFont& font, double width) {
        // The reference layout uses a 1×1 image at 3780 dots per metre, which is about 96 dpi. It
        // wraps at word boundaries or, failing that, anywhere, and it counts at least one line, as
        // lineCount does.
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        QTextLayout layout(text, font, &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        return std::max(lines, 1);
    };
    // The texts include a leading space, a double space and a word too long to fit, so the fast
    // path is tested at its edge cases.
    const QStringList texts = {
        "Всего",
        "Зарегистрировано заболеваний у детей (0-14 лет включительно) с диагнозом, установленным впервые",
        "Болезни системы кровообращения, из них: хронические ревматические болезни сердца",
        "Число коек на конец года в стационарах круглосуточного пребывания - всего",
        "Показатель строки 17 с довольно длинным наименованием",
        "в т.ч. для детей; из них сельских жителей, переведено в другие отделения/стационары",
        "Врачи-специалисты (физические лица) на занятых должностях, включая совместителей и внешних",
        "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z",
        " ведущий пробел",
        "два  пробела подряд",
        "ОченьДлинноеСловоБезПробелов и ещё слова",
    };
    const QList<QFont> fonts = {TextMeasurer::font("Arial Cur", 8), TextMeasurer::font("Arial Cur", 10, true),
                                TextMeasurer::font("Times New Roman", 9, false, true)};
    for (const QFont& font : fonts)
        for (const QString& text : texts)
            for (double width = 20; width <= 600; width += 3.7) {
                ASSERT_EQ(TextMeasurer::lineCount(text, font, width), engineLines(text, font, width))
                    << text.toStdString() << " in " << width << " px, " << font.family().toStdString();
            }
}

// A number that does not fit its cell shows as "#" signs, never cut to other digits.
TEST(SheetRenderer, NumbersThatDoNotFitShowAsHashes)
{
    const QFont font = TextMeasurer::font("Arial Cyr", 9);
    QImage device(1, 1, QImage::Format_ARGB32);
    const QFontMetricsF metrics(font, &device);
    const double sixDigits = metrics.horizontalAdvance(QStringLiteral("150200"));
    // At one pixel wider than the six digits, the number shows whole.
    EXPECT_EQ(SheetRenderer::shownNumber("150200", metrics, sixDigits + 1), "150200");
    // One pixel too narrow gives only "#" signs, as many as fit in the width.
    const QString narrow = SheetRenderer::shownNumber("150200", metrics, sixDigits - 1);
    EXPECT_FALSE(narrow.isEmpty());
    EXPECT_EQ(narrow, QString(narrow.size(), u'#'));
    EXPECT_LE(metrics.horizontalAdvance(narrow), sixDigits - 1);
    // Even a width of 0.5 px shows one "#" rather than nothing.
    EXPECT_EQ(SheetRenderer::shownNumber("1", metrics, 0.5), "#");
}
