// The control sheet's pieces that need no database: failure blocks and their wrapping, the rows a
// failing side colours, the presence check's reading of form lists, the saved file.
#include "common/TextCodec.h"
#include "control/ControlSheetFile.h"
#include "control/ControlSheetModel.h"
#include "control/CorrectionColouring.h"
#include "control/FailureBlock.h"
#include "control/KontrolTabl.h"
#include "control/KontrolUpdateLast.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace control;
using namespace std::string_literals;

namespace {

const QLocale ru(QLocale::Russian, QLocale::Russia);

// Builds a PairResult from two doubles and cell labels; the comparison comes from comparePair with
// the given sign, Equal by default.
PairResult pair(double left, double right, const QString& lr, const QString& lc, const QString& rr,
                const QString& rc, ComparisonSign sign = ComparisonSign::Equal)
{
    PairResult p;
    p.left = *FixedPoint::fromDouble(left);
    p.right = *FixedPoint::fromDouble(right);
    p.comparison = comparePair(p.left, p.right, sign);
    p.leftRow = lr;
    p.leftCol = lc;
    p.rightRow = rr;
    p.rightCol = rc;
    return p;
}

} // namespace

TEST(FailureBlockTest, ThreeRowsWithTheFoundSignAndValues)
{
    const ControlRule rule{"1030030001",
                           "30,1000,1,1",
                           ">=",
                           "30,1000,2,1+30,1000,3,1",
                           "врачей всего <> терапевтов и хирургов",
                           {}};
    const auto rows = FailureBlock::rows(
        rule, pair(24.5, 26.5, "1", "1", "3", "1", ComparisonSign::GreaterOrEqual), ControlKind::InForm, ru);
    EXPECT_EQ(rows[0].text, "ОШИБКА ПО УСЛОВИЮ: 30,1000,1,1 >= 30,1000,2,1+30,1000,3,1");
    EXPECT_EQ(rows[1].text, "врачей всего < терапевтов и хирургов");
    EXPECT_EQ(rows[2].text, "Лев. {стр.1, гр.1 = 24,5}     Прав. {стр.3, гр.1 = 26,5}  Разница {-2}");
    // Each row fits in one line, so each is 15 high.
    for (const auto& r : rows)
        EXPECT_EQ(r.height, 15);

    // The inter-year labels make the value row 93 characters, over 90, so a blank goes in before
    // the 50th character and the height doubles to 30.
    const auto interYear =
        FailureBlock::rows(rule, pair(5, 7, "1", "4", "1", "4"), ControlKind::InterYear, ru);
    // 93 characters: wrapped, a blank before the 50th.
    EXPECT_EQ(interYear[2].text.toStdString(),
              "Лев.-отчетный год {стр.1, гр.4 = 5}     Прав.-пре дыдущий год {стр.1, гр.4 = "
              "7}  Разница {-2}"s);
    EXPECT_EQ(interYear[2].height, 30);

    // For staff rules the header replaces the row part of each side with "...".
    const ControlRule staff{"203003001", "30,1100,1,1", "=", "30,2100,5,3", "штаты <> посещения", {}};
    EXPECT_EQ(FailureBlock::rows(staff, pair(1, 2, "1", "1", "5", "3"), ControlKind::StaffVisits, ru)[0].text,
              "Сравнение 30,1100,...,1 = 30,2100,...,3");
}

// From the cases: up to 90 characters stay one line, 15 high; up to 200 get a blank every 50
// characters, 30 high; longer ones a blank every 100, 60 high, e.g. 520 gets blanks at 99, 199,
// 299, 399 and 499.
TEST(FailureBlockTest, LongRowsWrap)
{
    struct Case
    {
        int length;
        int height;
        QList<int> blanksAt; // 0-based positions of the inserted blanks in the result
    };
    const QList<Case> cases = {{90, 15, {}},
                               {91, 30, {49}},
                               {200, 30, {49, 99}},
                               {201, 60, {99, 199}},
                               {520, 60, {99, 199, 299, 399, 499}}};
    for (const Case& c : cases) {
        const QString text(c.length, QLatin1Char('x'));
        const SheetRow row = FailureBlock::wrap(text, c.length);
        EXPECT_EQ(row.height, c.height) << c.length;
        // Each inserted blank lengthens the text by one.
        EXPECT_EQ(row.text.size(), c.length + c.blanksAt.size()) << c.length;
        for (int at : c.blanksAt)
            EXPECT_EQ(row.text[at], QLatin1Char(' ')) << c.length << " at " << at;
    }
    // The first row is measured without its prefix.
    const QString side(40, QLatin1Char('a'));
    const ControlRule rule{"1030030001", side, "=", side + "+" + side.left(5), "t", {}};
    const auto rows = FailureBlock::rows(rule, pair(1, 2, "1", "1", "1", "1"), ControlKind::InForm, ru);
    EXPECT_EQ(rows[0].height, 15); // 40 + 3 + 46 = 89 characters after the prefix
}

TEST(FailureBlockTest, WritesAtTheLineWithASilverFirstRow)
{
    ControlSheetModel sheet;
    const ControlRule rule{"1", "30,1000,1,1", "=", "30,1000,2,1", "a <> b", {}};
    FailureBlock::write(sheet, 5, rule, pair(1, 2, "1", "1", "2", "1"), ControlKind::InForm, ru);
    EXPECT_TRUE(sheet.text(5).isEmpty());
    EXPECT_EQ(sheet.text(6), "ОШИБКА ПО УСЛОВИЮ: 30,1000,1,1 = 30,1000,2,1");
    EXPECT_EQ(sheet.background(6), QColor(192, 192, 192));
    EXPECT_FALSE(sheet.background(7).has_value());
    EXPECT_EQ(sheet.text(7), "a <> b"); // "=" failed: what was found is "<>"
    EXPECT_TRUE(sheet.text(9).isEmpty());
}

TEST(CorrectionColouringTest, RowsOfASide)
{
    // Row numbers in display order; a range follows this order, not numeric order.
    const QList<int> table = {1, 2, 4, 3, 5, 12, 6};
    struct Case
    {
        QString label;
        QList<int> rows;
    };
    const QList<Case> cases = {
        {"1", {1}},
        {"12", {12}},             // not 1 or 2
        {"1S5", {1, 2, 4, 3, 5}}, // a range follows the table's order
        {"2S3", {2, 4, 3}},
        {"+2+3-5", {2, 3, 5}},
        {"1.12", {1, 12}},
        {"7", {}},
    };
    // A label matches whole row numbers only, and a row the table lacks gives an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(CorrectionColouring::matchingRows(c.label, table), c.rows) << c.label.toStdString();

    // The first form and table named in a side are found even inside brackets; a side holding only
    // a constant names none.
    const auto t = CorrectionColouring::firstTable("(30,1000,1,1+30,2000,1,1)");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->forma, 30);
    EXPECT_EQ(t->tabl, 1000);
    EXPECT_FALSE(CorrectionColouring::firstTable("\"5\""));
}

TEST(KontrolTablTest, FormListsAgainstTablesWithFigures)
{
    const QString name = "ЦРБ";
    struct Case
    {
        QString formText;
        int forma;
        int tabl;
        int previous;
        QString expected; // empty: no finding
    };
    // Text of a table finding for form 30; the %1 is the table number.
    const QString table = "Найдена таблица (ф.30т.%1), которая не заполняется для данного учреждения (ЦРБ)";
    // previous is the form of the last finding, -1 for none; a form already reported is not
    // reported again, while 130 in the list does not count as 30.
    const QList<Case> cases = {
        {"+30(-1000,2000)", 30, 1000, -1, table.arg(1000)},
        {"+30(-1000,2000)", 30, 3100, -1, {}},
        {"+30(+1000)", 30, 2000, -1, table.arg(2000)},
        {"+30(+1000,2000)", 30, 2000, -1, {}},
        {"+30(+1000,2000);", 30, 1000, -1, {}},
        {" +12,30; ", 30, 1000, -1, {}},
        {"+12,62;", 30, 1000, -1,
         "Найдена форма (ф.30т.1000), которая не заполняется для данного учреждения (ЦРБ)"},
        {"+12,62;", 30, 3100, 30, {}}, // one line per form
        {"+130,12;", 30, 1000, 12,
         "Найдена форма (ф.30т.1000), которая не заполняется для данного учреждения (ЦРБ)"},
    };
    for (const Case& c : cases) {
        const auto found = KontrolTabl::finding(c.formText, c.forma, c.tabl, c.previous, name);
        EXPECT_EQ(found.value_or(QString()), c.expected) << c.formText.toStdString() << " " << c.tabl;
    }
}

TEST(KontrolUpdateLastTest, DistrictIsTheLargestKeyFrom20To43)
{
    // From the cases: the largest key from 20 to 43 wins; keys outside that range, such as 47 or
    // 210, are ignored.
    EXPECT_EQ(KontrolUpdateLast::district(":5:9:24:"), 24);
    EXPECT_EQ(KontrolUpdateLast::district(":21:40:"), 40);
    EXPECT_EQ(KontrolUpdateLast::district(":4:9:47:"), std::nullopt);
    EXPECT_EQ(KontrolUpdateLast::district(":210:"), std::nullopt);
}

TEST(ControlSheetFileTest, NamesAndWindowsText)
{
    testsupport::TempDir dir;
    ControlSheetFileName n;
    n.folder = dir.path();
    n.institution = "ГБУЗ \"Каменская ЦРБ (ст.)\"";
    n.year = 2014;
    n.form = "ф.30";
    n.periodText = "I полугодие";
    n.date = QDate(2015, 3, 5);
    // The date stamp does not follow the machine's locale.
    const QLocale saved = QLocale();
    // The default locale is switched to English and restored afterwards to show the date stamp
    // does not depend on it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString annual = ControlSheetFile::annualPath(n);
    QLocale::setDefault(saved);
    // Quotes, brackets and the dot are dropped from the name, and the date is written as dd_MM_yy.
    EXPECT_TRUE(annual.endsWith("/ERROR_ф.30forma2014_ГБУЗ Каменская ЦРБ стот05_03_15.txt"))
        << annual.toStdString();
    EXPECT_TRUE(ControlSheetFile::quarterlyPath(n).endsWith(
        "/ERROR_2014квI полугодие_ГБУЗ Каменская ЦРБ ст_от05_03_15.txt"));

    ControlSheetModel sheet;
    sheet.setText(0, "ВНУТРИФОРМ.КОНТРОЛЬ");
    sheet.setText(2, "Ошибок нет");
    // Row 500 is the last one written, so row 501 must not reach the file.
    sheet.setText(500, "последняя");
    sheet.setText(501, "не пишется");
    ui::ScriptedPrompter prompter;
    const auto written = ControlSheetFile::saveAnnual(sheet, n, prompter);
    ASSERT_TRUE(written);
    EXPECT_EQ(prompter.messages(), QStringList{"Документ сохранен в файле: " + *written});
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Rows 0 to 500 make 501 lines, each ending in CRLF.
    EXPECT_EQ(bytes.count("\r\n"), 501);
    // Text is written in Windows-1251; the empty row 1 gives two CRLFs in a row.
    EXPECT_TRUE(bytes.startsWith(codec::toCp1251("ВНУТРИФОРМ.КОНТРОЛЬ") + "\r\n\r\n" +
                                 codec::toCp1251("Ошибок нет")));
    EXPECT_TRUE(bytes.endsWith(codec::toCp1251("последняя") + "\r\n"));

    ui::ScriptedPrompter failing;
    // A folder that does not exist makes both saves fail, each with its own message.
    n.folder = dir.path() + "/missing";
    EXPECT_FALSE(ControlSheetFile::saveAnnual(sheet, n, failing));
    EXPECT_EQ(failing.messages(), QStringList{"Не удалось записать данные в файл"});
    EXPECT_FALSE(ControlSheetFile::saveQuarterly(sheet, n, failing));
    EXPECT_EQ(failing.messages().last(), "Ошибка записи данных в файл. Сохраните файл самостоятельно.");
}
