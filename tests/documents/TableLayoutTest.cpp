// Layout of one table of a report document: headings with levels and spans, value cells, the
// sentence layouts, and the choice between them.
#include "documents/TableLayout.h"

#include "sheet/Workbook.h"

#include <gtest/gtest.h>

namespace {

using namespace documents;

FigureRow figureRow(int nstr, std::initializer_list<std::optional<double>> values)
{
    FigureRow r;
    r.nstr = nstr;
    size_t k = 0;
    for (const auto& v : values)
        r.data[k++] = v;
    return r;
}

TEST(LayoutMode, Choice)
{
    struct Case
    {
        int firstNcol, n, rows, forma, year;
        bool quarterly;
        LayoutMode mode;
    } cases[] = {
        {3, 5, 4, 12, 2015, false, LayoutMode::Grid},
        {1, 4, 4, 12, 2015, false, LayoutMode::OneRow},
        {1, 2, 30, 12, 2015, false, LayoutMode::OneColumn},
        {1, 2, 31, 12, 2015, false, LayoutMode::Grid},
        {1, 2, 1, 12, 2015, false, LayoutMode::OneRow},
        {1, 4, 4, 30, 2004, false, LayoutMode::OneRowToColumn},
        {1, 4, 4, 30, 2003, false, LayoutMode::OneRow},
        {1, 2, 5, 30, 2004, false, LayoutMode::Grid},
        {1, 4, 4, 36, 2015, false, LayoutMode::Grid},
        {1, 4, 4, 30, 2016, true, LayoutMode::OneRow},
        {1, 2, 5, 36, 2016, true, LayoutMode::OneColumn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseLayoutMode(c.firstNcol, c.n, c.rows, c.forma, c.year, c.quarterly), c.mode)
            << c.firstNcol << " " << c.n << " " << c.rows << " " << c.forma << " " << c.year;
}

// Three heading levels: column 3 spans two columns on the two upper levels, column 4 is titled by
// them and adds only its third level.
TableBlock gridBlock(const TableFigures* figures)
{
    TableBlock b;
    b.number = QStringLiteral("2100");
    b.name = QStringLiteral("Число посещений");
    b.columns = {{0, 0, QStringLiteral("Наименование"), {}, {}},
                 {3, 1, QStringLiteral("Посещения//в том числе//до 1 года"),
                  QStringLiteral("(2,1)//(2,1)//(1,1)"), QStringLiteral("0")},
                 {4, 2, QStringLiteral("Посещения//в том числе//старше"),
                  QStringLiteral("(1,1)//(1,1)//(1,1)"), QString()},
                 {5, 3, QStringLiteral("Прочие"), QStringLiteral("(1,3)//"), QStringLiteral("0")}};
    b.rows = {{1, 1, QStringLiteral("Всего")},
              {2, 2, QStringLiteral("в т.ч. дети")},
              {3, 3, QStringLiteral("прочие")}};
    b.figures = figures;
    return b;
}

TEST(TableLayout, GridWithThreeLevelHeadingAndSpans)
{
    TableFigures figures;
    figures.rows = {figureRow(1, {12.7, 12.7, 0}), figureRow(2, {std::nullopt, 5, 3})};
    sheet::Workbook book;
    sheet::Sheet& s = book.sheet(1);
    const BlockResult r = layOutBlock(s, 1, gridBlock(&figures));

    EXPECT_EQ(r.n, 4);
    EXPECT_EQ(s.text(1, 1), QStringLiteral("(2100)"));
    EXPECT_TRUE(s.isMerged({1, 2, 1, 7}));
    EXPECT_EQ(s.text(1, 2), QStringLiteral("Число посещений"));
    // Headings in rows 2-4.
    EXPECT_TRUE(s.isMerged({2, 4, 2, 5}));
    EXPECT_EQ(s.text(2, 4), QStringLiteral("Посещения"));
    EXPECT_TRUE(s.isMerged({3, 4, 3, 5}));
    EXPECT_EQ(s.text(3, 4), QStringLiteral("в том числе"));
    EXPECT_EQ(s.text(4, 4), QStringLiteral("до 1 года"));
    EXPECT_EQ(s.text(4, 5), QStringLiteral("старше"));
    EXPECT_TRUE(s.isMerged({2, 6, 4, 6}));
    EXPECT_EQ(s.text(2, 6), QStringLiteral("Прочие"));
    EXPECT_TRUE(s.isMerged({2, 1, 4, 1}));
    EXPECT_TRUE(s.isMerged({2, 2, 4, 2}));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("Наименование"));
    EXPECT_EQ(s.format(2, 4).top.style, sheet::BorderStyle::Thin);
    // Column numbers.
    EXPECT_EQ(s.text(5, 1), QStringLiteral("                  1"));
    EXPECT_EQ(s.text(5, 2), QStringLiteral("  2"));
    EXPECT_EQ(s.value(5, 4).number, 3);
    EXPECT_EQ(s.value(5, 6).number, 5);
    // Rows: a "0" column shows 12.7 as a number rounded to 13; any other format the stored text.
    EXPECT_EQ(s.text(6, 1), QStringLiteral("Всего"));
    EXPECT_EQ(s.value(6, 2).number, 1);
    EXPECT_TRUE(s.value(6, 4).isNumber());
    EXPECT_EQ(s.text(6, 4), QStringLiteral("13"));
    EXPECT_EQ(s.text(6, 5), QStringLiteral("12,7")); // the decimal comma
    EXPECT_EQ(s.text(6, 6), QStringLiteral(" - "));
    EXPECT_EQ(s.text(7, 4), QStringLiteral(" - "));
    EXPECT_EQ(s.text(8, 4), QStringLiteral(" - ")); // no stored row
    EXPECT_EQ(s.format(8, 6).right.style, sheet::BorderStyle::Thin);
    EXPECT_EQ(r.lastRow, 8);
    // Widths and alignment.
    EXPECT_EQ(s.columnWidth(1), 6000);
    EXPECT_EQ(s.columnWidth(2), 1500);
    EXPECT_EQ(s.columnWidth(3), 10);
    EXPECT_EQ(s.columnWidth(6), 3000);
    EXPECT_EQ(s.format(6, 4).hAlign, sheet::HAlign::Center);
    EXPECT_TRUE(s.format(6, 1).wrap);
}

TEST(TableLayout, BlankGridAndZeroRowsHidden)
{
    sheet::Workbook book;
    layOutBlock(book.sheet(1), 1, gridBlock(nullptr));
    EXPECT_EQ(book.sheet(1).text(6, 4), QStringLiteral("   "));
    EXPECT_EQ(book.sheet(1).text(6, 5), QStringLiteral("   "));

    TableFigures figures;
    figures.rows = {figureRow(1, {0, 0, 0}), figureRow(2, {1, 0, 0})};
    TableBlock b = gridBlock(&figures);
    b.hideZeroRows = true;
    sheet::Workbook quarterly;
    sheet::Sheet& s = quarterly.sheet(1);
    layOutBlock(s, 1, b);
    EXPECT_EQ(s.rowHeight(6), 0);
    EXPECT_GT(s.rowHeight(7), 0);
    EXPECT_EQ(s.rowHeight(8), 0); // without stored figures

    b.figures = nullptr; // the blank form hides nothing
    sheet::Workbook blank;
    layOutBlock(blank.sheet(1), 1, b);
    EXPECT_GT(blank.sheet(1).rowHeight(6), 0);
}

TEST(TableLayout, TableWithoutRowsKeepsTitleHeadingsAndNumbers)
{
    TableFigures none;
    TableBlock b = gridBlock(&none);
    b.rows.clear();
    sheet::Workbook book;
    const BlockResult r = layOutBlock(book.sheet(1), 3, b);
    EXPECT_EQ(book.sheet(1).text(3, 1), QStringLiteral("(2100)"));
    EXPECT_EQ(book.sheet(1).text(7, 2), QStringLiteral("  2"));
    EXPECT_EQ(r.lastRow, 7);
}

TableBlock sentenceBlock(LayoutMode mode, const TableFigures* figures)
{
    TableBlock b;
    b.number = QStringLiteral("1100");
    b.name = QStringLiteral("Коечный фонд");
    b.columns = {{0, 0, QStringLiteral("Показатель"), {}, {}},
                 {1, 1, QStringLiteral("Число коек"), {}, QStringLiteral("0")},
                 {2, 2, QStringLiteral("Умерло//всего"), {}, QStringLiteral("0")}};
    b.rows = {{1, 1, QStringLiteral("Всего")}};
    b.figures = figures;
    b.mode = mode;
    return b;
}

TEST(TableLayout, OneRowSentence)
{
    TableFigures figures;
    figures.rows = {figureRow(1, {25, 0})};
    sheet::Workbook book;
    const BlockResult r = layOutBlock(book.sheet(1), 1, sentenceBlock(LayoutMode::OneRow, &figures));
    EXPECT_EQ(book.sheet(1).text(2, 1), QStringLiteral("Число коек 1- (25); Умерло всего 2- ( - ); "));
    EXPECT_TRUE(book.sheet(1).isMerged({2, 1, 2, 9}));
    EXPECT_EQ(r.lastRow, 2);

    sheet::Workbook blank;
    layOutBlock(blank.sheet(1), 1, sentenceBlock(LayoutMode::OneRow, nullptr));
    EXPECT_EQ(blank.sheet(1).text(2, 1),
              QStringLiteral("Число коек 1- ( _____ ); Умерло всего 2- ( _____ ); "));
}

TEST(TableLayout, OneColumnParagraph)
{
    TableFigures figures;
    figures.rows = {figureRow(1, {4.5}), figureRow(2, {0})};
    TableBlock b = sentenceBlock(LayoutMode::OneColumn, &figures);
    b.columns.removeLast();
    b.rows = {
        {1, 1, QStringLiteral("Врачи")}, {2, 2, QStringLiteral("Сёстры")}, {3, 3, QStringLiteral("Прочие")}};
    sheet::Workbook book;
    layOutBlock(book.sheet(1), 1, b);
    EXPECT_EQ(book.sheet(1).text(2, 1), QStringLiteral("Врачи 1- (4,5); Сёстры 2- ( - ); Прочие 3- ( - ); "));
    b.figures = nullptr;
    sheet::Workbook blank;
    layOutBlock(blank.sheet(1), 1, b);
    EXPECT_EQ(blank.sheet(1).text(2, 1),
              QStringLiteral("Врачи 1- ( _____ ); Сёстры 2- ( _____ ); Прочие 3- ( _____ ); "));
}

TEST(TableLayout, OneRowTurnedIntoColumn)
{
    TableFigures figures;
    figures.rows = {figureRow(1, {25, 0})};
    sheet::Workbook book;
    sheet::Sheet& s = book.sheet(1);
    const BlockResult r = layOutBlock(s, 1, sentenceBlock(LayoutMode::OneRowToColumn, &figures));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("1. Число коек"));
    EXPECT_TRUE(s.value(2, 10).isNumber());
    EXPECT_EQ(s.value(2, 10).number, 25);
    EXPECT_EQ(s.numberFormat(2, 10), QStringLiteral("0"));
    EXPECT_EQ(s.text(3, 1), QStringLiteral("2. Умерло всего"));
    EXPECT_EQ(s.text(3, 10), QStringLiteral(" - "));
    EXPECT_TRUE(s.isMerged({3, 1, 3, 9}));
    EXPECT_EQ(r.lastRow, 3);

    // Each figure a number in its column's format; a format that is no number format shows it as it is.
    figures.rows = {figureRow(1, {2.75, 12.5})};
    TableBlock b = sentenceBlock(LayoutMode::OneRowToColumn, &figures);
    b.columns[1].format = QStringLiteral("0.00");
    b.columns[2].format = QString();
    sheet::Workbook other;
    layOutBlock(other.sheet(1), 1, b);
    EXPECT_EQ(other.sheet(1).value(2, 10).number, 2.75);
    EXPECT_EQ(other.sheet(1).numberFormat(2, 10), QStringLiteral("0.00"));
    EXPECT_TRUE(other.sheet(1).value(3, 10).isNumber());
    EXPECT_EQ(other.sheet(1).value(3, 10).number, 12.5);
    EXPECT_EQ(other.sheet(1).numberFormat(3, 10), QString());
}

// A sentence prints the first stored row; the further rows with a non-zero figure of the table's
// columns are the ones it leaves out. The other layouts and the blank form leave nothing out.
TEST(TableLayout, RowsASentenceLeavesOut)
{
    TableFigures figures;
    figures.rows = {figureRow(1, {25, 0}), figureRow(2, {0, 3}), figureRow(3, {0, 0}),
                    figureRow(4, {0, 0, 9}), figureRow(5, {std::nullopt, 1.5})};
    struct Case
    {
        LayoutMode mode;
        const TableFigures* figures;
        int left;
    } cases[] = {
        {LayoutMode::OneRow, &figures, 2}, {LayoutMode::OneRowToColumn, &figures, 2},
        {LayoutMode::Grid, &figures, 0},   {LayoutMode::OneColumn, &figures, 0},
        {LayoutMode::OneRow, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsLeftOut(sentenceBlock(c.mode, c.figures)), c.left)
            << layoutModeName(c.mode).toStdString();

    TableFigures one;
    one.rows = {figureRow(1, {25, 0})};
    EXPECT_EQ(rowsLeftOut(sentenceBlock(LayoutMode::OneRow, &one)), 0);
}

// A sentence's row is as tall as its text needs in its merged cells when they are narrower than the
// layout's box (a quarterly sentence's box is 667 pixels; columns 1-9 are narrower), and a heading as
// tall as its text needs in its cell; the split marker "->" is not printed.
TEST(TableLayout, SentencesAndHeadingsFitTheirCells)
{
    sheet::Workbook book;
    TableBlock b = sentenceBlock(LayoutMode::OneRow, nullptr);
    b.oneRowBox = 667;
    layOutBlock(book.sheet(1), 1, b); // the column widths of a two-column block
    double merged = 0;
    for (int c = 1; c <= 9; ++c)
        merged += book.sheet(1).columnWidthPixels(c);
    ASSERT_LT(merged, 667);
    // A first heading, one letter longer each time, until the text takes more lines in the merged
    // cells than in the box.
    QString text;
    for (int letters = 0; measuredHeight(text, merged) <= measuredHeight(text, 667) && letters < 400;
         ++letters) {
        b.columns[1].grafa += letters % 8 == 7 ? QLatin1Char(' ') : QChar(u'ж');
        text = QStringLiteral("%1 1- ( _____ ); Умерло всего 2- ( _____ ); ").arg(b.columns[1].grafa);
    }
    ASSERT_GT(measuredHeight(text, merged), measuredHeight(text, 667));
    sheet::Workbook sentence;
    layOutBlock(sentence.sheet(1), 1, b);
    ASSERT_EQ(sentence.sheet(1).text(2, 1), text);
    EXPECT_EQ(sentence.sheet(1).rowHeight(2), measuredHeight(text, merged));
    EXPECT_GT(sentence.sheet(1).rowHeight(2), measuredHeight(text, 667))
        << "measured in the box, not the cells";

    // A one-level heading of one column: as tall as its text in the column, without the marker.
    TableBlock grid;
    grid.number = QStringLiteral("3000");
    grid.columns = {
        {0, 0, QStringLiteral("Наименование"), {}, {}},
        {3, 1, QStringLiteral("Состоит под наблюдением на конец года ->"), {}, QStringLiteral("0")}};
    grid.rows = {{1, 1, QStringLiteral("Всего")}};
    sheet::Workbook g;
    layOutBlock(g.sheet(1), 1, grid);
    const QString heading = QStringLiteral("Состоит под наблюдением на конец года");
    EXPECT_EQ(g.sheet(1).text(2, 4), heading);
    EXPECT_GE(g.sheet(1).rowHeight(2), measuredHeight(heading, g.sheet(1).columnWidthPixels(4)));
}

TEST(TableLayout, TextMeasuringGivesRowHeights)
{
    EXPECT_EQ(measuredHeight(QStringLiteral("Всего"), 320), 220);
    const QString longText(400, QLatin1Char('x'));
    EXPECT_EQ(measuredHeight(longText.split(QString()).join(QLatin1Char(' ')), 320) % 210, 0);
    EXPECT_GT(measuredHeight(longText.split(QString()).join(QLatin1Char(' ')), 320), 420);
}

} // namespace
