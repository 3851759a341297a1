// Page layout: page breaks, fit to pages, repeated titles, header codes and a PDF of the pages.
#include "sheet/PrintLayout.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sheet;

namespace {
// Each cell holds r×100+c, so every value is distinct: row 3, column 2 holds 302.
void fill(Sheet& s, int rows, int cols)
{
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            s.setNumber(r, c, r * 100 + c);
}
} // namespace

TEST(PrintLayout, BreaksRowsThenColumnsAndHonoursThePrintArea)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    fill(s, 200, 30);
    // At width 3000, the 30 columns cannot fit across one page, so together with 200 rows the
    // layout needs more than 4 pages.
    s.setColumnWidths(1, 30, 3000);
    PrintLayout all(s);
    ASSERT_GT(all.pageCount(), 4);
    // Pages run down first: page 2 continues the rows of page 1 in the same columns.
    EXPECT_EQ(all.page(1).firstRow, all.page(0).lastRow + 1);
    EXPECT_EQ(all.page(1).firstCol, all.page(0).firstCol);
    // The last page covers the bottom-right corner of the data.
    EXPECT_EQ(all.page(all.pageCount() - 1).lastRow, 200);
    EXPECT_EQ(all.page(all.pageCount() - 1).lastCol, 30);

    PrintSettings p;
    // A print area of 10 rows by 3 columns fits on a single page, and the layout stops at the edge
    // of the area.
    p.printArea = CellRange(1, 1, 10, 3);
    s.setPrintSettings(p);
    PrintLayout area(s);
    ASSERT_EQ(area.pageCount(), 1);
    EXPECT_EQ(area.page(0).lastRow, 10);
    EXPECT_EQ(area.page(0).lastCol, 3);

    // Fitting to 1 page wide and 500 pages tall shrinks the scale so that every page spans all 30
    // columns. Rows may still break across pages.
    p = PrintSettings{};
    p.fitToPages = true;
    p.fitWide = 1;
    p.fitTall = 500;
    s.setPrintSettings(p);
    PrintLayout fitted(s);
    EXPECT_LT(fitted.scale(), 1);
    for (int i = 0; i < fitted.pageCount(); ++i)
        EXPECT_EQ(fitted.page(i).lastCol, 30); // one page wide

    // With fitTall set to 1, everything is squeezed onto a single page.
    p.fitTall = 1;
    s.setPrintSettings(p);
    EXPECT_EQ(PrintLayout(s).pageCount(), 1);

    p = PrintSettings{};
    // In landscape the paper is wider than it is tall, so the first page takes more columns than
    // it does in portrait.
    p.landscape = true;
    s.setPrintSettings(p);
    PrintLayout wide(s);
    EXPECT_GT(wide.paperSizePoints().width(), wide.paperSizePoints().height());
    EXPECT_GT(wide.page(0).lastCol, all.page(0).lastCol);
}

TEST(PrintLayout, RepeatedTitleRowsTakeRoomOnEveryPage)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    // The title rows 1–10 repeat on every page and use up room there, so the 300 rows need more
    // pages than without them.
    fill(s, 300, 3);
    const int plain = PrintLayout(s).pageCount();
    PrintSettings p;
    p.titleFirstRow = 1;
    p.titleLastRow = 10;
    s.setPrintSettings(p);
    PrintLayout titled(s);
    EXPECT_GT(titled.pageCount(), plain);
}

TEST(PrintLayout, ExpandsHeaderCodes)
{
    const QDateTime when(QDate(2016, 3, 5), QTime(14, 30));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // &P is the page number and &N the page count.
    EXPECT_EQ(PrintLayout::expandCodes("Стр.&P из &N", 2, 7, when), "Стр.2 из 7");
    // &D and &T are the date and time in the default locale's short formats, and && is a literal
    // "&".
    EXPECT_EQ(PrintLayout::expandCodes("&D &T &&", 1, 1, when), "05.03.2016 14:30 &");
    // The C locale is restored so that later tests are not affected.
    QLocale::setDefault(QLocale::c());
}

TEST(PrintLayout, WritesEveryPageToAPdf)
{
    testsupport::TempDir dir;
    Workbook book;
    Sheet& s = book.currentSheet();
    fill(s, 150, 5);
    // The merge, the pattern, the header, the footer codes and the grid lines all go through the
    // PDF path.
    s.merge({1, 1, 2, 3});
    s.setPattern({1, 1, 2, 3}, 1, kGrey, kWhite);
    PrintSettings p;
    p.header = "ОТЧЕТНЫЙ ГОД:2015";
    p.footer = "Стр.&P из &N";
    p.gridLines = true;
    s.setPrintSettings(p);
    PrintLayout layout(s);
    const QString path = dir.path() + "/sheet.pdf";
    ASSERT_TRUE(layout.printToPdf(path));
    const QByteArray pdf = testsupport::readFile(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Each page object is counted as "/Type /Page" followed by a newline, a carriage return or a
    // space, which keeps "/Type /Pages" out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              layout.pageCount());
}
