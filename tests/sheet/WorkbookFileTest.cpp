// Workbook files: a model -> .xlsx -> model round trip, a workbook written by another program,
// and files that are not workbooks or are damaged.
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

using namespace sheet;

namespace {

// The font a cell really shows (no name or size means the workbook's default).
FontSpec effectiveFont(const Workbook& book, const CellFormat& f)
{
    FontSpec font = f.font;
    if (font.name.isEmpty())
        font.name = book.defaultFontName();
    // A size of zero or below counts as unset, just like an empty name.
    if (font.size <= 0)
        font.size = book.defaultFontSize();
    return font;
}

// Builds a two-sheet book that uses the features the round trip checks. These include a default
// font, frozen panes, a hidden column and row (size 0), two merges, numbers and formulas including
// a division by zero, number formats, borders, a fill, alignment, a font with every style flag,
// partial protection and print settings. The form is named while it is still sheet 1. A title
// sheet is then inserted at 1, which moves the form to 2, and the form is made current.
void buildTable(Workbook& book)
{
    book.setDefaultFont("Arial Cur", 8);
    Sheet& s = book.currentSheet();
    book.setSheetName(1, "форма_30");
    s.setMaxRow(40);
    s.setMaxCol(12);
    s.setFixedRows(3);
    s.setFixedCols(4);
    s.setColumnWidth(1, 6000);
    s.setColumnWidth(2, 0);
    s.setColumnWidths(5, 7, 3000);
    s.setRowHeight(1, 510);
    s.setRowHeight(9, 0);
    s.setText(1, 1, "Наименование показателя");
    s.merge({1, 1, 3, 3});
    s.setText(1, 5, "Всего");
    s.merge({1, 5, 1, 10});
    s.setNumber(5, 5, 2.5);
    s.setNumber(6, 5, 10);
    // E5+E6 = 2.5 + 10 = 12.5, which the reader must recompute.
    s.setFormula(7, 5, "E5+E6");
    // SUM(E5:E7) = 2.5 + 10 + 12.5 = 25.
    s.setFormula(8, 5, "SUM(E5:E7)");
    s.setFormula(8, 6, "E5/0");
    s.setNumberFormat({5, 5, 8, 5}, "0.00");
    s.setNumberFormat(CellRange::cell(6, 6), "0.0");
    s.setBorder({1, 1, 8, 10}, BorderStyle::Thin, BorderStyle::Thin, kDarkGreyBorder);
    s.setPattern({1, 5, 1, 10}, 1, kSilver, kWhite);
    s.setAlignment({1, 5, 1, 10}, HAlign::Center, VAlign::Center, true);
    FontSpec red;
    red.name = "Times New Roman Cyr";
    red.size = 11;
    red.bold = red.italic = red.underline = red.strikeout = red.outline = red.shadow = true;
    red.color = kRed;
    s.setFont(CellRange::cell(6, 5), red);
    s.setProtection({5, 5, 6, 5}, false, false);
    s.setProtectionEnabled(true);
    PrintSettings p;
    p.header = "ОТЧЕТНЫЙ ГОД:2015";
    p.footer = "/Печать:&D &T/ Стр.&P из &N";
    p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 0.5;
    p.headerMargin = p.footerMargin = 0.25;
    p.landscape = true;
    p.fitToPages = true;
    p.fitWide = 1;
    p.fitTall = 500;
    p.printArea = CellRange(1, 1, 40, 11);
    p.titleFirstRow = 1;
    p.titleLastRow = 3;
    s.setPrintSettings(p);
    book.insertSheets(1);
    book.setSheetName(1, "тит30");
    book.sheet(1).setText(2, 2, "Титульный лист");
    book.setCurrentSheet(2);
}

} // namespace

// The file format holds 255 characters of a header or footer: a cut that would split a code ("&&",
// "&P") drops its lone "&" instead of leaving it at the end.
TEST(WorkbookFiles, HeaderCutAtTheLimitLeavesNoLoneAmpersand)
{
    testsupport::TempDir dir;
    // The pads move the 255-character cut through the ampersand runs. For 252, the header "&&&&B"
    // is cut after "&&&", and one "&" must go so that "&&" remains. The footer "&P&N" is cut to
    // "&P&", which must become "&P". For 251 the footer is exactly 255 long and needs no cut.
    for (int pad : {251, 252, 253}) {
        SCOPED_TRACE(pad);
        Workbook out;
        PrintSettings p;
        p.header = QString(pad, QLatin1Char('x')) + QStringLiteral("&&&&B");
        p.footer = QString(pad, QLatin1Char('y')) + QStringLiteral("&P&N");
        out.sheet(1).setPrintSettings(p);
        const QString path = dir.filePath(QStringLiteral("cut%1.xlsx").arg(pad));
        out.write(path);
        Workbook in;
        in.read(path);
        for (const QString& text : {in.sheet(1).printSettings().header, in.sheet(1).printSettings().footer}) {
            qsizetype amps = 0;
            // Counts the trailing ampersands. An odd count means a two-character code was split.
            while (amps < text.size() && text[text.size() - 1 - amps] == QLatin1Char('&'))
                ++amps;
            EXPECT_EQ(amps % 2, 0) << text.right(6).toStdString();
            EXPECT_LE(text.size(), 255);
        }
    }
}

TEST(WorkbookFiles, RoundTripKeepsValuesFormatsMergesAndSizes)
{
    testsupport::TempDir dir;
    // The Cyrillic file name checks that non-ASCII paths work for both writing and reading.
    const QString path = dir.path() + "/книга.xlsx";
    Workbook out;
    buildTable(out);
    out.write(path);

    Workbook in;
    in.read(path);
    // Reading a file leaves the book unmodified.
    EXPECT_FALSE(in.isModified());
    ASSERT_EQ(in.numSheets(), 2);
    EXPECT_EQ(in.sheetName(1), "тит30");
    EXPECT_EQ(in.sheetName(2), "форма_30");
    EXPECT_EQ(in.currentSheetIndex(), 2);
    EXPECT_EQ(in.defaultFontName(), "Arial Cur");
    EXPECT_EQ(in.sheet(1).text(2, 2), "Титульный лист");
    const Sheet& a = out.sheet(2);
    const Sheet& b = in.sheet(2);
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= 11; ++col) {
            SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
            EXPECT_EQ(b.text(row, col), a.text(row, col));
            EXPECT_EQ(b.formula(row, col), a.formula(row, col));
            CellFormat fa = a.format(row, col), fb = b.format(row, col);
            // Fonts are compared after filling in the workbook default. A cell showing the default
            // may come back with or without an explicit name and size. The fonts are then blanked
            // so the remaining format fields must match exactly.
            EXPECT_EQ(effectiveFont(in, fb), effectiveFont(out, fa));
            fa.font = fb.font = FontSpec{};
            EXPECT_EQ(fb, fa);
        }
    EXPECT_EQ(b.value(7, 5).number, 12.5);
    EXPECT_EQ(b.value(8, 5).number, 25);
    EXPECT_EQ(b.merges().size(), 2u);
    EXPECT_TRUE(b.isMerged({1, 5, 1, 10}));
    EXPECT_TRUE(b.isMerged({1, 1, 3, 3}));
    EXPECT_EQ(b.fixedRows(), 3);
    EXPECT_EQ(b.fixedCols(), 4);
    EXPECT_TRUE(b.protectionEnabled());
    EXPECT_TRUE(b.isEditable(5, 5));
    EXPECT_FALSE(b.isEditable(7, 5));
    EXPECT_TRUE(b.isColumnHidden(2));
    // Widths may shift by up to 40 units through the file's width encoding. Row heights are
    // checked exactly.
    EXPECT_NEAR(b.columnWidth(1), 6000, 40);
    EXPECT_NEAR(b.columnWidth(6), 3000, 40);
    EXPECT_EQ(b.rowHeight(1), 510);
    EXPECT_TRUE(b.isRowHidden(9));
    // Row 4 was never sized, so its default height must survive unchanged.
    EXPECT_EQ(b.rowHeight(4), a.rowHeight(4));
    const PrintSettings& p = b.printSettings();
    EXPECT_EQ(p.header, "ОТЧЕТНЫЙ ГОД:2015");
    EXPECT_EQ(p.footer, "/Печать:&D &T/ Стр.&P из &N");
    EXPECT_TRUE(p.landscape);
    EXPECT_TRUE(p.fitToPages);
    EXPECT_EQ(p.fitTall, 500);
    EXPECT_DOUBLE_EQ(p.leftMargin, 0.5);
    EXPECT_DOUBLE_EQ(p.footerMargin, 0.25);
    EXPECT_EQ(p.printArea, CellRange(1, 1, 40, 11));
    EXPECT_EQ(p.titleFirstRow, 1);
    EXPECT_EQ(p.titleLastRow, 3);
}

TEST(WorkbookFiles, ReadsAWorkbookWrittenByAnotherProgram)
{
    Workbook book;
    book.read(GRANEL_TEST_DATA_DIR "/sheet/other_program/workbook.xlsx");
    ASSERT_EQ(book.numSheets(), 2);
    EXPECT_EQ(book.sheetName(1), "Таблица 1000");
    EXPECT_EQ(book.sheetName(2), "Лист для заметок");
    const Sheet& s = book.sheet(1);
    EXPECT_EQ(s.text(1, 1), "Наименование");
    const CellFormat& title = s.format(1, 1);
    EXPECT_EQ(title.font.name, "Arial Cyr");
    EXPECT_EQ(title.font.size, 9);
    EXPECT_TRUE(title.font.bold && title.font.italic && title.font.underline && title.font.strikeout);
    EXPECT_EQ(title.font.color, kRed);
    EXPECT_EQ(title.hAlign, HAlign::Center);
    EXPECT_EQ(title.vAlign, VAlign::Top);
    EXPECT_TRUE(title.wrap);
    EXPECT_TRUE(s.isMerged({1, 1, 2, 3}));
    EXPECT_EQ(s.numberFormat(1, 4), "0.00");
    EXPECT_EQ(s.formula(3, 4), "D1+D2");
    EXPECT_EQ(s.value(3, 4).number, 9.5); // computed here: the file holds no cached value
    EXPECT_EQ(s.value(4, 4).number, 19);
    EXPECT_EQ(s.format(1, 5).pattern, 1);
    EXPECT_EQ(s.format(1, 5).patternFg, Rgb(0xD6D7D7));
    EXPECT_EQ(s.format(2, 5).left, (Border{BorderStyle::Thin, Rgb(0x424242)}));
    EXPECT_EQ(s.format(2, 5).bottom.style, BorderStyle::Medium);
    EXPECT_FALSE(s.format(3, 5).locked);
    EXPECT_TRUE(s.format(3, 4).locked);
    EXPECT_TRUE(s.isColumnHidden(2));
    // 22.72 × 256 ≈ 5816 units, allowed within 10.
    EXPECT_NEAR(s.columnWidth(1), 22.72 * 256, 10);
    EXPECT_EQ(s.rowHeight(5), 600);
    EXPECT_EQ(s.fixedRows(), 2);
    EXPECT_EQ(s.fixedCols(), 1);
    EXPECT_TRUE(s.printSettings().landscape);
    EXPECT_EQ(s.printSettings().titleLastRow, 2);
    EXPECT_EQ(s.printSettings().footer, "Стр.&P из &N");
    EXPECT_EQ(book.sheet(2).text(2, 2), "текст");
}

TEST(WorkbookFiles, FilesThatAreNotWorkbooksLeaveTheBookAsItWas)
{
    testsupport::TempDir dir;
    Workbook good;
    good.currentSheet().setText(1, 1, "x");
    good.write(dir.path() + "/good.xlsx");
    QFile whole(dir.path() + "/good.xlsx");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // A valid package whose first half serves as the truncated case.
    const QByteArray bytes = whole.readAll();

    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"text.xlsx", "just some text, not a workbook"},
        {"empty.xlsx", ""},
        {"truncated.xlsx", bytes.left(bytes.size() / 2)},
        {"ole.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, 'z')},
    };
    Workbook book;
    book.currentSheet().setText(3, 3, "остаётся");
    book.setModified(false);
    for (const auto& c : cases) {
        const QString path = dir.path() + "/" + c.name;
        testsupport::writeFile(path, c.content);
        // Each read must fail with SheetError rather than return a partly read book.
        EXPECT_THROW(book.read(path), SheetError) << c.name;
    }
    EXPECT_THROW(book.read(dir.path() + "/missing.xlsx"), SheetError);
    // After all the failed reads, the book keeps its single sheet, its text and its unmodified
    // flag.
    EXPECT_EQ(book.numSheets(), 1);
    EXPECT_EQ(book.currentSheet().text(3, 3), "остаётся");
    EXPECT_FALSE(book.isModified());
    // Writing into a folder that does not exist also reports SheetError.
    EXPECT_THROW(book.write(dir.path() + "/no/such/folder/x.xlsx"), SheetError);
}

TEST(WorkbookFiles, ReadsTheValuesOfALegacyWorkbook)
{
    Workbook book;
    book.currentSheet().setText(9, 9, "старое");
    book.read(GRANEL_TEST_DATA_DIR "/sheet/legacy_xls/values.xls");
    ASSERT_EQ(book.numSheets(), 2);
    EXPECT_EQ(book.sheetName(1), "Титульный");
    EXPECT_EQ(book.sheetName(2), "Таблица 2");
    const Sheet& s = book.sheet(1);
    EXPECT_EQ(s.text(1, 1), "Наименование");
    EXPECT_EQ(s.value(1, 2).number, 2.5);
    EXPECT_EQ(s.value(2, 2).number, 7);
    EXPECT_EQ(s.text(3, 1), "итого");
    EXPECT_TRUE(s.isEmpty(9, 9)); // the old content is gone
    EXPECT_EQ(book.sheet(2).value(4, 3).number, 42);
}

// A column narrower than half a pixel is written hidden as well as 0 wide: a reader that shows a
// 0 wide column at its default width would otherwise open a gap (the row-number spacer of forms).
TEST(WorkbookFiles, ColumnsNarrowerThanAPixelAreWrittenHidden)
{
    testsupport::TempDir dir;
    const QString path = dir.path() + "/narrow.xlsx";
    Workbook out;
    Sheet& s = out.currentSheet();
    s.setText(1, 1, QStringLiteral("имя"));
    // Width 10 is under half a pixel. Width 1300 is narrow but must stay visible.
    s.setColumnWidth(2, 10);   // a spacer
    s.setColumnWidth(3, 1300); // an ordinary narrow column
    s.setNumber(1, 4, 1);
    out.write(path);

    int code = 0;
    // The written package is opened with libzip to inspect the raw sheet XML rather than what the
    // reader makes of it.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "xl/worksheets/sheet1.xml", 0, &st), 0);
    // The buffer is sized from zip_stat, and zip_fread must fill all of it.
    QByteArray xml(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, xml.data(), st.size), zip_int64_t(st.size));
    zip_fclose(f);
    zip_close(z);
    // The search assumes the writer puts min before max in each col element.
    const qsizetype spacer = xml.indexOf("<col min=\"2\" max=\"2\"");
    const qsizetype narrow = xml.indexOf("<col min=\"3\" max=\"3\"");
    ASSERT_GE(spacer, 0);
    ASSERT_GE(narrow, 0);
    // Keeps one element, from its start up to its closing "/>".
    const QByteArray spacerCol = xml.mid(spacer, xml.indexOf("/>", spacer) - spacer);
    const QByteArray narrowCol = xml.mid(narrow, xml.indexOf("/>", narrow) - narrow);
    EXPECT_TRUE(spacerCol.contains("hidden=\"1\"")) << spacerCol.constData();
    EXPECT_FALSE(narrowCol.contains("hidden")) << narrowCol.constData();
}
