// Formation of form 47 from a conditions workbook built in the test: both layouts, categories,
// counts, constants, own lists, x replaced by the column's text, zero rows and calculated rows,
// checked against sums read with plain statements and against what was stored.
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "form47/WorkbookFormation.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using form47::WorkbookFormation;

// Checks calculatedRow on its own, with row values 1→10, 2→20, 3→5, 5→1 and no row 4; a range a:b
// sums the codes that lie from a to b in the order list, so 1:5 takes 1, 2, 3 and 5 and gives 36.
TEST(CalculatedRowTest, RangesBracketsAndErrors)
{
    const QMap<int, double> rows = {{1, 10}, {2, 20}, {3, 5}, {5, 1}};
    const QList<int> order = {1, 2, 3, 5};
    // Gives the value of a row code, or nullopt for a code with no row; calculatedRow reports such
    // a code as a FormulaError.
    const std::function<std::optional<FixedPoint>(int)> value = [&](int code) -> std::optional<FixedPoint> {
        if (!rows.contains(code))
            return std::nullopt;
        return FixedPoint::fromDouble(rows[code]);
    };
    // Returns the codes of the order list from a through b, both included, which is what a range
    // in a formula sums.
    const std::function<QList<int>(int, int)> between = [&](int a, int b) {
        return order.mid(order.indexOf(a), order.indexOf(b) - order.indexOf(a) + 1);
    };
    auto calc = [&](const char* f) {
        return WorkbookFormation::calculatedRow(QString::fromUtf8(f), value, between).toDouble();
    };
    EXPECT_EQ(calc("=1"), 10);
    EXPECT_EQ(calc("=1:3"), 35);
    // 1:5 is 36 and the bracket 2-3 is 20 - 5 = 15, so the result is 21.
    EXPECT_EQ(calc("=1:5-(2-3)"), 36 - 15);
    // Spaces are allowed and subtraction runs left to right: 20 - 10 - 5 = 5.
    EXPECT_EQ(calc("= 2 - 1 - 3"), 5);
    // The inner bracket gives 20 - 1 = 19, so 10 + 19 = 29, then 29 - 5 = 24.
    EXPECT_EQ(calc("=(1+(2-5))-3"), 24);
    try {
        // Row 4 has no value, so the whole formula is refused and the error names '4'.
        calc("=1+4");
        FAIL();
    } catch (const form47::FormulaError& e) {
        EXPECT_EQ(e.why(), QStringLiteral("Недопустимая строка - '4'"));
    }
    try {
        // Only + and - are accepted; '*' is refused and named in the error.
        calc("=1*2");
        FAIL();
    } catch (const form47::FormulaError& e) {
        EXPECT_EQ(e.why(), QStringLiteral("Неопознанный оператор - '*'"));
    }
}

namespace {

// Each test gets a fresh demo database; the year formed is the one before the demo's current year.
struct Formation : ::testing::Test
{
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;

    // Sums data_<col> of row nstr over the institutions in keys, in the newest table 3100 of form
    // 30 not dated after the year; coalesce turns "no rows" into 0. col and keys are spliced into
    // the statement text, so keys must be a comma-separated list of numbers.
    double beds(int col, const QString& keys, int nstr = 1)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(
            tr, QStringLiteral("select coalesce(sum(d.data_%1), 0) from data_obl d where d.yeary = :y "
                               "and d.nstr = :n and d.id_lpu in (%2) and d.id_tabl = (select max(id_tabl) "
                               "from tables where yeary <= :y and forma = 30 and tabl = 3100)")
                    .arg(col)
                    .arg(keys));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("n"), nstr);
        return st.scalar().toDouble();
    }
    // Reads what formation stored for institution 48, form 47, table tabl, row nstr, column k;
    // nullopt when nothing is stored there.
    std::optional<double> stored(int tabl, int nstr, int k)
    {
        return dbtest::storedFigure(fx.database(), year, 48, 47, tabl, nstr, k);
    }
};

// Sheet "1" by rows, sheet "2" by columns, and the categories.
void buildWorkbook(sheet::Workbook& book)
{
    book.reset();
    book.insertSheets(1, 2);
    book.setSheetName(1, QStringLiteral("1"));
    book.setSheetName(2, QStringLiteral("2"));
    book.setSheetName(3, QStringLiteral("Категории"));
    // Sheet 1 is laid out by rows: column 1 holds the institutions, column 3 the row code, and
    // columns 4 and 5 what each cell holds. A cell left empty takes the text of row 2 in its
    // column, as row 3 does.
    sheet::Sheet& a = book.sheet(1);
    a.setText(2, 1, QStringLiteral("Условия"));
    a.setText(2, 4, QStringLiteral("кол-во"));
    a.setText(2, 5, QStringLiteral("30,3100,1,6"));
    a.setText(3, 1, QStringLiteral("150100+210100"));
    a.setText(3, 3, QStringLiteral("1"));
    a.setText(4, 1, QStringLiteral("150100 + 210100 + 220100"));
    // A row code may be text, even with a trailing dot: "2." is row code 2.
    a.setText(4, 3, QStringLiteral("2."));
    // Counts only those institutions of row 4 that the category "субъект" lists, 150100 and
    // 220100, so 2.
    a.setText(4, 4, QStringLiteral("кол-во(суб)"));
    // The quoted constant is subtracted from the sum: the test expects the beds of the three
    // institutions less 100.
    a.setText(4, 5, QStringLiteral("30,3100,1,6-\"100\""));
    // A leading backslash makes row code 3 a zero row, so its figures are stored as 0.
    a.setText(5, 1, QStringLiteral("\\150300"));
    a.setNumber(5, 3, 3);
    // Row code 4 is calculated from codes 1 and 2 less code 3, and its column 5 keeps the text
    // "X".
    a.setText(6, 1, QStringLiteral("=(1:2)-3"));
    a.setNumber(6, 3, 4);
    a.setText(6, 5, QStringLiteral("X"));

    // Sheet 2 is laid out by columns: row 2 gives each column's institutions, row 3 the text that
    // replaces x in that column, and column 1 of the rows below a condition shared by the row's
    // cells.
    sheet::Sheet& b = book.sheet(2);
    b.setText(2, 1, QStringLiteral("Учреждения"));
    b.setText(2, 4, QStringLiteral("150100+210100"));
    b.setText(2, 5, QStringLiteral("220100"));
    b.setText(3, 1, QStringLiteral("Графы"));
    b.setText(3, 4, QStringLiteral("3"));
    b.setText(3, 5, QStringLiteral("7"));
    b.setText(4, 1, QStringLiteral("30,3100,1,x"));
    b.setNumber(4, 3, 1);
    b.setText(5, 1, QStringLiteral("30,3100,1,x"));
    // The test checks nothing of what row code 2 stores in this column.
    b.setText(5, 4, QStringLiteral("Х"));
    // The list between the dollar signs replaces the column's institutions for this cell, and
    // (суб) keeps only those of category "субъект"; 150300 is one, so its beds alone are expected.
    b.setText(5, 5, QStringLiteral("$150300$30,3100,1,x(суб)"));
    b.setNumber(5, 3, 2);
    // Sheet 2 has no row 9, so this row is reported as "Недопустимая строка - '9' (2,3)", with the
    // sheet and row code in brackets, while the rest of the sheet is still formed.
    b.setText(6, 1, QStringLiteral("=1+9"));
    b.setNumber(6, 3, 3);

    sheet::Sheet& c = book.sheet(3);
    // Each category has its name in row 1 and its institution codes from row 3 down in the next
    // column: "субъект" lists 150100, 220100 and 150300, and "сельские" lists 220100.
    c.setText(1, 1, QStringLiteral("субъект"));
    c.setNumber(3, 2, 150100);
    c.setNumber(4, 2, 220100);
    c.setNumber(5, 2, 150300);
    c.setText(1, 4, QStringLiteral("сельские"));
    c.setNumber(3, 5, 220100);
}

} // namespace

TEST_F(Formation, BothLayoutsAgainstHandComputedValues)
{
    sheet::Workbook book;
    buildWorkbook(book);
    WorkbookFormation formation(fx.database(), prompter, progress);
    // Sheet 9 is asked for but is not in the workbook, so it lands in notFound; sheets 1 and 2 are
    // formed even though sheet 2 has an error.
    const form47::FormationResult r = formation.form(book, year, 48, {1, 2, 9});
    EXPECT_EQ(r.notFound, QStringList{QStringLiteral("9")});
    EXPECT_EQ(r.formed, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("Недопустимая строка - '9' (2,3); ")});
    // The label joins notFound, formed and errors, with CRLF line ends.
    EXPECT_TRUE(r.label.startsWith(
        QStringLiteral("Результат:\r\n - Не найдены в файле условий: 9\r\n - Успешно "
                       "сформированы: 1, 2\r\n - Ошибки: Недопустимая строка - '9' (2,3)")));

    // The sum that both the stored figure of row 1 and the workbook cell of row 3 must equal.
    const double bedsAB = beds(4, QStringLiteral("150100,210100"));
    // Layout by rows.
    EXPECT_EQ(stored(1, 1, 1), 2.0);
    EXPECT_EQ(stored(1, 1, 2), bedsAB);
    EXPECT_EQ(stored(1, 2, 1), 2.0); // 150100 and 220100 are "субъект"
    // The three institutions' beds less the constant 100 of row 4's column 5.
    EXPECT_EQ(stored(1, 2, 2), beds(4, QStringLiteral("150100,210100,220100")) - 100);
    EXPECT_EQ(stored(1, 3, 1), 0.0); // zero row
    // (1:2)-3 is computed before row 3 is set to zero: 2 + 2 - 1.
    EXPECT_EQ(stored(1, 4, 1), 3.0);
    // Formation also writes computed values back into the workbook: cell (6,4) holds the 3 of the
    // calculated row, and the "X" in (6,5) is left as it was.
    EXPECT_EQ(book.sheet(1).value(3, 5).number, bedsAB);
    EXPECT_EQ(book.sheet(1).value(6, 4).number, 3);
    EXPECT_EQ(book.sheet(1).text(6, 5), QStringLiteral("X"));
    // Layout by columns: x is the column's text of the "Графы" row.
    EXPECT_EQ(stored(2, 1, 1), beds(1, QStringLiteral("150100,210100")));
    EXPECT_EQ(stored(2, 1, 2), beds(5, QStringLiteral("220100")));
    EXPECT_EQ(stored(2, 2, 2), beds(5, QStringLiteral("150300"))); // its own list, a "субъект"
    // Guards against both sides being zero, which would make the equality above prove nothing.
    EXPECT_GT(*stored(2, 1, 2), 0);
}

// Row codes that are too large, negative or far beyond any integer are each reported with the
// sheet and the sheet row, and the sheet's good rows are still stored.
TEST_F(Formation, RowCodesThatNameNoRowAreReportedNotDropped)
{
    sheet::Workbook book;
    buildWorkbook(book);
    sheet::Sheet& a = book.sheet(1);
    const double codes[] = {99999999999.0, -1, 1e20};
    for (int i = 0; i < 3; ++i) {
        a.setText(7 + i, 1, QStringLiteral("150100"));
        a.setNumber(7 + i, 3, codes[i]);
    }
    WorkbookFormation formation(fx.database(), prompter, progress);
    const form47::FormationResult r = formation.form(book, year, 48, {1});
    EXPECT_EQ(
        r.errors,
        (QStringList{QStringLiteral("Код строки '99999999999' вне допустимых пределов (1,строка листа 7); "),
                     QStringLiteral("Код строки '-1' вне допустимых пределов (1,строка листа 8); "),
                     QStringLiteral("Код строки '1e+20' вне допустимых пределов (1,строка листа 9); ")}));
    EXPECT_TRUE(r.label.contains(QStringLiteral("Ошибки: Код строки '99999999999'")))
        << r.label.toStdString();
    EXPECT_EQ(stored(1, 1, 1), 2.0); // the good rows are still formed
}

// After formation the workbook, with its computed values, is saved as xlsx and converted to PDF by
// LibreOffice without a display; the PDF appearing shows that LibreOffice could read the file.
TEST_F(Formation, TheWorkbookWithComputedValuesOpensInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed: the conversion check needs LibreOffice";
    sheet::Workbook book;
    buildWorkbook(book);
    WorkbookFormation formation(fx.database(), prompter, progress);
    // Formed with 47 where the other tests give 48; only the saved workbook is checked here.
    formation.form(book, year, 47, {1});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("47 условия.xlsx"));
    book.write(path);
    QProcess p;
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), dir.path(), path});
    // The conversion has up to two minutes before the test fails.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("47 условия.pdf"))));
}

// A conditions workbook is outside input: one far cell must not make the formation slow, and a
// formula nested too deeply is reported with its sheet and cell instead of crashing the reader.
TEST_F(Formation, AFarCellAndADeepFormulaAreNeitherSlowNorFatal)
{
    sheet::Workbook book;
    buildWorkbook(book);
    sheet::Sheet& a = book.sheet(1);
    // Row 1048576 and column 16384 are the last cell an xlsx sheet can have, so the sheet's used
    // range reaches both limits.
    a.setText(1048576, 16384, QStringLiteral("x"));
    // Puts 20000 nested brackets around 1 in cell B7 (row 7, column 2).
    a.setFormula(7, 2, QString(20000, u'(') + QStringLiteral("1") + QString(20000, u')'));
    WorkbookFormation formation(fx.database(), prompter, progress);
    QElapsedTimer timer;
    timer.start();
    const form47::FormationResult r = formation.form(book, year, 48, {1});
    // The whole formation, with both cells present, must finish within a second.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(r.formed, QStringList{QStringLiteral("1")});
    ASSERT_FALSE(r.errors.isEmpty());
    // The error names the sheet by its name and the cell in A1 form.
    EXPECT_TRUE(r.errors[0].startsWith(QStringLiteral("Лист «1», ячейка B7: формула вложена глубже")))
        << r.errors[0].toStdString();
    EXPECT_EQ(stored(1, 1, 1), 2.0);
}
