// The quarterly table: layout rules, opening on the demo region (captions, comparison column,
// cumulative periods, rights), typing and saving, the lock seen from a second attachment, the fixed
// sums, the breakdown of a consolidated figure, and the quarterly update files.
#include "quarterly/QuarterlyTable.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfWriter.h"
#include "quarterly/QuarterlyUpdateKinds.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

using quarterly::QuarterlyTable;
using Fixture = dbtest::ReportDatabaseFixture;

// Shared names for the demo tests: kFio is the user recorded on the lock, kCrb an institution,
// kDistrict its district's consolidation, kVisits the table т.1000.
const QString kFio = QStringLiteral("Петров Сергей Николаевич");
const QString kCrb = QStringLiteral("ГБУЗ \"Березовская центральная районная больница\"");
const QString kDistrict = QStringLiteral("Свод по Березовскому району");
const QString kVisits = QStringLiteral("т.1000 Работа врачей");

// The demo data is stored for the year before the current one; the current year has no quarter
// (see MissingQuarterIsCreatedOnRequestAndDeleted).
int lastYear()
{
    return Fixture::demoCurrentYear() - 1;
}

// One quarterly table on a shared transaction, as the tab drives it.
struct Open
{
    // tr and book are declared before table, so the table is built on an open transaction and
    // workbook and is destroyed before them; fio is the user its lock names.
    Open(db::Database& database, const QString& fio = kFio)
        : tr(database), table(tr, prompter, progress, book, fio)
    {
    }
    sheet::Sheet& s() { return book.currentSheet(); }
    // Counts the grid columns from data column 0 to the last one whose width is above zero; hidden
    // columns have width 0.
    int visibleColumns()
    {
        int n = 0;
        for (int c = QuarterlyTable::sheetCol(0); c <= s().maxCol(); ++c)
            n += s().columnWidth(c) > 0 ? 1 : 0;
        return n;
    }
    // Maps a data row and grid column through sheetRow and sheetCol and returns the cell's number.
    double value(int dataRow, int gridCol)
    {
        return s().value(QuarterlyTable::sheetRow(dataRow), QuarterlyTable::sheetCol(gridCol)).number;
    }

    db::Transaction tr;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    sheet::Workbook book;
    QuarterlyTable table;
};

TEST(QuarterlyLayout, CaptionsHeightsAndPeriods)
{
    // For quarter 1 the three quarters are followed by the same quarter of the year before, here
    // 2015.
    const QStringList q1 = QuarterlyTable::periodCaptions(1, 2016);
    EXPECT_EQ(q1, QStringList({"1 квартал", "2 квартал", "3 квартал", "1 кв.(2015г.)"}));
    EXPECT_EQ(QuarterlyTable::periodCaptions(3, 2016).last(), "4 квартал");
    // Periods 5 to 7 are the cumulative ones: "I полугодие" is 5, "9 месяцев" 6, "12 месяцев" 7.
    // They get three captions and no comparison column.
    EXPECT_EQ(QuarterlyTable::periodCaptions(6, 2016),
              QStringList({"I полугодие", "9 месяцев", "12 месяцев"}));
    EXPECT_EQ(QuarterlyTable::chosenCaption(2), "2 квартал");
    EXPECT_EQ(QuarterlyTable::chosenCaption(6), "9 месяцев");
    // Name lengths map to heights: 0 gives 0, 1 to 33 give 20, 34 gives 40, and 300 gives 160.
    const QList<std::pair<int, int>> heights = {{0, 0}, {1, 20}, {33, 20}, {34, 40}, {300, 160}};
    for (const auto& [length, height] : heights)
        EXPECT_EQ(QuarterlyTable::nameRowHeight(length), height) << length;
    // periodNumber accepts both a cumulative caption and plain digit text.
    EXPECT_EQ(QuarterlyTable::periodNumber("I полугодие"), 5);
    EXPECT_EQ(QuarterlyTable::periodNumber("4"), 4);
}

TEST(QuarterlyTableDemo, QuarterOneShowsTheYearBeforeInTheFourthColumn)
{
    Fixture fx(Fixture::Content::Demo);
    Open o(fx.database());
    ASSERT_TRUE(o.table.openTable({lastYear(), "1", kCrb, kVisits}));
    const quarterly::OpenTable& t = o.table.table();
    // Quarter 1 shows four periods for each of the table's four data columns, over five rows.
    EXPECT_EQ(t.periods, 4);
    EXPECT_EQ(t.dataColumns, 4);
    EXPECT_EQ(t.rows, 5);
    const int prev = lastYear() - 1;
    // Grid columns 0 to 3 are quarters 1, 2, 3 and the comparison for data column 1, so grid
    // column 4 starts data column 2 with quarter 1 again.
    EXPECT_EQ(o.s().text(1, QuarterlyTable::sheetCol(3)), QStringLiteral("1 кв.(%1г.)").arg(prev));
    EXPECT_EQ(o.s().text(1, QuarterlyTable::sheetCol(4)), "1 квартал");
    // Row 1 column 1: quarter 1 of the year (5000 + 100 + 2 * 50), of the year before (one 50 less).
    EXPECT_EQ(o.value(0, 0), 5200);
    EXPECT_EQ(o.value(0, 1), 5300);
    EXPECT_EQ(o.value(0, 3), 5150);
    // Titles of every other period are silver; the chosen one's are not.
    EXPECT_EQ(o.s().format(1, QuarterlyTable::sheetCol(3)).patternFg, sheet::kSilver);
    EXPECT_NE(o.s().format(1, QuarterlyTable::sheetCol(0)).patternFg, sheet::kSilver);
    // Grid column 8 falls in data column 3, whose format is "0.00"; column 0 falls in data column
    // 1, whose format is "0".
    EXPECT_EQ(o.s().numberFormat(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(8)), "0.00");
    EXPECT_EQ(o.s().numberFormat(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(0)), "0");
    // The long name of row 4 (over 99 characters) and the coloured row 1.
    EXPECT_EQ(o.s().rowHeight(QuarterlyTable::sheetRow(3)), 100 * 15);
    // The title cell of data row 1 carries that row's stored colour.
    EXPECT_EQ(o.s().format(QuarterlyTable::sheetRow(0), 1).patternFg, sheet::Rgb(13434828));
    // A single quarter of an institution can be saved and summed.
    EXPECT_EQ(o.table.view().saveEnabled, true);
    EXPECT_EQ(o.table.view().sumEnabled, true);
    EXPECT_EQ(o.prompter.messages(), QStringList());
}

TEST(QuarterlyTableDemo, CumulativePeriodsAreOnlyViewed)
{
    Fixture fx(Fixture::Content::Demo);
    {
        Open o(fx.database());
        ASSERT_TRUE(o.table.openTable({lastYear(), "9 месяцев", kCrb, kVisits}));
        EXPECT_EQ(o.table.table().periods, 3);
        // A cumulative period turns off save, delete and sum.
        EXPECT_EQ(o.table.view().saveEnabled, false);
        EXPECT_EQ(o.table.view().deleteEnabled, false);
        EXPECT_EQ(o.table.view().sumEnabled, false);
        // The "-0.00" column is hidden for the cumulative periods: 3 columns x 3 periods remain.
        EXPECT_EQ(o.visibleColumns(), 9);
        // showChosenPeriodOnly keeps only the columns of the chosen period, 3 of the 9, and
        // allPeriods brings all 9 back.
        o.table.showChosenPeriodOnly();
        EXPECT_EQ(o.visibleColumns(), 3);
        for (int c = QuarterlyTable::sheetCol(0); c <= o.s().maxCol(); ++c) {
            if (o.s().columnWidth(c) > 0) {
                EXPECT_EQ(o.s().text(1, c), "9 месяцев");
            }
        }
        o.table.allPeriods();
        EXPECT_EQ(o.visibleColumns(), 9);
        // Closing releases the table, so the next Open on the same database can open it.
        o.table.closeTable();
    }
    {
        // A cumulative period with nothing stored is shown empty, never filled with zero rows.
        db::Transaction wipe(fx.database(), db::Transaction::writeParameters());
        db::Statement del(wipe,
                          "delete from data_kvartal where yeary = :y and kvartal = 6 and id_lpu = 220100 "
                          "and id_tabl = 970101");
        del.set("y", lastYear());
        del.execute();
        wipe.commit();
        Open o(fx.database());
        ASSERT_TRUE(o.table.openTable({lastYear(), "9 месяцев", kCrb, kVisits}));
        // Unlike a missing quarter, an empty cumulative period asks nothing; it shows one message
        // and still shows the grid.
        EXPECT_TRUE(o.prompter.questions().isEmpty());
        EXPECT_EQ(o.prompter.messages(), QStringList({"Данных за период \"9 месяцев\" нет"}));
        EXPECT_TRUE(o.table.view().gridVisible);
        // The count confirms that opening stored no rows for the period.
        db::Statement count(o.tr, "select count(*) from data_kvartal where yeary = :y and kvartal = 6 and "
                                  "id_lpu = 220100 and id_tabl = 970101");
        count.set("y", lastYear());
        EXPECT_EQ(count.scalar().toInt(), 0);
        o.table.closeTable();
    }
    {
        Open o(fx.database());
        ASSERT_TRUE(o.table.openTable({lastYear(), "12 месяцев", kCrb, kVisits}));
        EXPECT_EQ(o.table.view().saveEnabled, false);
        EXPECT_EQ(o.table.view().deleteEnabled, false);
        // Nothing is written for a cumulative period, even when asked.
        o.s().setNumber(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(2), 1);
        // saveQuarter still returns true, yet row 1's stored data_1 is checked below not to have
        // become 1.
        EXPECT_TRUE(o.table.saveQuarter());
        db::Statement st(o.tr, "select data_1 from data_kvartal where yeary = :y and kvartal = 7 and "
                               "id_lpu = 220100 and id_tabl = 970101 and nstr = 1");
        st.set("y", lastYear());
        EXPECT_NE(st.scalar().toDouble(), 1);
    }
}

TEST(QuarterlyTableDemo, TypedFiguresAreSavedAndSeenAfterReopening)
{
    Fixture fx(Fixture::Content::Demo);
    Open o(fx.database());
    ASSERT_TRUE(o.table.openTable({lastYear(), "2", kCrb, kVisits}));
    sheet::Sheet& s = o.s();
    // Quarter 2: grid columns 1, 5, 9 of the data columns 1 to 3.
    s.setEntry(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(1), "7777");
    // The comma form "3,5" is stored and read back as 3.5.
    s.setEntry(QuarterlyTable::sheetRow(1), QuarterlyTable::sheetCol(9), "3,5");
    ASSERT_TRUE(o.table.saveQuarter());
    o.table.closeTable();

    Open again(fx.database());
    ASSERT_TRUE(again.table.openTable({lastYear(), "2", kCrb, kVisits}));
    EXPECT_EQ(again.value(0, 1), 7777);
    EXPECT_EQ(again.value(1, 9), 3.5);
    // Saving quarter 2 leaves quarter 1's figure 5200 as it was.
    EXPECT_EQ(again.value(0, 0), 5200); // quarter 1 untouched
    // Each saved row is stamped with update_time, fetched here as text in the form dd.MM.yyyy
    // hh:mm:ss.
    db::Statement stamp(again.tr, "select update_time from data_kvartal where yeary = :y and kvartal = 2 and "
                                  "id_lpu = 220100 and id_tabl = 970101 and nstr = 1");
    stamp.set("y", lastYear());
    EXPECT_TRUE(QDateTime::fromString(stamp.scalar().toString(), "dd.MM.yyyy hh:mm:ss").isValid());
}

// "Закрыть" asks about figures typed since the last open or save, as the annual tab does; "Нет"
// keeps the table open with what was typed, "Да" closes it and stores nothing.
TEST(QuarterlyTableDemo, ClosingWithUnsavedFiguresAsksFirst)
{
    Fixture fx(Fixture::Content::Demo);
    Open o(fx.database());
    ASSERT_TRUE(o.table.openTable({lastYear(), "2", kCrb, kVisits}));
    // The stored figure is kept to show later that closing with "Да" discarded the typed 4321.
    const double stored = o.value(0, 1);
    ASSERT_TRUE(o.table.closeTable()) << "nothing typed: closed without a question";
    EXPECT_TRUE(o.prompter.questions().isEmpty());

    ASSERT_TRUE(o.table.openTable({lastYear(), "2", kCrb, kVisits}));
    o.s().setEntry(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(1), "4321");
    o.prompter.answer(ui::Answer::No);
    // "Нет" leaves the table open, so closeTable returns false and the typed figure stays in the
    // grid.
    EXPECT_FALSE(o.table.closeTable());
    ASSERT_EQ(o.prompter.questions().size(), 1);
    EXPECT_TRUE(o.prompter.questions()[0].startsWith(
        "Данные в таблице не сохранены, закрыть таблицу без сохранения?\n\nт.1000 Работа врачей ("));
    EXPECT_TRUE(o.table.view().gridVisible);
    EXPECT_EQ(o.value(0, 1), 4321);

    o.prompter.answer(ui::Answer::Yes);
    EXPECT_TRUE(o.table.closeTable());
    EXPECT_FALSE(o.table.view().gridVisible);
    Open again(fx.database());
    ASSERT_TRUE(again.table.openTable({lastYear(), "2", kCrb, kVisits}));
    EXPECT_EQ(again.value(0, 1), stored) << "closing without saving stores nothing";

    // Once saved, the typed figure counts as stored, so closing asks nothing.
    again.s().setEntry(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(1), "4321");
    ASSERT_TRUE(again.table.saveQuarter());
    again.prompter.clear();
    EXPECT_TRUE(again.table.closeTable()) << "saved: closed without a question";
    EXPECT_TRUE(again.prompter.questions().isEmpty());
}

// Every field of the quarter's stored rows as the database holds them, read by our own SQL.
QStringList storedQuarter(db::Database& database, int kvartal)
{
    // Casting each of the 25 data fields to varchar(32) gives the database's own text with its
    // scale, for example 2.5 as "2.5000". Coalesce writes null as the word null, so a null turned
    // into 0 shows as a difference.
    db::Transaction tr(database, db::Transaction::readParameters());
    QString sql = QStringLiteral("select nstr");
    for (int k = 1; k <= 25; ++k)
        sql += QStringLiteral(", coalesce(cast(data_%1 as varchar(32)), 'null')").arg(k);
    sql += QStringLiteral(" from data_kvartal where yeary = :y and kvartal = :q and id_lpu = 220100 and "
                          "id_tabl = 970101 order by nstr");
    db::Statement st(tr, sql);
    st.set("y", lastYear());
    st.set("q", kvartal);
    st.execute();
    QStringList rows;
    while (st.next()) {
        QStringList fields;
        // Index 0 is nstr and 1 to 25 are the data fields, so each row yields 26 words.
        for (int k = 0; k <= 25; ++k)
            fields << st.value(k).toString();
        rows << fields.join(u' ');
    }
    return rows;
}

// The grid shows numbers in the Russian notation while a test runs.
struct RussianNumbers
{
    // The default locale becomes Russian while the object lives; the destructor restores the C
    // locale for the tests that follow.
    RussianNumbers() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~RussianNumbers() { QLocale::setDefault(QLocale::c()); }
};

TEST(QuarterlyTableDemo, OpeningAndSavingUntouchedChangesNoStoredFigure)
{
    RussianNumbers ru;
    Fixture fx(Fixture::Content::Demo);
    {
        // Figures the grid shows rounded: halves under "0", more decimals than "0.00" shows, the
        // largest figure the database holds, nulls and a field past the table's four columns.
        db::Transaction tr(fx.database());
        db::Statement st(tr, "update data_kvartal set data_1 = 2.5, data_2 = -3.5, data_3 = 12.345, "
                             "data_4 = 99999999999999.9999, data_7 = 0.0001 where yeary = :y and kvartal = 2 "
                             "and id_lpu = 220100 and id_tabl = 970101 and nstr = 1");
        st.set("y", lastYear());
        st.execute();
        db::Statement nulls(tr, "update data_kvartal set data_1 = null, data_3 = 0.125 where yeary = :y and "
                                "kvartal = 2 and id_lpu = 220100 and id_tabl = 970101 and nstr = 2");
        nulls.set("y", lastYear());
        nulls.execute();
        tr.commit();
    }
    const QStringList before = storedQuarter(fx.database(), 2);
    ASSERT_EQ(before.size(), 5);
    // Row 1 starts with nstr 1, then data_1 to data_7; data_5 and data_6 are null there.
    ASSERT_TRUE(before[0].startsWith("1 2.5000 -3.5000 12.3450 99999999999999.9999 null null 0.0001"))
        << before[0].toStdString();

    Open o(fx.database());
    ASSERT_TRUE(o.table.openTable({lastYear(), "2", kCrb, kVisits}));
    // Halves go away from zero under "0": 2.5 shows "3" and -3.5 shows "-4".
    EXPECT_EQ(o.s().text(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(1)), "3");
    EXPECT_EQ(o.s().text(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(5)), "-4");
    // Grid column 13 is quarter 2 of data column 4 (1 + 3 × 4). Under "0.00" the largest stored
    // figure rounds up to 100000000000000,00 in the Russian notation.
    EXPECT_EQ(o.s().text(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(13)), "100000000000000,00");
    // Saving twice with nothing typed leaves every field as it was, including the rounded ones and
    // the nulls.
    ASSERT_TRUE(o.table.saveQuarter());
    EXPECT_EQ(storedQuarter(fx.database(), 2), before);
    ASSERT_TRUE(o.table.saveQuarter());
    EXPECT_EQ(storedQuarter(fx.database(), 2), before);
    EXPECT_EQ(o.prompter.messages(), QStringList());
}

// What the person types is shown, stored and shown again after reopening as the same figure:
// halves away from zero at the column's decimals, digits read exactly.
TEST(QuarterlyTableDemo, TypedFiguresRoundTripAsShown)
{
    RussianNumbers russian;
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const struct
    {
        int row;
        // In the cases below, "12,345" and "12.345" both become 12.35, "1,005" rounds up to 1.01,
        // and "1e3" is read as 1000.
        int column; // data column: 1 and 2 "0", 3 and 4 "0.00"
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {
        {0, 3, "12,345", "12,35", "12.3500"},
        {1, 3, "12.345", "12,35", "12.3500"},
        {2, 3, "1,005", "1,01", "1.0100"},
        {3, 3, "-0,125", "-0,13", "-0.1300"},
        {0, 1, "2,5", "3", "3.0000"},
        {1, 1, "-2,5", "-3", "-3.0000"},
        {2, 1, "99999999999999", "99999999999999", "99999999999999.0000"},
        {3, 1, "1e3", "1000", "1000.0000"},
        {0, 4, "99999999999999,99", "99999999999999,99", "99999999999999.9900"},
        {1, 4, "99999999999999,995", "100000000000000,00", nullptr}, // does not fit once rounded
    };
    Fixture fx(Fixture::Content::Demo);
    // Quarter 2 of data column n sits in grid column 1 + (n - 1) × 4; for example, data column 3
    // gives column 9.
    auto cell = [](int row, int column) {
        return std::pair{QuarterlyTable::sheetRow(row), QuarterlyTable::sheetCol(1 + (column - 1) * 4)};
    };
    // Reads one field's database text in its own read transaction, using the same cast as
    // storedQuarter.
    auto storedField = [&](int row, int column) {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, QStringLiteral("select cast(data_%1 as varchar(32)) from data_kvartal where "
                                            "yeary = :y and kvartal = 2 and id_lpu = 220100 and "
                                            "id_tabl = 970101 and nstr = :n")
                                 .arg(column));
        st.set("y", lastYear());
        st.set("n", row + 1);
        return st.scalar().toString();
    };
    Open o(fx.database());
    // The table reads typed figures with the Russian locale, yet case 2's dot form is accepted as
    // well.
    o.table.setLocale(ru);
    ASSERT_TRUE(o.table.openTable({lastYear(), "2", kCrb, kVisits}));
    for (const auto& c : cases) {
        const auto [r, col] = cell(c.row, c.column);
        o.s().setEntry(r, col, c.typed);
        // Each entry is shown at once rounded to its column's decimals, before any save.
        EXPECT_EQ(o.s().text(r, col), c.shown) << c.typed;
    }
    // The figure that does not fit stops the save at its row, naming it; the rows above are stored.
    EXPECT_FALSE(o.table.saveQuarter());
    EXPECT_EQ(o.prompter.messages(),
              QStringList{"Строка 2, графа 6: число 100000000000000 не помещается в базу данных. Строка не "
                          "сохранена, сохранение остановлено."});
    // Replacing the figure that does not fit with 0 lets the whole save go through.
    const auto [badRow, badCol] = cell(1, 4);
    o.s().setEntry(badRow, badCol, "0");
    ASSERT_TRUE(o.table.saveQuarter());
    for (const auto& c : cases) {
        if (!c.stored)
            continue;
        const auto [r, col] = cell(c.row, c.column);
        EXPECT_EQ(o.s().text(r, col), c.shown) << c.typed; // after saving
        // Stored text is the shown figure at the database's four-digit scale, for example 12.35 as
        // "12.3500".
        EXPECT_EQ(storedField(c.row, c.column), c.stored) << c.typed;
    }
    o.table.closeTable();

    Open again(fx.database());
    ASSERT_TRUE(again.table.openTable({lastYear(), "2", kCrb, kVisits}));
    for (const auto& c : cases) {
        if (!c.stored)
            continue;
        const auto [r, col] = cell(c.row, c.column);
        // After reopening, each figure is shown exactly as it was before saving.
        EXPECT_EQ(again.s().text(r, col), c.shown) << c.typed; // reopened
    }
}

TEST(QuarterlyTableDemo, TextThatIsNotANumberOrAFigureBeyondTheDatabaseStopsTheSaveAtItsRow)
{
    const struct
    {
        const char* typed;
        const char* message;
    } cases[] = {
        {"12а", "Строка 2, графа 4: \"12а\" - не число. Строка не сохранена, сохранение остановлено."},
        // NUMERIC(18,4) ends below 10^14: stored, 10^15 would come back as another number.
        {"1000000000000000",
         "Строка 2, графа 4: число 1000000000000000 не помещается в базу данных. Строка не "
         "сохранена, сохранение остановлено."},
        // The figure is quoted with all its digits as typed, never in exponent notation.
        {"100000000000000000000",
         "Строка 2, графа 4: число 100000000000000000000 не помещается в базу данных. Строка не "
         "сохранена, сохранение остановлено."},
    };
    // Each case gets a fresh fixture, so rows saved by one case cannot satisfy the next case's
    // checks.
    for (const auto& c : cases) {
        Fixture fx(Fixture::Content::Demo);
        Open o(fx.database());
        ASSERT_TRUE(o.table.openTable({lastYear(), "3", kCrb, kVisits}));
        sheet::Sheet& s = o.s();
        // Rows 1 to 3 get valid figures in grid column 2; the faulty entry is in row 2's grid
        // column 6.
        s.setEntry(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(2), "111");
        s.setEntry(QuarterlyTable::sheetRow(1), QuarterlyTable::sheetCol(2), "222");
        s.setEntry(QuarterlyTable::sheetRow(1), QuarterlyTable::sheetCol(6), c.typed);
        s.setEntry(QuarterlyTable::sheetRow(2), QuarterlyTable::sheetCol(2), "333");
        EXPECT_FALSE(o.table.saveQuarter());
        ASSERT_EQ(o.prompter.messages().size(), 1);
        EXPECT_EQ(o.prompter.messages()[0], c.message);
        // The faulty entry stays in the grid, so it can be corrected.
        EXPECT_FALSE(s.value(QuarterlyTable::sheetRow(1), QuarterlyTable::sheetCol(6)).isEmpty());
        auto stored = [&](int nstr, const char* column) {
            db::Statement st(o.tr,
                             QStringLiteral("select %1 from data_kvartal where yeary = :y and kvartal = 3 "
                                            "and id_lpu = 220100 and id_tabl = 970101 and nstr = :n")
                                 .arg(column));
            st.set("y", lastYear());
            st.set("n", nstr);
            return st.scalar().toDouble();
        };
        // Row 1 is stored; neither row 2, including its valid 222, nor row 3 after it is written.
        EXPECT_EQ(stored(1, "data_1"), 111);
        EXPECT_NE(stored(2, "data_1"), 222);
        // However large the typed figure, what row 2 holds in data_2 stays below 10^14.
        EXPECT_LT(stored(2, "data_2"), 1e14);
        EXPECT_NE(stored(3, "data_1"), 333);
    }
}

TEST(QuarterlyTableDemo, LockedTableIsNotShownToAnotherUser)
{
    Fixture fx(Fixture::Content::Demo);
    Open mine(fx.database());
    ASSERT_TRUE(mine.table.openTable({lastYear(), "2", kCrb, kVisits}));
    // A second attachment with another user name stands for another person at the same database.
    auto other = fx.attachAgain();
    Open theirs(*other, QStringLiteral("Иванова Мария"));
    // The table locked by the first attachment is refused, and the message names the lock holder.
    EXPECT_FALSE(theirs.table.openTable({lastYear(), "2", kCrb, kVisits}));
    EXPECT_EQ(theirs.prompter.messages(),
              QStringList({"Таблица редактируется другим пользователем: " + kFio}));
    EXPECT_FALSE(theirs.table.view().gridVisible);
    // The same user again: told so, nothing rebuilt.
    EXPECT_FALSE(mine.table.openTable({lastYear(), "2", kCrb, kVisits}));
    EXPECT_EQ(mine.prompter.messages(), QStringList({"Таблица уже открыта Вами"}));
    mine.table.closeTable();
    theirs.prompter.clear();
    // Closing by the lock holder released the lock, so the other attachment now opens the table.
    EXPECT_TRUE(theirs.table.openTable({lastYear(), "2", kCrb, kVisits}));
}

TEST(QuarterlyTableDemo, MissingQuarterIsCreatedOnRequestAndDeleted)
{
    Fixture fx(Fixture::Content::Demo);
    Open o(fx.database());
    // The demo's current year holds no quarter, so opening asks to create it.
    const int year = Fixture::demoCurrentYear();
    o.prompter.answer(ui::Answer::Cancel);
    // Cancel refuses creation, and opening fails.
    EXPECT_FALSE(o.table.openTable({year, "1", kCrb, kVisits}));
    EXPECT_EQ(o.prompter.questions(), QStringList({"Таблица не создана. Создать таблицу ?"}));
    o.prompter.answer(ui::Answer::Ok);
    ASSERT_TRUE(o.table.openTable({year, "1", kCrb, kVisits}));
    auto rows = [&] {
        db::Statement st(o.tr, "select count(*) from data_kvartal where yeary = :y and id_lpu = 220100");
        st.set("y", year);
        return st.scalar().toInt();
    };
    // Creation writes one row per table row: five for т.1000.
    EXPECT_EQ(rows(), 5);
    o.prompter.clear();
    o.prompter.answer(ui::Answer::Ok);
    // The queued Ok confirms deletion, which removes the rows and hides the grid.
    o.table.deleteTable();
    EXPECT_EQ(o.prompter.messages(), QStringList({"Таблица удалена"}));
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(o.table.view().gridVisible);
    o.prompter.clear();
    o.prompter.answer(ui::Answer::Ok);
    // With no table open, deleting only shows a message.
    o.table.deleteTable();
    EXPECT_EQ(o.prompter.messages(),
              QStringList({"Не выбрана таблица для удаления. Откройте нужную таблицу"}));
}

TEST(QuarterlyTableDemo, FixedSumsOfTables507And508)
{
    Fixture fx(Fixture::Content::Demo);
    Open o(fx.database());
    ASSERT_TRUE(o.table.openTable({lastYear(), "2", kCrb, "т.507 Движение больных"}));
    // Only the value of each cell is checked here: rows 0 to 4 sum into data row 5 for grid
    // columns 0 to 5.
    ASSERT_TRUE(o.table.fixedSums());
    for (int g = 0; g <= 5; ++g) {
        double expected = 0;
        for (int r = 0; r < 5; ++r)
            expected += o.value(r, g);
        EXPECT_EQ(o.value(5, g), expected) << g;
    }
    // Grid column 6 is outside the summed columns and keeps 0.
    EXPECT_EQ(o.value(5, 6), 0); // beyond column 5: untouched
    // The sums are figures of the grid not saved yet: closing asks.
    o.prompter.answer(ui::Answer::Yes);
    ASSERT_TRUE(o.table.closeTable());

    ASSERT_TRUE(o.table.openTable({lastYear(), "2", kCrb, "т.508 Заболеваемость"}));
    ASSERT_TRUE(o.table.fixedSums());
    double expected = 0;
    // For т.508 the sum in data row 98 covers only the listed rows of grid column 1.
    for (int r : {2, 4, 8, 11, 16, 19, 26, 35, 41, 44, 49, 51, 53, 55, 57, 63, 66, 71, 74, 80, 87})
        expected += o.value(r, 1);
    // A positive sum makes sure the check is not passing on an all-zero table.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(o.value(98, 1), expected);
    // Rows flagged "F" are hidden for an institution.
    EXPECT_EQ(o.s().rowHeight(QuarterlyTable::sheetRow(90)), 0);
    EXPECT_GT(o.s().rowHeight(QuarterlyTable::sheetRow(89)), 0);
}

TEST(QuarterlyTableDemo, BreakdownListsTheContributorsOfAConsolidatedFigure)
{
    Fixture fx(Fixture::Content::Demo);
    Open o(fx.database());
    ASSERT_TRUE(o.table.openTable({lastYear(), "1", kDistrict, kVisits}));
    // A consolidation cannot be saved or summed.
    EXPECT_EQ(o.table.view().saveEnabled, false);
    EXPECT_EQ(o.table.view().sumEnabled, false);
    // The "-0.00" column is hidden for a consolidation.
    EXPECT_EQ(o.s().columnWidth(QuarterlyTable::sheetCol(12)), 0);
    // Row 1, column 4 (its figure 2), quarter 1 of the year.
    const auto b = o.table.breakdownAt(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(4));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->field, 2);
    EXPECT_EQ(b->period, 1);
    EXPECT_EQ(b->year, lastYear());
    EXPECT_EQ(b->caption, QStringLiteral("Состав свода:  год - [%1]; [1 квартал]; [т.1000 Работа врачей]; "
                                         "строка - [1]; графа - [4]")
                              .arg(lastYear()));
    // contributors lists the consolidation's members with their values, and the two values add up
    // to the shown figure.
    const QList<quarterly::Contributor> rows = QuarterlyTable::contributors(o.tr, *b);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value + rows[1].value, o.value(0, 4));
    // The comparison column reads quarter 1 of the year before.
    const auto prev = o.table.breakdownAt(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(3));
    ASSERT_TRUE(prev);
    EXPECT_EQ(prev->year, lastYear() - 1);
    EXPECT_EQ(prev->period, 1);
    const QList<quarterly::Contributor> before = QuarterlyTable::contributors(o.tr, *prev);
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before[0].value + before[1].value, o.value(0, 3));
    // Title cells give nothing.
    EXPECT_FALSE(o.table.breakdownAt(2, QuarterlyTable::sheetCol(4)));

    Open lpu(fx.database());
    ASSERT_TRUE(lpu.table.openTable({lastYear(), "1", kCrb, kVisits}));
    // An institution's own table is not a consolidation and gives no breakdown.
    EXPECT_FALSE(lpu.table.breakdownAt(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(4)));
}

// A small catalogue of its own: a table in force since 2000 whose rows have names of 34 and 300
// characters, and an institution.
void smallCatalogue(db::Transaction& tr)
{
    // Table id 1, in force since 2000, has one column "Всего" with format "0" and two rows named
    // with 34 and 300 characters; institution 1501 is added as well.
    db::Statement(
        tr,
        "insert into tables_kvartal (id_tabl, yeary, forma, tabl, name) values (1, 2000, 7, 100, 'т.100')")
        .execute();
    db::Statement(tr, "insert into grafs_kvartal (id_tabl, ncol, grafa, format) values (1, 1, 'Всего', '0')")
        .execute();
    db::Statement rows(tr, "insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (1, :n, :n, :s)");
    rows.set("n", 1);
    rows.set("s", QString(34, u'ж'));
    rows.execute();
    rows.set("n", 2);
    rows.set("s", QString(300, u'ж'));
    rows.execute();
    db::Statement(tr, "insert into lpu_kvartal (id_lpu, name_lpu) values (1501, 'Больница')").execute();
    // commitAndRestart makes the catalogue visible to the other transactions the tests open.
    tr.commitAndRestart();
}

TEST(QuarterlyTableSchema, RowHeightsAndTheYear2000NeverSaved)
{
    // The fixture starts without demo content, so only the small catalogue exists.
    Fixture fx;
    Open o(fx.database());
    smallCatalogue(o.tr);
    // No quarter exists for 2000, so the queued Ok answers the creation question.
    o.prompter.answer(ui::Answer::Ok);
    ASSERT_TRUE(o.table.openTable({2000, "1", "Больница", "т.100"}));
    // The 34-character name gives height 40 and the 300-character name gives 160, each times 15.
    EXPECT_EQ(o.s().rowHeight(QuarterlyTable::sheetRow(0)), 40 * 15);
    EXPECT_EQ(o.s().rowHeight(QuarterlyTable::sheetRow(1)), 160 * 15);
    // No table exists for 1999, so opening warns that the comparison with the year before is
    // missing.
    EXPECT_EQ(o.prompter.messages(), QStringList({"Не найдена таблица для сравнения с предыдущим годом!"}));
    o.s().setEntry(QuarterlyTable::sheetRow(0), QuarterlyTable::sheetCol(0), "5");
    // saveQuarter returns true, but no figure for 2000 is found in data_1 afterwards.
    EXPECT_TRUE(o.table.saveQuarter());
    db::Statement st(o.tr, "select sum(data_1) from data_kvartal where yeary = 2000");
    EXPECT_EQ(st.scalar().toDouble(), 0);
    o.prompter.clear();
    // An unknown table name fails with a message and asks nothing.
    EXPECT_FALSE(o.table.openTable({2000, "1", "Больница", "т.999"}));
    EXPECT_EQ(o.prompter.messages(), QStringList({"Tаблица не существует!"}));
}

// --- update files ---

using Row = QList<QVariant>;

// Writes a dBase file whose fields come from texts of the form "name;type;length;decimals". A null
// QVariant leaves its field unset, and numeric fields get numbers while others get text.
void writeDbf(const QString& path, const QStringList& fieldTexts, const QList<Row>& rows)
{
    QList<dbase::DbfField> fields;
    for (const QString& f : fieldTexts)
        fields << dbase::DbfField::parse(f);
    dbase::DbfWriter w(path, fields);
    for (const Row& row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (row[i].isNull())
                continue;
            if (fields[i].isNumber())
                w.setNumber(i, row[i].toDouble());
            else
                w.setText(i, row[i].toString());
        }
        w.appendRecord();
    }
    w.close();
}

// Runs a count query on the given transaction and returns its single value.
int count(db::Transaction& tr, const QString& sql)
{
    db::Statement st(tr, sql);
    return st.scalar().toInt();
}

TEST(QuarterlyUpdateFiles, EachFileReplacesItsTable)
{
    Fixture fx;
    testsupport::TempDir dir;
    db::Transaction tr(fx.database());
    smallCatalogue(tr);
    // The existing rule for 1999 is expected to disappear, since only the file's two rules remain
    // afterwards.
    db::Statement(tr, "insert into kontrol_kvartal (kod, id_tabl, yeary) values (1, 1, 1999)").execute();
    tr.commitAndRestart();
    // The control file is named in upper case and the others in lower case; all of them are
    // applied.
    writeDbf(dir.filePath("KONTROL_KVARTAL.DBF"),
             {"KOD;N;10;0", "ID_TABL;N;10;0", "YEAR;N;4;0", "KVARTAL;N;4;0", "LEFTUSL;C;254;0", "ZNAK;C;5;0",
              "RIGHTUSL;C;254;0", "TEXT;C;254;0", "TIP;N;10;0"},
             {{7001, 5, 2024, {}, "7,100,1,1", ">=", "7,100,2,1", "Строка 1 не меньше строки 2", 0},
              {7002, 5, 2024, 2, "7,100,1,1", "<=", "7,100,3,1", "Второе", 0}});
    writeDbf(dir.filePath("grafs_kvartal.dbf"),
             {"ID_TABL;N;10;0", "NCOL;N;10;0", "GRAFA;C;254;0", "FORMAT;C;5;0"},
             {{5, 0, "Наименование", ""}, {5, 1, "Всего", "0.00"}});
    writeDbf(dir.filePath("stroki_kvartal.dbf"),
             {"ID_TABL;N;10;0", "NSTR;N;10;0", "STROKA;C;254;0", "HEIGHT;C;1;0", "STR_COLOR;C;30;0",
              "RANG;N;10;0"},
             {{5, 1, "Первая", "F", "255", 1}});
    writeDbf(
        dir.filePath("tables_kvartal.dbf"),
        {"YEAR;N;10;0", "FORMA;N;10;0", "NAME;C;254;0", "TABL;N;10;0", "ID_TABL;N;10;0", "KVARTAL;N;10;0"},
        {{2024, 7, "т.100 новая", 100, 5, {}}});
    writeDbf(dir.filePath("lpu_kvartal.dbf"),
             {"ID_LPU;N;10;0", "NAME_LPU;C;254;0", "SWOD;C;254;0", "OPEN_CLOSE;C;254;0", "PUNKT;C;50;0",
              "FIO_GLAVVR;C;50;0", "TELEFON_GL;C;50;0", "FIO_STAT;C;50;0", "TELEFON_ST;C;50;0",
              "INDEX_PUNK;N;10;0", "E_MAIL;C;50;0", "OMS;N;1;0", "FORM2004;C;254;0", "FORM2008;C;254;0"},
             {{1501,
               "Больница новая",
               ":22:",
               "1990:2099;",
               "с. Луговое",
               "Иванов",
               "1-11",
               "Петрова",
               "2-22",
               641000,
               "a@b.example",
               {},
               "+7;",
               "+7,8;"},
              {1502, "Амбулатория", ":22:", "", "", "", "", "", "", {}, "", {}, "", ""}});
    ui::ScriptedPrompter prompter;
    // One Ok is queued for each of the five files.
    for (int i = 0; i < 5; ++i)
        prompter.answer(ui::Answer::Ok);
    ui::NullProgress progress;
    admin::UpdateFileApplier applier(fx.database(), tr, prompter, progress,
                                     quarterly::quarterlyUpdateKinds());
    applier.applyFolder(dir.path(), quarterly::quarterlyFolderMessages());
    // The messages follow the applier's own order, not the order in which the files were written.
    EXPECT_EQ(prompter.messages(),
              QStringList({"Условия контроля успешно обновлены", "Таблица граф успешно обновлена",
                           "Список ЛПУ успешно обновлён", "Таблица строк успешно обновлена",
                           "Список таблиц успешно обновлен"}));
    // After the update, kontrol_kvartal holds exactly the file's two rules.
    EXPECT_EQ(count(tr, "select count(*) from kontrol_kvartal"), 2);
    EXPECT_EQ(
        count(tr, "select count(*) from kontrol_kvartal where kod = 7002 and kvartal = 2 and znak = '<='"),
        1);
    EXPECT_EQ(count(tr, "select count(*) from grafs_kvartal"), 2);
    EXPECT_EQ(count(tr, "select count(*) from stroki_kvartal where id_tabl = 5 and height = 'F' and "
                        "str_color = '255'"),
              1);
    // Only the file's single row remains in stroki_kvartal; the two rows from the catalogue are
    // gone.
    EXPECT_EQ(count(tr, "select count(*) from stroki_kvartal"), 1);
    EXPECT_EQ(count(tr, "select count(*) from tables_kvartal where id_tabl = 5 and yeary = 2024"), 1);
    EXPECT_EQ(count(tr, "select count(*) from tables_kvartal"), 1);
    EXPECT_EQ(count(tr,
                    "select count(*) from lpu_kvartal where id_lpu = 1501 and name_lpu = 'Больница новая' "
                    "and index_punkt = 641000 and telefon_glavvr = '1-11' and form2008 = '+7,8;'"),
              1);
    // Both institutions from the file are present, including the one with mostly empty fields.
    EXPECT_EQ(count(tr, "select count(*) from lpu_kvartal"), 2);
}

TEST(QuarterlyUpdateFiles, DamagedFileChangesNothing)
{
    Fixture fx;
    testsupport::TempDir dir;
    db::Transaction tr(fx.database());
    smallCatalogue(tr);
    // An 11-byte file stands in as a stroki_kvartal.dbf that cannot be opened as a table.
    testsupport::writeFile(dir.filePath("stroki_kvartal.dbf"), QByteArray("\x03\x7e\x01\x01garbage", 11));
    ui::ScriptedPrompter prompter;
    prompter.answer(ui::Answer::Ok);
    ui::NullProgress progress;
    admin::UpdateFileApplier applier(fx.database(), tr, prompter, progress,
                                     quarterly::quarterlyUpdateKinds());
    applier.applyFolder(dir.path(), quarterly::quarterlyFolderMessages());
    EXPECT_EQ(
        prompter.messages(),
        QStringList({"Ошибка при открытии файла <IN\\STROKI_KVARTAL.dbf>. Условия контроля не обновлены."}));
    // The failed file leaves stroki_kvartal with its two rows from the catalogue.
    EXPECT_EQ(count(tr, "select count(*) from stroki_kvartal"), 2);

    // A missing folder is created and said so; an empty one has nothing to apply.
    prompter.clear();
    // The "In" folder does not exist yet: the first call creates it, and the second finds it
    // empty.
    const QString in = dir.filePath("In");
    applier.applyFolder(in, quarterly::quarterlyFolderMessages());
    applier.applyFolder(in, quarterly::quarterlyFolderMessages());
    EXPECT_EQ(
        prompter.messages(),
        QStringList({"Папка \"In\" создана в текущей директории. Поместите в неё файл для обновления. "
                     "Повторите операцию.",
                     "Не найдены файлы для обновления. Поместите файлы в папку <In> текущей директории."}));
}

} // namespace
