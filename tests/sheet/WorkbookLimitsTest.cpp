// Workbooks built to hurt the .xlsx reader: huge or many merged blocks and many sheets open in
// bounded time; numbers, rows, columns and references beyond the format's limits are refused with a
// message naming what is wrong, and the workbook being read into stays as it was.
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <zip.h>

using namespace sheet;

namespace {

// A workbook package of the given parts (name -> XML); what is not given gets a minimal part.
void writePackage(const QString& path, QList<QPair<QByteArray, QByteArray>> parts)
{
    // Checks whether the caller supplied a part of this name, so a default is added only where
    // none was given.
    auto has = [&](const char* name) {
        for (const auto& p : parts)
            if (p.first == name)
                return true;
        return false;
    };
    // The defaults are one sheet named "A" with relationship rId1, a relationship to sheet1.xml
    // and an empty sheet. A case can override any one part and still produce a package the reader
    // gets through up to that part.
    if (!has("xl/workbook.xml"))
        parts.push_back(QPair<QByteArray, QByteArray>{
            "xl/workbook.xml", "<workbook><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"});
    if (!has("xl/_rels/workbook.xml.rels"))
        parts.push_back(QPair<QByteArray, QByteArray>{
            "xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"});
    if (!has("xl/worksheets/sheet1.xml"))
        parts.push_back(
            QPair<QByteArray, QByteArray>{"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"});
    int code = 0;
    // ZIP_TRUNCATE replaces an existing file, so the refusal loop can reuse one path for every
    // case.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        // zip_source_buffer does not copy data, so each buffer must stay valid until zip_close.
        // The parts list lives until then.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    // Closing is what writes the archive, so a failure there fails the test.
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray sheetWith(const QByteArray& inside)
{
    return "<worksheet>" + inside + "</worksheet>";
}

QByteArray rowsWith(const QByteArray& cells)
{
    return sheetWith("<sheetData><row r=\"1\">" + cells + "</row></sheetData>");
}

// Builds sheets named "Лист 1"…"Лист count" with matching rIds. Any extra XML goes after the
// sheets element.
QByteArray sheetsOf(int count, const QByteArray& extra = {})
{
    QByteArray sheets, rels;
    for (int i = 1; i <= count; ++i) {
        sheets +=
            "<sheet name=\"Лист " + QByteArray::number(i) + "\" r:id=\"rId" + QByteArray::number(i) + "\"/>";
        rels += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Target=\"worksheets/sheet1.xml\"/>";
    }
    return "<workbook><sheets>" + sheets + "</sheets>" + extra + "</workbook>";
}

// Every relationship targets the same sheet1.xml, so any number of sheets shares one part.
QByteArray relsOf(int count)
{
    QByteArray rels;
    for (int i = 1; i <= count; ++i)
        rels += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Target=\"worksheets/sheet1.xml\"/>";
    return "<Relationships>" + rels + "</Relationships>";
}

// Returns the SheetError message from reading into a fresh book, or an empty string if the read
// succeeds. An empty string contains no expected message, so a read that should have failed fails
// the test.
QString readError(const QString& path)
{
    Workbook book;
    try {
        book.read(path);
    } catch (const SheetError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(WorkbookLimits, HugeAndManyMergedBlocksAndManySheetsOpenQuickly)
{
    testsupport::TempDir dir;
    QByteArray many;
    // 8000 blocks A1:B1 … A8000:B8000, each one row by two columns.
    for (int i = 1; i <= 8000; ++i)
        many += "<mergeCell ref=\"A" + QByteArray::number(i) + ":B" + QByteArray::number(i) + "\"/>";
    writePackage(dir.path() + "/whole.xlsx",
                 {{"xl/worksheets/sheet1.xml",
                   sheetWith("<sheetData/><mergeCells><mergeCell ref=\"A1:XFD1048576\"/></mergeCells>")}});
    writePackage(
        dir.path() + "/many.xlsx",
        {{"xl/worksheets/sheet1.xml", sheetWith("<sheetData/><mergeCells>" + many + "</mergeCells>")}});
    // 500 sheets, all read from the one sheet part.
    writePackage(dir.path() + "/sheets.xlsx",
                 {{"xl/workbook.xml", sheetsOf(500)}, {"xl/_rels/workbook.xml.rels", relsOf(500)}});

    QElapsedTimer timer;
    timer.start();
    Workbook whole, blocks, sheets;
    whole.read(dir.path() + "/whole.xlsx");
    blocks.read(dir.path() + "/many.xlsx");
    sheets.read(dir.path() + "/sheets.xlsx");
    EXPECT_LT(timer.elapsed(),
              10000); // 0.1 s here; an index entry per cell or a name scan per new sheet takes minutes

    EXPECT_EQ(whole.sheet(1).mergeAt(1048576, 16384), CellRange(1, 1, 1048576, 16384));
    EXPECT_EQ(blocks.sheet(1).merges().size(), 8000u);
    // Row 4321 lies in block A4321:B4321; column 3 lies outside every block.
    EXPECT_EQ(blocks.sheet(1).mergeAt(4321, 2), CellRange(4321, 1, 4321, 2));
    EXPECT_TRUE(blocks.sheet(1).mergeAt(4321, 3).isNull());
    ASSERT_EQ(sheets.numSheets(), 500);
    EXPECT_EQ(sheets.sheetName(500), "Лист 500");
    // The lookup ignores case: "лист 250" finds the sheet named "Лист 250".
    EXPECT_EQ(sheets.sheetIndex("лист 250"), 250);
}

TEST(WorkbookLimits, NumbersRowsColumnsAndReferencesBeyondTheFormatAreRefused)
{
    testsupport::TempDir dir;
    const QByteArray sheet = "xl/worksheets/sheet1.xml";
    // Only string index 0 exists, so the index 5 below is out of range.
    const QByteArray oneString = "<sst><si><t>x</t></si></sst>";
    // Two styles, so the valid style indexes are 0 and 1.
    const QByteArray twoStyles = "<styleSheet><cellXfs><xf/><xf/></cellXfs></styleSheet>";
    const struct
    {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> parts;
        const char* message;
    } cases[] = {
        {"active tab",
         {{"xl/workbook.xml",
           sheetsOf(1, "<bookViews><workbookView activeTab=\"2147483647\"/></bookViews>")}},
         "workbookView activeTab=\"2147483647\" вне пределов 0…4095"},
        {"local sheet",
         {{"xl/workbook.xml",
           sheetsOf(1, "<definedNames><definedName name=\"_xlnm.Print_Area\" "
                       "localSheetId=\"2147483647\">A!A1:B2</definedName></definedNames>")}},
         "definedName localSheetId=\"2147483647\" вне пределов"},
        {"too many sheets",
         {{"xl/workbook.xml", sheetsOf(4097)}, {"xl/_rels/workbook.xml.rels", relsOf(4097)}},
         "листов больше 4096"},
        {"same name",
         {{"xl/workbook.xml",
           "<workbook><sheets><sheet name=\"Итог\"/><sheet name=\"ИТОГ\"/></sheets></workbook>"}},
         "Лист с именем \"ИТОГ\" уже есть"},
        {"merge past the last column",
         {{sheet, sheetWith("<mergeCells><mergeCell ref=\"A1:XFE1\"/></mergeCells>")}},
         "mergeCell ref=\"A1:XFE1\": ссылка вне листа"},
        {"merge past the last row",
         {{sheet, sheetWith("<mergeCells><mergeCell ref=\"A1:B1048577\"/></mergeCells>")}},
         "ссылка вне листа"},
        {"merge of nothing",
         {{sheet, sheetWith("<mergeCells><mergeCell ref=\"1:B\"/></mergeCells>")}},
         "ссылка вне листа"},
        {"row past the last",
         {{sheet, sheetWith("<sheetData><row r=\"1048577\"/></sheetData>")}},
         "row r=\"1048577\" вне пределов 1…1048576"},
        {"row of -1",
         {{sheet, sheetWith("<sheetData><row r=\"-1\"/></sheetData>")}},
         "row r=\"-1\" вне пределов"},
        {"row beyond int",
         {{sheet, sheetWith("<sheetData><row r=\"4294967297\"/></sheetData>")}},
         "вне пределов"},
        {"cell past the last column",
         {{sheet, rowsWith("<c r=\"XFE1\"><v>1</v></c>")}},
         "c r=\"XFE1\": не ячейка листа"},
        {"string beyond the table",
         {{sheet, rowsWith("<c r=\"A1\" t=\"s\"><v>5</v></c>")}, {"xl/sharedStrings.xml", oneString}},
         "ячейка A1 ссылается на строку 5, а строк в книге 1"},
        {"style beyond the table",
         {{sheet, rowsWith("<c r=\"B1\" s=\"4294967296\"><v>1</v></c>")}, {"xl/styles.xml", twoStyles}},
         "c s=\"4294967296\" вне пределов 0…1"},
        {"number that is no number",
         {{sheet, rowsWith("<c r=\"C1\"><v>inf</v></c>")}},
         "ячейка C1 содержит \"inf\" вместо числа"},
        {"column range",
         {{sheet, sheetWith("<cols><col min=\"0\" max=\"99999999999\" width=\"9\"/></cols>")}},
         "col min=\"0\" вне пределов 1…16384"},
        {"infinite width",
         {{sheet, sheetWith("<cols><col min=\"1\" max=\"2\" width=\"1e400\"/></cols>")}},
         "col width=\"1e400\" вне пределов"},
        {"row height not a number",
         {{sheet, sheetWith("<sheetData><row r=\"2\" ht=\"nan\" customHeight=\"1\"/></sheetData>")}},
         "row ht=\"nan\" вне пределов"},
        {"frozen columns",
         {{sheet,
           sheetWith(
               "<sheetViews><sheetView><pane xSplit=\"1e12\" state=\"frozen\"/></sheetView></sheetViews>")}},
         "pane xSplit=\"1e12\" вне пределов 0…16384"},
        {"print scale",
         {{sheet, sheetWith("<pageSetup scale=\"0\"/>")}},
         "pageSetup scale=\"0\" вне пределов 10…400"},
        {"font size",
         {{"xl/styles.xml",
           "<styleSheet><fonts><font><sz val=\"-3\"/></font></fonts><cellXfs><xf/></cellXfs></styleSheet>"}},
         "sz val=\"-3\" вне пределов"},
    };
    // Each case rewrites the same file, and the message must contain the expected substring.
    for (const auto& c : cases) {
        const QString path = dir.path() + "/case.xlsx";
        writePackage(path, c.parts);
        // readError is called a second time only to show the actual message when the check fails.
        EXPECT_TRUE(readError(path).contains(QString::fromUtf8(c.message)))
            << c.name << ": " << readError(path).toStdString();
    }

    // A refused workbook leaves the one it was read into as it was.
    Workbook book;
    book.currentSheet().setText(2, 2, "остаётся");
    // The first cell is valid and the second is refused. The checks after it show that none of the
    // partial read reaches book.
    writePackage(dir.path() + "/bad.xlsx", {{sheet, rowsWith("<c r=\"A1\"><v>1</v></c><c r=\"XFE1\"/>")}});
    EXPECT_THROW(book.read(dir.path() + "/bad.xlsx"), SheetError);
    EXPECT_EQ(book.numSheets(), 1);
    EXPECT_EQ(book.currentSheet().text(2, 2), "остаётся");
}

// The merge index against a plain list of blocks: random merges and unmerges, then every cell of a
// small area asked for its block.
TEST(WorkbookLimits, MergedBlocksAnswerAsAPlainListWould)
{
    Workbook book;
    Sheet& s = book.currentSheet();
    std::vector<CellRange> plain;
    // A fixed seed makes every run build the same sequence of merges.
    std::mt19937 random(27);
    // Returns a value in 1…limit.
    auto pick = [&](int limit) { return int(random() % unsigned(limit)) + 1; };
    for (int step = 0; step < 3000; ++step) {
        // Mostly small blocks, now and then a tall, wide or huge one.
        const int size = step % 97 == 0 ? 5000 : step % 13 == 0 ? 200 : 4;
        const int r = pick(300), c = pick(60);
        // For example, r = 10 and pick(4) = 3 give rows 10…12.
        const CellRange range(r, c, r + pick(size) - 1, c + pick(std::min(size, 100)) - 1);
        // The model drops every block the new range overlaps, on both merge and unmerge. The sheet
        // must do the same.
        std::erase_if(plain, [&](const CellRange& m) { return m.intersects(range); });
        // Every seventh step unmerges instead, including step 0.
        if (step % 7 == 0) {
            s.unmerge(range);
        } else {
            s.merge(range);
            // A one-cell range is merged on the sheet but is not counted as a block.
            if (range.rowCount() > 1 || range.colCount() > 1)
                plain.push_back(range);
        }
    }
    ASSERT_EQ(s.merges().size(), plain.size());
    // 320×170 covers every block's top-left corner (rows up to 300, columns up to 60) plus cells
    // past them. Cells with no block must give a null range.
    for (int r = 1; r <= 320; ++r)
        for (int c = 1; c <= 170; ++c) {
            CellRange expected;
            // The model never holds overlapping blocks, so at most one contains (r,c).
            for (const CellRange& m : plain)
                if (m.contains(r, c))
                    expected = m;
            ASSERT_EQ(s.mergeAt(r, c), expected) << r << "," << c;
        }
}
