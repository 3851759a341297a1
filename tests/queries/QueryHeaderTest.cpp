// Query sheet headers of both layouts compared with cell lists, "Добавить" continuing a header, the
// width limits and the profile formulas of indicators.
#include "queries/QueryHeader.h"

#include "sheet/Workbook.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace queries;

namespace {

// "row,col=text" for every non-empty cell in row order.
QStringList cells(const sheet::Sheet& s)
{
    // Walks every cell but keeps only the non-empty ones. A cell never written and a cell written
    // empty therefore give the same list, so the expected lists name only cells that hold text.
    QStringList out;
    s.forEachCell([&](int row, int col) {
        if (!s.isEmpty(row, col))
            out << QStringLiteral("%1,%2=%3").arg(row).arg(col).arg(s.text(row, col));
    });
    return out;
}

// Gives two rows by two columns, so four items, and two institutions. The tests below trace these
// values to fixed cells of each layout.
HeaderRequest annualRequest(QueryLayout layout)
{
    HeaderRequest r;
    r.mode = QueryMode::AnnualFigures;
    r.layout = layout;
    r.year = 2015;
    r.forma = 30;
    r.tabl = QStringLiteral("1000");
    r.rows = {{"1", "Врачи"}, {"2", "Средние"}};
    r.cols = {{"3", "Всего"}, {"4", "Село"}};
    r.institutions = {{220100, "Березовская ЦРБ"}, {22, "Свод"}};
    return r;
}

} // namespace

// In layout 1 each item takes a column from 3 to 6, in order (row 1, col 3), (1, 4), (2, 3), (2,
// 4). Each column holds the row code in row 1, the column code in row 2, the year in row 3, the
// column name in row 6 and the formula "forma,tabl,row,col" in row 7. The row name goes to row 5
// only above the first column of its row: "Врачи" at column 3 and "Средние" at column 5.
// Institutions fill rows 9 and 10, with the name in column 1 and the key in column 2.
TEST(QueryHeader, AnnualLayoutOne)
{
    sheet::Workbook book;
    HeaderState state;
    ui::ScriptedPrompter prompter;
    QueryHeader::writeNew(book, annualRequest(QueryLayout::InstitutionsDown), state, prompter);
    const QStringList expected = {"1,3=1",
                                  "1,4=1",
                                  "1,5=2",
                                  "1,6=2",
                                  "2,3=3",
                                  "2,4=4",
                                  "2,5=3",
                                  "2,6=4",
                                  "3,3=2015",
                                  "3,4=2015",
                                  "3,5=2015",
                                  "3,6=2015",
                                  "5,3=Врачи",
                                  "5,5=Средние",
                                  "6,3=Всего",
                                  "6,4=Село",
                                  "6,5=Всего",
                                  "6,6=Село",
                                  "7,3=30,1000,1,3",
                                  "7,4=30,1000,1,4",
                                  "7,5=30,1000,2,3",
                                  "7,6=30,1000,2,4",
                                  "9,1=Березовская ЦРБ",
                                  "9,2=220100",
                                  "10,1=Свод",
                                  "10,2=22"};
    EXPECT_EQ(cells(book.currentSheet()), expected);
    // lastItemColumn holds the last item column written, 6 here, and append continues from it.
    EXPECT_EQ(state.lastItemColumn, 6);
    EXPECT_EQ(book.defaultFontName(), QStringLiteral("Arial Cyr"));
    EXPECT_EQ(book.currentSheet().columnWidth(1), 11000);
    // 1500 units show under six characters: the key column grows to the six digits of 220100 and a
    // character of margins, so that the key is not shown cut.
    EXPECT_EQ(book.currentSheet().columnWidth(2), 7 * 256);
}

// In layout 2, institutions run across from column 7: key in row 1, period in row 4, name in row
// 5. Items run down from row 9: name in column 1, formula in 2, row code in 3, column code in 4,
// period in 5 and year in 6. The row name prefixes only the first column's name, so the second
// item starts with three spaces.
TEST(QueryHeader, QuarterlyLayoutTwo)
{
    sheet::Workbook book;
    HeaderState state;
    ui::ScriptedPrompter prompter;
    HeaderRequest r = annualRequest(QueryLayout::ItemsDown);
    r.mode = QueryMode::QuarterlyFigures;
    r.period = QStringLiteral("5");
    r.rows = {{"1", "Врачи"}};
    QueryHeader::writeNew(book, r, state, prompter);
    const QStringList expected = {"1,7=220100",
                                  "1,8=22",
                                  "4,7=5",
                                  "4,8=5",
                                  "5,7=Березовская ЦРБ",
                                  "5,8=Свод",
                                  "9,1=Врачи   Всего",
                                  "9,2=30,1000,1,3",
                                  "9,3=1",
                                  "9,4=3",
                                  "9,5=5",
                                  "9,6=2015",
                                  "10,1=   Село",
                                  "10,2=30,1000,1,4",
                                  "10,3=1",
                                  "10,4=4",
                                  "10,5=5",
                                  "10,6=2015"};
    EXPECT_EQ(cells(book.currentSheet()), expected);
    // nextItemRow is the row after the last item: items at rows 9 and 10 give 11.
    EXPECT_EQ(state.nextItemRow, 11);
    // Column 3, the row-code column of layout 2, is expected at 1500 units.
    EXPECT_EQ(book.currentSheet().columnWidth(3), 1500);
}

// Long item names and institution names wrap in their cells, and their rows grow to show them whole
// (the sheet's own print and other spreadsheet programs cut unwrapped text at the cell's edge).
TEST(QueryHeader, LongHeadingsAndInstitutionNamesWrapInTallerRows)
{
    const QString longName =
        QStringLiteral("ГБУЗ \"Тальский областной клинический онкологический диспансер\"");
    const QString longItem =
        QStringLiteral("Число должностей врачей в целом по организации на конец отчетного года");
    // Each case names where the long texts land: layout 1 puts the item name at row 6, column 3
    // and the institution at row 9, column 1. Layout 2 puts the item name at row 9, column 1 and
    // the institution at row 5, column 7.
    struct Case
    {
        QueryLayout layout;
        int itemRow, itemCol; // the cell of the long item name
        int lpuRow, lpuCol;   // the cell of the long institution name
    } cases[] = {{QueryLayout::InstitutionsDown, 6, 3, 9, 1}, {QueryLayout::ItemsDown, 9, 1, 5, 7}};
    for (const Case& c : cases) {
        sheet::Workbook book;
        HeaderState state;
        ui::ScriptedPrompter prompter;
        HeaderRequest r = annualRequest(c.layout);
        r.rows = {{"1", "Врачи"}};
        r.cols = {{"3", longItem}};
        r.institutions = {{150300, longName}};
        QueryHeader::writeNew(book, r, state, prompter);
        const sheet::Sheet& s = book.currentSheet();
        // The layout number only labels the failure messages.
        const int layout = c.layout == QueryLayout::InstitutionsDown ? 1 : 2;
        for (const auto& [row, col] : {std::pair{c.itemRow, c.itemCol}, std::pair{c.lpuRow, c.lpuCol}}) {
            EXPECT_TRUE(s.format(row, col).wrap) << "layout " << layout << " cell " << row << "," << col;
            EXPECT_GT(s.rowHeight(row), s.defaultRowHeight()) << "layout " << layout << " row " << row;
        }
    }
}

TEST(QueryHeader, AddContinuesTheHeaderWithoutInstitutions)
{
    sheet::Workbook book;
    ui::ScriptedPrompter prompter;
    HeaderRequest more = annualRequest(QueryLayout::InstitutionsDown);
    more.rows = {{"7", "Прочие"}};
    more.cols = {{"3", "Всего"}};

    // The fresh state shows where append starts when nothing has been written before.
    HeaderState fresh; // nothing written since the start: layout 1 starts at column 1
    QueryHeader::append(book, more, fresh, prompter);
    EXPECT_EQ(book.currentSheet().text(7, 1), QStringLiteral("30,1000,7,3"));

    // After writeNew the items end at column 6, so the appended item takes column 7, with its row
    // name in row 5. Row 11, just below the institutions at rows 9 and 10, stays empty because
    // append writes item cells only.
    HeaderState state;
    QueryHeader::writeNew(book, annualRequest(QueryLayout::InstitutionsDown), state, prompter);
    QueryHeader::append(book, more, state, prompter);
    const sheet::Sheet& s = book.currentSheet();
    EXPECT_EQ(s.text(7, 7), QStringLiteral("30,1000,7,3"));
    EXPECT_EQ(s.text(5, 7), QStringLiteral("Прочие"));
    EXPECT_TRUE(s.isEmpty(11, 1));
    EXPECT_EQ(state.lastItemColumn, 7);

    // With a fresh state in layout 2, the first appended item takes row 9, with its formula in
    // column 2.
    HeaderState down;
    QueryHeader::append(book, annualRequest(QueryLayout::ItemsDown), down, prompter);
    EXPECT_EQ(book.currentSheet().text(9, 2), QStringLiteral("30,1000,1,3"));
}

TEST(QueryHeader, RowWithoutColumnsLeavesOnlyItsNameForTheNextRowToOverwrite)
{
    // Both ticked rows lack columns: the second name overwrites the first, and nothing else is
    // written of them (layout 1 row 5 of the next column; layout 2 columns 1 and 2 of the next row).
    struct Case
    {
        QueryLayout layout;
        QStringList itemCells;
        int lastItemColumn, nextItemRow;
    };
    // Both counters keep the values from which a first item would be placed (column 3 after 2, row
    // 9), since no item with columns is recorded.
    const Case cases[] = {
        {QueryLayout::InstitutionsDown, {"5,3=Средние"}, 2, 9},
        {QueryLayout::ItemsDown, {"9,1=Средние", "9,2=Средние"}, 2, 9},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags each failure with the enum value of the layout.
        SCOPED_TRACE(int(c.layout));
        sheet::Workbook book;
        HeaderState state;
        ui::ScriptedPrompter prompter;
        HeaderRequest r = annualRequest(c.layout);
        r.cols.clear();
        r.institutions.clear();
        QueryHeader::writeNew(book, r, state, prompter);
        EXPECT_EQ(cells(book.currentSheet()), c.itemCells);
        EXPECT_EQ(state.lastItemColumn, c.lastItemColumn);
        EXPECT_EQ(state.nextItemRow, c.nextItemRow);
    }
}

TEST(QueryHeader, WidthLimitsStopTheHeaderWithTheirMessages)
{
    ui::ScriptedPrompter prompter;
    HeaderRequest across = annualRequest(QueryLayout::InstitutionsDown);
    across.rows.clear();
    // 200 rows by the request's 2 columns make 400 items.
    for (int i = 1; i <= 200; ++i)
        across.rows.append({QString::number(i), QStringLiteral("Строка %1").arg(i)});
    sheet::Workbook book;
    HeaderState state;
    // 200 rows by 2 columns: 254 items in columns 3 to 256, the other 146 left out and counted.
    EXPECT_EQ(QueryHeader::writeNew(book, across, state, prompter), 146);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Длина таблицы превышает 256 символов!")});
    // The column counter stops at 256. Row 7 of column 256 holds the 254th formula, and the
    // institutions are still written below.
    EXPECT_EQ(state.lastItemColumn, 256);
    EXPECT_FALSE(book.currentSheet().isEmpty(7, 256));
    EXPECT_EQ(book.currentSheet().text(9, 1), QStringLiteral("Березовская ЦРБ"));
    // Appending to a full header writes nothing past the last column.
    prompter.clear();
    // The request's four items (2 rows by 2 columns) are all refused and counted, and the same
    // message is shown once.
    EXPECT_EQ(QueryHeader::append(book, annualRequest(QueryLayout::InstitutionsDown), state, prompter), 4);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Длина таблицы превышает 256 символов!")});
    EXPECT_TRUE(book.currentSheet().isEmpty(7, 257));
    EXPECT_EQ(state.lastItemColumn, 256);

    // Layout 2 limits the institutions instead, across columns 7 to 256. Its message speaks of
    // cells rather than characters.
    ui::ScriptedPrompter prompter2;
    HeaderRequest down = annualRequest(QueryLayout::ItemsDown);
    down.institutions.clear();
    // 300 institutions with keys 1001 to 1300.
    for (int i = 0; i < 300; ++i)
        down.institutions.append({1001 + i, QStringLiteral("ЛПУ %1").arg(i)});
    sheet::Workbook book2;
    HeaderState state2;
    EXPECT_EQ(QueryHeader::writeNew(book2, down, state2, prompter2), 50) << "columns 7 to 256 hold 250";
    EXPECT_EQ(prompter2.messages(), QStringList{QStringLiteral("Длина таблицы превышает 256 ячеек!")});
    EXPECT_FALSE(book2.currentSheet().isEmpty(1, 256));
    EXPECT_TRUE(book2.currentSheet().isEmpty(1, 257));
}

TEST(QueryHeader, IndicatorFormulasPerProfile)
{
    struct Case
    {
        const char* formula;
        const char* code;
        const char* expected;
    };
    // The table pins the replacement of x by the profile code. "1x" gives 105 with 5 and 112 with
    // 12, while a lone x gives 5. Each part split by "/" changes the same way, and a formula
    // without x comes back unchanged.
    const Case cases[] = {
        {"30,3100,1x,1/30,3100,1x,2", "5", "30,3100,105,1/30,3100,105,2"},
        {"30,3100,1x,1", "12", "30,3100,112,1"},
        {"17,1000,x,3", "5", "17,1000,5,3"},
        {"30,3100,1x,1", "", "30,3100,11,1"},
        {"30,1000,1,1", "7", "30,1000,1,1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryHeader::profileFormula(QString::fromUtf8(c.formula), QString::fromUtf8(c.code)),
                  QString::fromUtf8(c.expected))
            << c.formula << " / " << c.code;

    sheet::Workbook book;
    HeaderState state;
    ui::ScriptedPrompter prompter;
    // One indicator over two profiles makes two item columns, 3 for profile 5 and 4 for profile
    // 12.
    HeaderRequest r;
    r.mode = QueryMode::AnnualIndicators;
    r.layout = QueryLayout::InstitutionsDown;
    r.year = 2015;
    r.indicators = {{2, "Коечный фонд", 3, "Оборот койки", "30,3100,1x,1/30,3100,1x,2"}};
    // The profile code is the text before the spaces, as the formulas expected in row 7 show.
    r.profiles = {QStringLiteral("5          Терапевтические"), QStringLiteral("12          Хирургические")};
    r.institutions = {{22, "Свод"}};
    QueryHeader::writeNew(book, r, state, prompter);
    const sheet::Sheet& s = book.currentSheet();
    // Row 5 holds the group name and row 6 the indicator name with the whole profile text in
    // parentheses. Rows 1 and 2 repeat the group key 2 and the indicator key 3 in each profile
    // column.
    EXPECT_EQ(s.text(5, 3), QStringLiteral("Коечный фонд"));
    EXPECT_EQ(s.text(7, 3), QStringLiteral("30,3100,105,1/30,3100,105,2"));
    EXPECT_EQ(s.text(7, 4), QStringLiteral("30,3100,112,1/30,3100,112,2"));
    EXPECT_EQ(s.text(6, 3), QStringLiteral("Оборот койки (5          Терапевтические)"));
    EXPECT_EQ(s.text(1, 4), QStringLiteral("2"));
    EXPECT_EQ(s.text(2, 4), QStringLiteral("3"));
}
