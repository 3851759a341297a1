// Opening, saving, closing and deleting annual tables on a small catalogue in a real database,
// with the scripted prompter answering for the person and a second attachment standing in for a
// second workstation.
#include "annual/AnnualTable.h"
#include "database/ReportDatabaseFixture.h"

#include "common/Platform.h"
#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using annual::AnnualTable;

namespace {

// Reporting year of every open in this file. SetUp catalogues table 100 for kYear - 1, so the
// two-year view of ф.30 table 1000 has a previous-year layout and figures to compare with.
constexpr int kYear = 2024;
// Institution every Workstation opens by default. A plain institution number here takes an editing
// lock, unlike the consolidation number 12 used in the test at 649.
constexpr int kLpu = 150100;
// Russian locale with a decimal comma. The expected texts such as "10,00" and "1,5" depend on it,
// and SetUp also makes it the default so typed "2,5" is read as a number.
const QLocale ru(QLocale::Russian, QLocale::Russia);

// One catalogue column as written to grafs. ncol 0 is the names column. grafa may hold several
// title levels split by "//", and formatCol the matching "(columns,rows)//" block sizes: "(2,1)"
// spans two data columns in one row, "(1,2)" one column over two rows. format is the number format
// of its figures.
struct Col
{
    int ncol;
    QString grafa;
    QString formatCol;
    QString format;
};
// One catalogue row as written to stroki. stroka is the row name, stroka1 a second name that the
// sheet shows in column 2 (see "A00" at 597), and format a row number format that is combined with
// the column's.
struct Row
{
    int nstr;
    QString stroka;
    QString stroka1;
    QString format;
};

// Binds each named value, then executes inside the caller's transaction. Nothing is committed
// here, so the caller's commit decides what the workstations see.
void exec(db::Transaction& tr, const QString& sql, const QList<QPair<QString, db::Value>>& values = {})
{
    db::Statement st(tr, sql);
    for (const auto& [n, v] : values)
        st.set(n, v);
    st.execute();
}

// Writes one table version to the catalogue: its tables entry, then its columns and rows. Each
// gets rang in list order, which is the order the sheet lays them out.
void addTable(db::Transaction& tr, int id, int year, int forma, int tabl, const QString& nameShort,
              const QList<Col>& cols, const QList<Row>& rows)
{
    exec(tr,
         "insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (:i, :y, :f, :t, :n, :s)",
         {{"i", id},
          {"y", year},
          {"f", forma},
          {"t", tabl},
          {"n", QString("Таблица %1").arg(tabl)},
          {"s", nameShort}});
    // rang restarts at 1 for rows after the columns, so both sequences count from one
    // independently.
    int rang = 1;
    for (const Col& c : cols)
        exec(tr,
             "insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (:i, :c, :r, :g, "
             ":fc, :f)",
             {{"i", id}, {"c", c.ncol}, {"r", rang++}, {"g", c.grafa}, {"fc", c.formatCol}, {"f", c.format}});
    rang = 1;
    for (const Row& r : rows)
        exec(tr,
             "insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (:i, :n, :r, :s, :s1, "
             ":f)",
             {{"i", id}, {"n", r.nstr}, {"r", rang++}, {"s", r.stroka}, {"s1", r.stroka1}, {"f", r.format}});
}

// Stores one row of figures. Only data_1..data_n for the n given values are named in the insert,
// so other columns get whatever the database assigns. With {10, 20, 30} the text becomes "(…,
// nstr, data_1, data_2, data_3) values (…, :n, :d1, :d2, :d3)".
void addData(db::Transaction& tr, int year, int lpu, int id, int nstr, const QList<double>& values)
{
    QString cols, params;
    QList<QPair<QString, db::Value>> v = {{"y", year}, {"l", lpu}, {"t", id}, {"n", nstr}};
    for (int k = 1; k <= values.size(); ++k) {
        cols += QString(", data_%1").arg(k);
        params += QString(", :d%1").arg(k);
        // Values go in as four-decimal Decimals, the scale storedRow later prints ("12.3450"). k -
        // 1 maps data column k, counted from 1, to the list index.
        v.append({QString("d%1").arg(k), db::Decimal::fromDouble(values[k - 1], 4)});
    }
    exec(tr,
         QString("insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) values (:y, :l, :t, :n%2)")
             .arg(cols, params),
         v);
}

// A names column plus n figure columns, all with one number format. n = 3 gives four entries, ncol
// 0..3.
QList<Col> plainCols(int n, const QString& format = "0")
{
    QList<Col> cols = {{0, "Наименование", "", ""}};
    for (int k = 1; k <= n; ++k)
        cols.append({k, QString("Графа %1").arg(k), "", format});
    return cols;
}

// n rows named "Строка i" with no second name and no row format, so cell formats come from the
// columns alone.
QList<Row> plainRows(int n)
{
    QList<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({i, QString("Строка %1").arg(i), "", ""});
    return rows;
}

// One workstation: its shared transaction, session, prompter and the annual table on a workbook.
struct Workstation
{
    // Members are initialised in declaration order, so shared, session, prompter and the rest
    // exist before table is built over them. The person's name and access group are set before any
    // open reads them.
    Workstation(db::Database& database, const QString& fio, int group)
        : shared(database), table(database, shared, session, prompter, progress, platform, book)
    {
        session.fio = fio;
        session.accessGroup = group;
        table.setLocale(ru);
    }
    // Both year fields get kYear. The demo test passes year - 3 in the fifth place, so the layout
    // year differs there.
    bool open(const QString& form, const QString& tabl, int lpu = kLpu)
    {
        return table.openTable({kYear, form, tabl, lpu, kYear, false});
    }
    sheet::Sheet& sheet() { return book.currentSheet(); }

    db::Transaction shared;
    shell::Session session;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    AnnualTable table;
};

// Runs one query in a fresh read transaction per call, independent of any workstation's shared
// transaction, and returns the first value as an int.
int scalar(db::Database& database, const QString& sql)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    return db::Statement(tr, sql).scalar().toInt();
}

class AnnualTableTest : public ::testing::Test
{
protected:
    // Builds the whole small catalogue and its figures in one transaction, committed once at the
    // end. Every test therefore starts from the same committed state.
    void SetUp() override
    {
        QLocale::setDefault(ru);
        db::Transaction tr(fx.database());
        // ф.30 table 1000: two-level titles over two columns, a third column two rows high.
        addTable(tr, 101, kYear, 30, 1000, "ф.30",
                 {{0, "Должности", "", ""},
                  {1, "Всего//из них", "(2,1)//(1,1)//", "0.00"},
                  {2, "Всего//в т.ч.", "(2,1)//(1,1)//", "0.00"},
                  {3, "Физических лиц", "(1,2)//", "0"}},
                 {{1, "Врачи", "A00", ""}, {2, "Сестры", "", "0"}, {3, "Прочие", "", ""}});
        // Last year's version of the same table under its own id. Its stored row 1 {5, 20, 30}
        // against this year's {10, 20, 30} gives the red doubled figure and the difference 5
        // checked at 601..603.
        addTable(tr, 100, kYear - 1, 30, 1000, "ф.30", plainCols(3), plainRows(3));
        addData(tr, kYear, kLpu, 101, 1, {10, 20, 30});
        addData(tr, kYear - 1, kLpu, 100, 1, {5, 20, 30});
        // Form "12": ratio comparison.
        addTable(tr, 201, kYear - 1, 12, 1000, "12", plainCols(2), plainRows(1));
        // 15 against 10 is a ratio of 1,5, shown and red. 14 against 10 is 1,4, below the 1,5
        // threshold, so it stays empty and black, as the test at 624 expects.
        addData(tr, kYear, kLpu, 201, 1, {15, 14});
        addData(tr, kYear - 1, kLpu, 201, 1, {10, 10});
        // Form 62 with sheet formulas: rows 5+6+7 into row 4, columns 1..3.
        addTable(tr, 301, kYear, 62, 4101, "ф.62-экон.ГОДОВАЯ", plainCols(3), plainRows(7));
        // Sum rule for form 62: rows 5, 6 and 7 equal row 4 in data columns 1..3. On opening it
        // turns into sheet formulas such as F6+F7+F8, the layout shown in the rules test.
        exec(tr,
             "insert into uslov (yeary, kod, leftusl, usl, rightusl, tip) values (:y, 1062062901, "
             "'62,4101,5+6+7,1:3', '=', '62,4101,4,1:3', 911)",
             {{"y", kYear}});
        // Form "30" bed table with extra indicators (its last six columns are not figures).
        addTable(tr, 401, kYear, 330, 3100, "30", plainCols(12), plainRows(1));
        // A table without stored figures.
        addTable(tr, 501, kYear, 47, 1, "ф.47", plainCols(2), plainRows(3));
        // A table of 30 columns.
        addTable(tr, 601, kYear, 47, 2, "ф.47", plainCols(29), plainRows(1));
        // Twenty-five figures of 7 in a 29-column table. The test at 637 sees 25 shown and 26
        // empty, within the 27 fields that figureFieldCount allows.
        addData(tr, kYear, kLpu, 601, 1, QList<double>(25, 7));
        tr.commit();
    }

    dbtest::ReportDatabaseFixture fx;
};

// Layout of a two-level title. There are 2 title rows, then a column-number row and a year row, so
// 4 fixed rows. Each data column takes three sheet columns, 3k+2..3k+4: previous year, reporting
// year and comparison. k = 1 is columns 5..7, k = 3 is 11..13, so maxCol is 4 + 9.
TEST_F(AnnualTableTest, TwoLevelTitlesFigureColumnsAndBothYears)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.30", "1000"));
    const AnnualTable& t = ws.table;
    sheet::Sheet& s = ws.sheet();
    EXPECT_EQ(t.titleRows(), 2);
    EXPECT_EQ(s.fixedRows(), 4);
    EXPECT_EQ(s.fixedCols(), 4);
    EXPECT_EQ(s.maxCol(), 4 + 9);
    EXPECT_EQ(s.maxRow(), 4 + 3);
    // One top block six columns wide, two blocks of three under it, the third column two rows high.
    EXPECT_TRUE(s.isMerged({1, 5, 1, 10}));
    EXPECT_TRUE(s.isMerged({2, 5, 2, 7}));
    EXPECT_TRUE(s.isMerged({2, 8, 2, 10}));
    EXPECT_TRUE(s.isMerged({1, 11, 2, 13}));
    EXPECT_EQ(s.text(1, 5), "Всего");
    EXPECT_EQ(s.text(2, 8), "в т.ч.");
    EXPECT_EQ(s.text(1, 1), "Должности");
    EXPECT_EQ(s.text(3, 8), "2");
    EXPECT_EQ(s.text(4, 5), "2023");
    EXPECT_EQ(s.text(4, 6), "2024");
    // The second row name shows its column.
    EXPECT_EQ(s.columnWidth(2), 3000);
    EXPECT_EQ(s.text(5, 2), "A00");
    // Figures: this year under "0.00", last year as stored; the difference in the third sub-column.
    EXPECT_EQ(s.text(5, 6), "10,00");
    EXPECT_EQ(s.numberFormat(5, 6), "0.00");
    EXPECT_EQ(s.text(5, 5), "5");
    EXPECT_EQ(s.text(5, 7), "5");
    EXPECT_EQ(s.format(5, 5).font.color, sheet::kRed); // 10 is twice 5
    EXPECT_EQ(s.format(5, 10).font.color, sheet::kTeal);
    EXPECT_EQ(s.format(5, 9).font.color, sheet::kBlack);
    // Row 2 has no stored figures, so the cell stays blank, yet it still carries row 2's format
    // "0".
    EXPECT_TRUE(s.text(6, 6).isEmpty()); // no stored row
    EXPECT_EQ(s.numberFormat(6, 12), "0");
    EXPECT_EQ(ws.table.view().title, "т: Таблица 1000");
    EXPECT_EQ(ws.table.view().notes.size(), 2);
    // Lock taken for the user, editable.
    EXPECT_EQ(ws.session.tableMode, shell::TableMode::Editable);
    // Opening an institution's table as group 2 writes exactly one lock row into registr.
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 1);
    EXPECT_FALSE(s.protectionEnabled());

    // The reporting-year view hides the previous-year and comparison columns by zero width rather
    // than removing them. showBothYears gives them width 3000 again.
    ws.table.showReportingYearOnly();
    EXPECT_EQ(s.columnWidth(5), 0);
    EXPECT_EQ(s.columnWidth(6), 3000);
    EXPECT_EQ(s.columnWidth(7), 0);
    ws.table.showBothYears();
    EXPECT_EQ(s.columnWidth(5), 3000);
    EXPECT_EQ(s.columnWidth(7), 3000);
}

TEST_F(AnnualTableTest, FormTwelveComparesByRatio)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("12", "1000"));
    sheet::Sheet& s = ws.sheet();
    const int row = ws.table.firstDataRow();
    // compColumn and currColumn give the comparison and reporting-year sheet columns of a data
    // column. The ratio text sits in the first, the red colour on the second.
    EXPECT_EQ(s.text(row, AnnualTable::compColumn(1)), "1,5");
    EXPECT_EQ(s.format(row, AnnualTable::currColumn(1)).font.color, sheet::kRed);
    EXPECT_TRUE(s.text(row, AnnualTable::compColumn(2)).isEmpty());
    EXPECT_EQ(s.format(row, AnnualTable::currColumn(2)).font.color, sheet::kBlack);
    EXPECT_TRUE(ws.table.view().notes.last().contains("1,5"));
}

TEST_F(AnnualTableTest, AtMostTwentySevenFiguresAreRead)
{
    // figureFieldCount caps the fields read at 27: a count of 30 gives 27, a count of 4 stays 4.
    EXPECT_EQ(AnnualTable::figureFieldCount(30), 27);
    EXPECT_EQ(AnnualTable::figureFieldCount(4), 4);
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.47", "2"));
    sheet::Sheet& s = ws.sheet();
    const int row = ws.table.firstDataRow();
    EXPECT_EQ(s.text(row, AnnualTable::currColumn(25)), "7");
    EXPECT_TRUE(s.text(row, AnnualTable::currColumn(26)).isEmpty());
}

TEST_F(AnnualTableTest, ConsolidationOpensProtectedWithoutLock)
{
    Workstation ws(fx.database(), "Иванова", 3);
    // Institution number 12 is opened as a consolidation. With group 3 it comes up protected, with
    // save and delete off, no lock row and no message.
    ASSERT_TRUE(ws.open("ф.30", "1000", 12));
    EXPECT_TRUE(ws.sheet().protectionEnabled());
    EXPECT_EQ(ws.table.view().saveEnabled, false);
    EXPECT_EQ(ws.table.view().deleteEnabled, false);
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 0);
    EXPECT_TRUE(ws.prompter.messages().isEmpty());
}

TEST_F(AnnualTableTest, TableHeldByAnotherWorkstationOpensReadOnly)
{
    Workstation first(fx.database(), "Иванова Мария", 2);
    ASSERT_TRUE(first.open("ф.30", "1000"));
    // A second attachment to the same database acts as another workstation with its own
    // transactions.
    auto second = fx.attachAgain();
    Workstation other(*second, "Петров", 2);
    ASSERT_TRUE(other.open("ф.30", "1000"));
    EXPECT_EQ(other.session.tableMode, shell::TableMode::EditedByOther);
    ASSERT_EQ(other.prompter.messages().size(), 1);
    // The read-only message names the holder's fio taken from the lock, here the first
    // workstation's.
    EXPECT_EQ(other.prompter.messages().first(), "Таблица редактируется другим пользователем: Иванова Мария\n"
                                                 "Доступно только для чтения, изменения не будут сохранены!");
    EXPECT_EQ(other.table.view().saveEnabled, false);
    EXPECT_TRUE(other.sheet().protectionEnabled());
    // Key presses do not mark a read-only table as changed.
    other.table.keyPressed();
    EXPECT_FALSE(other.session.unsaved);
    // Closing releases only the closer's own lock.
    other.table.closeTable();
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 1);
    first.table.closeTable();
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 0);
}

// The lock row is inserted but not committed when the other workstation opens. The open must still
// end up naming the holder once the commit lands 300 ms later.
TEST_F(AnnualTableTest, AHolderWhoseLockIsNotYetCommittedIsStillNamed)
{
    // Where the lock row of this table goes: open and close once.
    auto second = fx.attachAgain();
    {
        Workstation first(*second, "Иванова Мария", 2);
        ASSERT_TRUE(first.open("ф.30", "1000"));
        first.table.closeTable();
    }
    // The holder's lock is written but its commit comes a moment later (a busy server).
    db::Transaction holding(*second);
    {
        // Picks the id of the newest version of ф.30 table 1000 not later than kYear with "rows
        // 1", the same table the open would lock, and writes an unlocked-looking row in the
        // holding transaction.
        db::Statement st(holding,
                         "insert into registr (name, yeary, id_lpu, id_tabl, date_open, type_block) "
                         "select :n, :y, :l, id_tabl, current_timestamp, 0 from tables "
                         "where yeary <= :y and forma = 30 and tabl = 1000 order by yeary desc rows 1");
        st.set("n", QStringLiteral("Иванова Мария"));
        st.set("y", kYear);
        st.set("l", kLpu);
        st.execute();
    }
    // The commit runs on another thread while this thread is inside open. holding is captured by
    // reference, so join comes before any assertion or scope exit.
    std::thread committer([&holding] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holding.commit();
    });
    Workstation other(fx.database(), "Петров", 2);
    const bool opened = other.open("ф.30", "1000");
    committer.join();
    ASSERT_TRUE(opened);
    EXPECT_EQ(other.session.tableMode, shell::TableMode::EditedByOther);
    EXPECT_EQ(other.prompter.messages().join(u'|').toStdString(),
              "Таблица редактируется другим пользователем: Иванова Мария\n"
              "Доступно только для чтения, изменения не будут сохранены!");
}

TEST_F(AnnualTableTest, TableNotCreatedIsCreatedWithZeroRowsOrLeftAlone)
{
    Workstation ws(fx.database(), "Иванова", 2);
    // The queued Cancel answers the "create the table?" question that an open of a table without
    // stored rows asks.
    ws.prompter.answer(ui::Answer::Cancel);
    EXPECT_FALSE(ws.open("ф.47", "1"));
    EXPECT_EQ(ws.prompter.questions(), QStringList{"Таблица не создана. Создать таблицу ?"});
    // After the refused open the sheet is left blank, with nothing at 1,1, and no lock or rows are
    // written.
    EXPECT_EQ(ws.sheet().maxRow(), ws.sheet().wholeSheet().lastRow);
    EXPECT_TRUE(ws.sheet().isEmpty(1, 1));
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 0);
    EXPECT_EQ(scalar(fx.database(), "select count(*) from data_obl where id_tabl = 501"), 0);

    int refreshed = 0;
    ws.table.setRefreshLists([&] { ++refreshed; });
    // With Ok the table is created: one zero-filled row per catalogue row through data_25, and the
    // refresh callback runs once.
    ws.prompter.answer(ui::Answer::Ok);
    EXPECT_TRUE(ws.open("ф.47", "1"));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(scalar(fx.database(),
                     "select count(*) from data_obl where id_tabl = 501 and data_1 = 0 and data_25 = 0"),
              3);
    // A created row of zeros shows blank in a table without formulas, unlike the "0" checked at
    // 752 for form 62.
    EXPECT_TRUE(ws.sheet().text(ws.table.firstDataRow(), 6).isEmpty());
}

TEST_F(AnnualTableTest, SheetFormulasOfFormSixtyTwo)
{
    Workstation ws(fx.database(), "Иванова", 2);
    // Queued for the create question, since table 301 has no stored rows.
    ws.prompter.answer(ui::Answer::Ok);
    ASSERT_TRUE(ws.open("ф.62-экон.ГОДОВАЯ", "4101"));
    sheet::Sheet& s = ws.sheet();
    ASSERT_TRUE(ws.table.hasSheetFormulas());
    const int row4 = ws.table.grid().rowOf.value(4);
    const int row5 = ws.table.grid().rowOf.value(5);
    EXPECT_EQ(s.formula(row4, 6), QString("F%1+F%2+F%3").arg(row5).arg(row5 + 1).arg(row5 + 2));
    EXPECT_TRUE(s.hasFormula(row4, 12));
    // Rows without stored figures show 0 in a table with formulas; only formula cells are closed.
    EXPECT_EQ(s.text(row5, 6), "0");
    EXPECT_TRUE(s.protectionEnabled());
    EXPECT_FALSE(s.isEditable(row4, 6));
    EXPECT_TRUE(s.isEditable(row5, 6));
    // Typing 2 and 3 into rows 5 and 6 recomputes the protected row 4 formula
    // F{row5}+F{row6}+F{row7} to 2 + 3 + 0 = 5.
    s.setEntry(row5, 6, "2");
    s.setEntry(row5 + 1, 6, "3");
    EXPECT_EQ(s.text(row4, 6), "5");
}

TEST_F(AnnualTableTest, SaveRoundsByFormatAndSendsZerosPastCountedColumns)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.30", "1000"));
    sheet::Sheet& s = ws.sheet();
    const int r1 = ws.table.firstDataRow();
    // Column 3 has format "0", so 2,5 is shown and saved as 3 and 3,5 as 4, halves away from zero.
    // Under column 1's "0.00", 1,239 becomes 1,24.
    s.setEntry(r1, 12, "2,5");     // format "0"
    s.setEntry(r1 + 1, 12, "3.5"); // the other notation is read too
    s.setEntry(r1 + 1, 6, "1,239");
    s.setEntry(r1, 6, "");
    ws.table.keyPressed();
    EXPECT_TRUE(ws.session.unsaved);
    // Cleared by hand after keyPressed set it, before the save.
    ws.session.unsaved = false;
    ASSERT_TRUE(ws.table.saveTable());
    EXPECT_FALSE(ws.session.unsaved);
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    db::Statement st(
        tr, "select nstr, data_1, data_3, data_4, data_25, update_time from data_obl where yeary = 2024 "
            "and id_lpu = 150100 and id_tabl = 101 order by nstr");
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(1).toDouble(), 0); // emptied cell
    EXPECT_EQ(st.value(2).toDouble(), 3); // 2,5 shows 3 and stores 3
    // data_4 and data_25 lie past table 101's three figure columns, yet the save writes them as 0
    // rather than leaving them out.
    EXPECT_EQ(st.value(3).toDouble(), 0); // past the three counted columns
    EXPECT_EQ(st.value(4).toDouble(), 0);
    EXPECT_FALSE(st.value(5).toString().isEmpty());
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(1).toDouble(), 1.24); // "0.00"
    EXPECT_EQ(st.value(2).toDouble(), 4);    // 3,5 -> 4
    // The third catalogue row, which had no stored figures, is written too, and no other row is.
    ASSERT_TRUE(st.next());
    EXPECT_FALSE(st.next());
}

// The three figures of a row of ф.30 table 1000 as stored, by our own SQL.
QString storedRow(db::Database& database, int nstr)
{
    // Casting to varchar makes the checks compare the stored four decimals exactly, not a double
    // read back.
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr,
                     "select cast(data_1 as varchar(32)) || ' ' || cast(data_2 as varchar(32)) || ' ' || "
                     "cast(data_3 as varchar(32)) from data_obl where yeary = 2024 and id_lpu = 150100 and "
                     "id_tabl = 101 and nstr = :n");
    st.set("n", nstr);
    return st.scalar().toString();
}

// Figures the sheet shows rounded are stored as read while untouched; typed figures are shown, stored
// and shown after reopening as the same number (halves away from zero, digits read exactly).
TEST_F(AnnualTableTest, UntouchedFiguresStayAsReadAndTypedOnesRoundTripAsShown)
{
    {
        db::Transaction tr(fx.database());
        // Figures with more digits than their formats show. Row 1 is not typed into, so the save
        // must write back 12.345 and 2.5, not the shown 12,35 and 3.
        exec(tr,
             "update data_obl set data_1 = 12.345, data_2 = 99999999999999.9999, data_3 = 2.5 where yeary "
             "= 2024 and id_lpu = 150100 and id_tabl = 101 and nstr = 1");
        tr.commit();
    }
    const QString untouched = storedRow(fx.database(), 1);
    ASSERT_EQ(untouched, "12.3450 99999999999999.9999 2.5000");
    const struct
    {
        int row; // from the first data row
        // row counts from the first data row, so rows 1 and 2 here are nstr 2 and 3.
        int k;   // data column: 1 and 2 "0.00", 3 "0"
        const char* typed;
        const char* shown;
    } typed[] = {
        {1, 1, "12,345", "12,35"}, {1, 2, "99999999999999,99", "99999999999999,99"},
        {1, 3, "2,5", "3"},        {2, 1, "1,005", "1,01"},
        {2, 2, "-0,125", "-0,13"}, {2, 3, "99999999999999", "99999999999999"},
    };
    const char* storedRows[] = {"12.3500 99999999999999.9900 3.0000", "1.0100 -0.1300 99999999999999.0000"};
    {
        Workstation ws(fx.database(), "Иванова", 2);
        ASSERT_TRUE(ws.open("ф.30", "1000"));
        sheet::Sheet& s = ws.sheet();
        const int r1 = ws.table.firstDataRow();
        EXPECT_EQ(s.text(r1, AnnualTable::currColumn(1)), "12,35");
        EXPECT_EQ(s.text(r1, AnnualTable::currColumn(3)), "3");
        for (const auto& c : typed) {
            s.setEntry(r1 + c.row, AnnualTable::currColumn(c.k), c.typed);
            EXPECT_EQ(s.text(r1 + c.row, AnnualTable::currColumn(c.k)), c.shown) << c.typed;
        }
        ASSERT_TRUE(ws.table.saveTable());
        EXPECT_EQ(storedRow(fx.database(), 1), untouched);
        EXPECT_EQ(storedRow(fx.database(), 2), storedRows[0]);
        EXPECT_EQ(storedRow(fx.database(), 3), storedRows[1]);
        for (const auto& c : typed)
            EXPECT_EQ(s.text(r1 + c.row, AnnualTable::currColumn(c.k)), c.shown) << c.typed;
        // Frees this workstation's lock before again opens the same table. The test at 660 shows
        // that a lock held elsewhere makes the table open read-only.
        ws.table.releaseLocksAndForget();
    }
    Workstation again(fx.database(), "Иванова", 2);
    ASSERT_TRUE(again.open("ф.30", "1000"));
    const int r1 = again.table.firstDataRow();
    for (const auto& c : typed)
        EXPECT_EQ(again.sheet().text(r1 + c.row, AnnualTable::currColumn(c.k)), c.shown) << c.typed;
    ASSERT_TRUE(again.table.saveTable());
    EXPECT_EQ(storedRow(fx.database(), 1), untouched);
    EXPECT_EQ(storedRow(fx.database(), 2), storedRows[0]);
    EXPECT_EQ(storedRow(fx.database(), 3), storedRows[1]);
}

TEST_F(AnnualTableTest, AFigureBeyondTheDatabaseStopsTheSave)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.30", "1000"));
    const int r1 = ws.table.firstDataRow();
    // Typed straight into data column 1's reporting-year cell, 6 = currColumn(1).
    ws.sheet().setEntry(r1, 6, "1000000000000000"); // 10^15: NUMERIC(18,4) ends below 10^14
    ws.session.unsaved = false;
    EXPECT_FALSE(ws.table.saveTable());
    EXPECT_TRUE(ws.session.unsaved);
    ASSERT_FALSE(ws.prompter.messages().isEmpty());
    EXPECT_TRUE(ws.prompter.messages().last().contains("число 1000000000000000 не помещается в базу данных"))
        << ws.prompter.messages().last().toStdString();
    // Checks that no oversized figure reached data_1. The stored row 1 holds only 10, so any value
    // above 10^11 would have come from this save.
    EXPECT_EQ(scalar(fx.database(), "select count(*) from data_obl where abs(data_1) > 100000000000"), 0);
}

TEST_F(AnnualTableTest, IndicatorColumnsAreNotSaved)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ws.prompter.answer(ui::Answer::Ok); // no stored rows yet: create
    ASSERT_TRUE(ws.open("30", "3100"));
    sheet::Sheet& s = ws.sheet();
    // Twelve figure columns at three sheet columns each, plus 4 fixed and 6 indicator columns. The
    // indicators start at 41 under "Показатели".
    EXPECT_EQ(s.maxCol(), 4 + 36 + 6);
    EXPECT_EQ(s.text(1, 41), "Показатели");
    const int row = ws.table.firstDataRow();
    for (int k = 1; k <= 12; ++k)
        s.setEntry(row, AnnualTable::currColumn(k), QString::number(k));
    // Column 42 is an indicator column, so 99 must not reach data_13 or any other field.
    s.setEntry(row, 42, "99");
    ASSERT_TRUE(ws.table.saveTable());
    EXPECT_EQ(scalar(fx.database(), "select data_12 from data_obl where id_tabl = 401 and yeary = 2024"), 12);
    EXPECT_EQ(scalar(fx.database(), "select data_13 from data_obl where id_tabl = 401 and yeary = 2024"), 0);
}

TEST_F(AnnualTableTest, FailedRowStopsTheSaveKeepingEarlierRows)
{
    {
        db::Transaction tr(fx.database());
        // The exception and the trigger that raises it are committed in separate transactions, the
        // exception first, since the trigger body names it.
        exec(tr, "create exception e_busy 'busy'");
        tr.commit();
    }
    {
        db::Transaction tr(fx.database());
        db::Statement st(tr);
        // Fails any insert or update of nstr 2 in table 101. The save therefore writes row 1,
        // stops at row 2 and never reaches row 3's 88.
        st.setRawSql("create trigger t_busy for data_obl before insert or update as begin "
                     "if (new.nstr = 2 and new.id_tabl = 101) then exception e_busy; end");
        st.execute();
        tr.commit();
    }
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.30", "1000"));
    const int r1 = ws.table.firstDataRow();
    ws.sheet().setEntry(r1, 6, "77");
    ws.sheet().setEntry(r1 + 2, 6, "88");
    EXPECT_FALSE(ws.table.saveTable());
    EXPECT_TRUE(ws.session.unsaved);
    EXPECT_EQ(ws.prompter.messages().last(),
              "В данный момент сохранение невозможно, т.к. свод пересчитывается другим пользователем!\n"
              "Пожалуйста, повторите попытку позже.");
    EXPECT_EQ(scalar(fx.database(),
                     "select data_1 from data_obl where id_tabl = 101 and yeary = 2024 and nstr = 1"),
              77);
    EXPECT_EQ(scalar(fx.database(),
                     "select count(*) from data_obl where id_tabl = 101 and yeary = 2024 and nstr = 3"),
              0);
}

TEST_F(AnnualTableTest, TextThatIsNotANumberIsRefusedNamingRowAndColumn)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.30", "1000"));
    const int r1 = ws.table.firstDataRow();
    ws.sheet().setEntry(r1, 6, "55");
    // Sheet column 9 is data column 2's reporting year in row 2, hence "Строка 2, графа 2" in the
    // message. Row 1's 55, checked before, is stored anyway.
    ws.sheet().setEntry(r1 + 1, 9, "двенадцать");
    EXPECT_FALSE(ws.table.saveTable());
    EXPECT_TRUE(ws.session.unsaved);
    ASSERT_EQ(ws.prompter.messages().size(), 1);
    EXPECT_TRUE(ws.prompter.messages().first().startsWith("Строка 2, графа 2: \"двенадцать\""));
    EXPECT_EQ(scalar(fx.database(),
                     "select data_1 from data_obl where id_tabl = 101 and yeary = 2024 and nstr = 1"),
              55);
    EXPECT_EQ(scalar(fx.database(),
                     "select count(*) from data_obl where id_tabl = 101 and yeary = 2024 and nstr = 2"),
              0);
}

TEST_F(AnnualTableTest, NoToTheUnsavedQuestionKeepsTableLockAndFlag)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.30", "1000"));
    ws.table.keyPressed();
    // No to the unsaved question keeps the sheet, the session's institution, the unsaved flag and
    // the lock.
    ws.prompter.answer(ui::Answer::No);
    EXPECT_FALSE(ws.table.closeTable());
    EXPECT_TRUE(ws.session.unsaved);
    EXPECT_TRUE(ws.table.view().sheetVisible);
    EXPECT_EQ(ws.session.idLpu, kLpu);
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 1);
    // Yes closes: the flag clears, the mode becomes NoTable, the title drops to " т." and the lock
    // row goes.
    ws.prompter.answer(ui::Answer::Yes);
    EXPECT_TRUE(ws.table.closeTable());
    EXPECT_EQ(ws.prompter.questions().size(), 2);
    EXPECT_FALSE(ws.session.unsaved);
    EXPECT_EQ(ws.session.tableMode, shell::TableMode::NoTable);
    EXPECT_EQ(ws.table.view().title, " т.");
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 0);
}

TEST_F(AnnualTableTest, DeleteRemovesOnlyTheOpenTablesFigures)
{
    Workstation ws(fx.database(), "Иванова", 2);
    // With no table open, the queued Ok is not consumed by a question. Only the "no table
    // selected" message appears.
    ws.prompter.answer(ui::Answer::Ok);
    ws.table.deleteTable();
    EXPECT_EQ(ws.prompter.messages().last(), "Не выбрана таблица для удаления. Откройте нужную таблицу");

    ASSERT_TRUE(ws.open("ф.30", "1000"));
    // Cancel keeps all rows. The Ok after it removes only table 101's rows, leaving last year's
    // table 100 row, releases the lock and hides the sheet.
    ws.prompter.answer(ui::Answer::Cancel);
    ws.table.deleteTable();
    EXPECT_EQ(scalar(fx.database(), "select count(*) from data_obl where id_tabl = 101"), 1);
    ws.prompter.answer(ui::Answer::Ok);
    ws.table.deleteTable();
    EXPECT_EQ(ws.prompter.messages().last(), "Таблица удалена");
    EXPECT_EQ(scalar(fx.database(), "select count(*) from data_obl where id_tabl = 101"), 0);
    EXPECT_EQ(scalar(fx.database(), "select count(*) from data_obl where id_tabl = 100"), 1);
    EXPECT_EQ(scalar(fx.database(), "select count(*) from registr"), 0);
    EXPECT_FALSE(ws.table.view().sheetVisible);
}

TEST_F(AnnualTableTest, SumOfTheSelectionAndFormDescription)
{
    Workstation ws(fx.database(), "Иванова", 2);
    ASSERT_TRUE(ws.open("ф.30", "1000"));
    sheet::Sheet& s = ws.sheet();
    const int r1 = ws.table.firstDataRow();
    s.setSelection({r1, 5, r1, 6});
    s.addSelection({r1, 9, r1, 9});
    // Cells 5 and 6 of row 1 are last year's 5 and this year's 10. Cell 9 is data column 2's 20,
    // so the sum is 35.
    EXPECT_EQ(ws.table.sumSelection(), 5 + 10 + 20);
    EXPECT_EQ(ws.table.view().sumText, "СУММА = 35");
    EXPECT_TRUE(ws.table.view().sumVisible);
    // Closed, the sheet still holds the figures and the selection; Σ sums nothing of them.
    ASSERT_TRUE(ws.table.closeTable());
    EXPECT_EQ(ws.table.sumSelection(), 0);
    EXPECT_EQ(ws.table.view().sumText, "СУММА = 0");
    ASSERT_TRUE(ws.open("ф.30", "1000"));

    // The description blob is written under platform.temp as form_30_2024.doc and handed to the
    // platform to open. Before a description row exists, only a message appears.
    testsupport::TempDir temp;
    ws.platform.temp = temp.path();
    ws.table.formDescription("ф.30", kYear);
    EXPECT_EQ(ws.prompter.messages().last(),
              "Для этой формы в выбранном году нет комментариев по заполнению.");
    {
        db::Transaction tr(fx.database());
        exec(tr, "insert into s_form_description (n_form, form_year, form_description) values (30, 2024, :d)",
             {{"d", QByteArray("description")}});
        tr.commit();
    }
    ws.table.formDescription("ф.30", kYear);
    ASSERT_EQ(ws.platform.opened.size(), 1);
    EXPECT_TRUE(ws.platform.opened.first().endsWith("form_30_2024.doc"));
    EXPECT_EQ(testsupport::readFile(ws.platform.opened.first()), QByteArray("description"));
}

} // namespace

// The catalogue is kept between opens: a change committed by another workstation (row names, column
// titles, table names) shows at the next open, with the version mark and in a database made before
// it.
TEST_F(AnnualTableTest, TheKeptCatalogueFollowsChangesFromAnotherWorkstation)
{
    // row 0 means the check reads the view title instead of a sheet cell.
    struct Change
    {
        const char* what;
        QString sql;
        int row, col; // 0: the title
        QString shown;
    };
    // The last change sets the row name back, so a change to an already-seen text is also picked
    // up.
    const QList<Change> changes = {
        {"row name",
         "update stroki set stroka = 'Врачи всех специальностей' where id_tabl = 101 and nstr = 1", 5, 1,
         "Врачи всех специальностей"},
        {"names title", "update grafs set grafa = 'Должности и звания' where id_tabl = 101 and ncol = 0", 1,
         1, "Должности и звания"},
        {"table name", "update tables set name = 'Таблица 1000 новая' where id_tabl = 101", 0, 0,
         "т: Таблица 1000 новая"},
        {"row name again", "update stroki set stroka = 'Врачи' where id_tabl = 101 and nstr = 1", 5, 1,
         "Врачи"},
    };
    // The first pass keeps the catalogue version mark. The second drops its triggers, procedure
    // and table, so the kept catalogue must notice changes without it.
    for (const bool withMark : {true, false}) {
        SCOPED_TRACE(withMark ? "with the version mark" : "a database without the mark");
        if (!withMark) {
            fx.detach();
            db::Transaction tr(fx.database());
            for (const char* t : {"tables", "stroki", "grafs", "uslov", "lpu"})
                db::Statement(tr, QStringLiteral("drop trigger catalogue_mark_%1").arg(t)).execute();
            db::Statement(tr, "drop procedure catalogue_mark_changed").execute();
            db::Statement(tr, "drop table catalogue_mark").execute();
            tr.commit();
        }
        Workstation ws(fx.database(), "Иванова", 2);
        auto second = fx.attachAgain();
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            // The table is open (and its catalogue kept) when the other workstation changes it.
            ASSERT_TRUE(ws.open("ф.30", "1000"));
            ws.table.closeTable();
            {
                // The change is committed through the second attachment, as another workstation
                // would do.
                db::Transaction tr(*second);
                db::Statement(tr, c.sql).execute();
                tr.commit();
            }
            ASSERT_TRUE(ws.open("ф.30", "1000"));
            EXPECT_EQ(c.row > 0 ? ws.sheet().text(c.row, c.col) : ws.table.view().title, c.shown);
            ws.table.closeTable();
        }
    }
}
