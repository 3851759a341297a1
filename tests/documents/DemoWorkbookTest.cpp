// The annual workbook of form 30 built from the demo region: table 2100, whose column 8 heading ends
// in "->", is laid out as a grid in two blocks with its three heading levels (the marker is not
// printed); the saved file is read back and opened by LibreOffice; every table of the demo numbers
// its figures from 3, so none is printed as a sentence; a one-row table numbered from 1 is.
#include "documents/AnnualWorkbook.h"
#include "documents/DocumentCatalog.h"

#include "IndependentReader.h"
#include "PdfConversion.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using namespace documents;

constexpr int kLpu = 220100;

// Rows of the sheet whose first cell reads text.
QList<int> rowsReading(const sheet::Sheet& s, const QString& text)
{
    QList<int> rows;
    for (int r = 1; r <= s.lastUsedRow(); ++r)
        if (s.text(r, 1) == text)
            rows << r;
    return rows;
}

// The stored figures of one row of the institution (data_1 .. data_10).
QList<double> storedRow(db::Database& database, int year, int idTabl, int nstr)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select data_1, data_2, data_3, data_4, data_5, data_6, data_7, "
                                        "data_8, data_9, data_10 from data_obl where yeary = ? and "
                                        "id_lpu = ? and id_tabl = ? and nstr = ?"));
    st.set(0, year);
    st.set(1, kLpu);
    st.set(2, idTabl);
    st.set(3, nstr);
    st.execute();
    QList<double> values;
    if (st.next())
        for (int k = 0; k < 10; ++k)
            values << st.value(k).toDouble();
    return values;
}

// What a value cell of the grid shows for a stored figure.
QString shown(double value)
{
    return value == 0 ? QStringLiteral(" - ") : QString::number(value, 'f', 0);
}

class DemoWorkbookTest : public ::testing::Test
{
protected:
    DemoWorkbookTest() : fx(dbtest::ReportDatabaseFixture::Content::Demo) {}

    WorkbookResult build(const QString& form)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        DocumentCatalog catalog(tr);
        AnnualDocumentRequest r;
        r.formShort = form;
        r.notify = true;
        r.institution = QStringLiteral("ГБУЗ \"Березовская центральная районная больница\"");
        r.year = year;
        r.idLpu = kLpu;
        r.layoutYear = catalog.layoutYear(form, year);
        tableKey = catalog.tableIdInLayoutYear(r.layoutYear, *catalog.formaOf(form), 2100);
        AnnualWorkbook builder(fx.database(), prompter, progress, {out.path(), {}, {}});
        return builder.buildAnnualWorkbook(book, r);
    }

    dbtest::ReportDatabaseFixture fx;
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    int tableKey = 0;
    testsupport::TempDir out;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    sheet::Workbook book;
};

TEST_F(DemoWorkbookTest, Form30Table2100IsASplitGridWithThreeHeadingLevels)
{
    const WorkbookResult r = build(QStringLiteral("ф.30"));
    ASSERT_TRUE(r.built);
    ASSERT_NE(tableKey, 0);
    sheet::Workbook saved;
    saved.read(r.savedPath);
    const sheet::Sheet& s = saved.sheet(1);
    const QList<int> titles = rowsReading(s, QStringLiteral("(2100)"));
    ASSERT_EQ(titles.size(), 2) << "the table is split into two blocks";

    // Block 1: columns 3-8 under three heading levels.
    const int t = titles[0];
    EXPECT_EQ(s.text(t, 2),
              QStringLiteral("Работа врачей поликлиники (амбулатории), диспансера, консультации"));
    EXPECT_EQ(s.text(t + 1, 1), QStringLiteral("Наименование должностей"));
    EXPECT_TRUE(s.isMerged({t + 1, 1, t + 3, 1}));
    EXPECT_TRUE(s.isMerged({t + 1, 2, t + 3, 2}));
    EXPECT_EQ(s.text(t + 1, 4), QStringLiteral("Число посещений врачей, включая профилактические"));
    EXPECT_TRUE(s.isMerged({t + 1, 4, t + 1, 6}));
    EXPECT_EQ(s.text(t + 2, 4), QStringLiteral("всего"));
    EXPECT_TRUE(s.isMerged({t + 2, 4, t + 3, 4}));
    EXPECT_EQ(s.text(t + 2, 5), QStringLiteral("из них"));
    EXPECT_TRUE(s.isMerged({t + 2, 5, t + 2, 6}));
    EXPECT_EQ(s.text(t + 3, 5), QStringLiteral("сельскими жителями"));
    EXPECT_EQ(s.text(t + 3, 6), QStringLiteral("детьми 0-17 лет"));
    EXPECT_TRUE(s.isMerged({t + 1, 7, t + 1, 9}));
    EXPECT_EQ(s.text(t + 3, 9), QStringLiteral("детьми 0-17 лет")); // the split marker is no text
    EXPECT_EQ(s.format(t + 3, 9).bottom.style, sheet::BorderStyle::Thin);
    // Column numbers, then twelve rows with their names, numbers and figures (DATA_1 .. DATA_6).
    EXPECT_EQ(s.text(t + 4, 1), QStringLiteral("                  1"));
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(s.value(t + 4, 4 + j).number, 3 + j);
    EXPECT_TRUE(s.isEmpty(t + 4, 10));
    EXPECT_EQ(s.text(t + 5, 1), QStringLiteral("Врачи - всего"));
    EXPECT_EQ(s.text(t + 16, 1), QStringLiteral("врачи общей практики (семейные врачи)"));
    EXPECT_EQ(s.value(t + 16, 2).number, 12);
    for (int nstr : {1, 5, 7, 12}) {
        const QList<double> stored = storedRow(fx.database(), year, tableKey, nstr);
        ASSERT_EQ(stored.size(), 10) << nstr;
        EXPECT_EQ(s.value(t + 4 + nstr, 2).number, nstr);
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(s.text(t + 4 + nstr, 4 + j), shown(stored[j])) << "row " << nstr << " column " << 3 + j;
    }
    EXPECT_EQ(s.text(t + 11, 8), QStringLiteral(" - ")); // paediatricians see no adults

    // Block 2 below: the names again and columns 9-12 from DATA_7 on.
    const int u = titles[1];
    EXPECT_EQ(u, t + 19);
    EXPECT_EQ(s.text(u + 1, 1), QStringLiteral("Наименование должностей"));
    EXPECT_EQ(s.text(u + 1, 4), QStringLiteral("Число посещений врачами на дому"));
    EXPECT_TRUE(s.isMerged({u + 1, 4, u + 1, 7}));
    EXPECT_TRUE(s.isMerged({u + 2, 6, u + 2, 7}));
    EXPECT_EQ(s.text(u + 3, 7), QStringLiteral("по поводу заболеваний"));
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(s.value(u + 4, 4 + j).number, 9 + j);
    EXPECT_TRUE(s.isEmpty(u + 4, 8));
    for (int nstr : {1, 5, 7}) {
        const QList<double> stored = storedRow(fx.database(), year, tableKey, nstr);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(s.text(u + 4 + nstr, 4 + j), shown(stored[6 + j]))
                << "row " << nstr << " column " << 9 + j;
    }

    // The demo's other tables of the form are grids too: no table leaves rows out.
    EXPECT_TRUE(r.leftOut.isEmpty()) << r.leftOut.join(u'|').toStdString();
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Документ сохранён как: ") + r.savedPath});

    // LibreOffice opens the workbook; the PDF shows the ophthalmologists' visits (row 5).
    const testsupport::PdfConversion pdf = testsupport::convertToPdf(r.savedPath, out.path());
    if (!pdf.skipReason.isEmpty())
        GTEST_SKIP() << pdf.skipReason.toStdString();
    ASSERT_FALSE(pdf.pdf.isEmpty()) << pdf.error.toStdString();
    const std::optional<QString> text = testsupport::pdfText(pdf.pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
    const QList<double> row5 = storedRow(fx.database(), year, tableKey, 5);
    const QString line = QStringLiteral("офтальмологи");
    const qsizetype at = text->indexOf(line);
    ASSERT_GE(at, 0) << text->toStdString();
    const QString rest = text->mid(at, text->indexOf(u'\n', at) - at);
    EXPECT_TRUE(rest.contains(shown(row5[0]))) << rest.toStdString();
}

TEST_F(DemoWorkbookTest, Form12Table3000IsAGrid)
{
    const WorkbookResult r = build(QStringLiteral("ф.12"));
    ASSERT_TRUE(r.built);
    const sheet::Sheet& s = book.sheet(1);
    const QList<int> titles = rowsReading(s, QStringLiteral("(3000)"));
    ASSERT_EQ(titles.size(), 1);
    const int t = titles[0];
    EXPECT_EQ(s.text(t + 1, 4), QStringLiteral("Зарегистрировано заболеваний"));
    EXPECT_TRUE(s.isMerged({t + 1, 4, t + 1, 6}));
    EXPECT_TRUE(s.isMerged({t + 1, 7, t + 2, 7}));
    EXPECT_EQ(s.value(t + 3, 8).number, 7);
    EXPECT_EQ(s.text(t + 4, 1), QStringLiteral("Зарегистрировано заболеваний - всего"));
    EXPECT_EQ(s.value(t + 10, 2).number, 7);
    EXPECT_TRUE(s.value(t + 4, 4).isNumber());
    EXPECT_GT(s.value(t + 4, 4).number, s.value(t + 5, 4).number);
}

// Form 30's tables numbered from 1 print each figure of their first stored row in a row of its own:
// numbers that a spreadsheet sums, not texts, as an independent reader of the file finds them. The
// demo numbers its tables from 3, so the test adds such a table (1001, one row, columns 1-3).
TEST_F(DemoWorkbookTest, Form30SentenceFiguresAreNumbers)
{
    {
        db::Transaction tr(fx.database());
        DocumentCatalog catalog(tr);
        const int layoutYear = catalog.layoutYear(QStringLiteral("ф.30"), year);
        auto run = [&](const QString& sql, const QList<db::Value>& values) {
            db::Statement st(tr, sql);
            for (int i = 0; i < values.size(); ++i)
                st.set(i, values[i]);
            st.execute();
        };
        run(QStringLiteral("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (?, ?, "
                           "30, 1001, 'Сведения о штатах', 'ф.30')"),
            {209001, layoutYear});
        const QString grafs = QStringLiteral("insert into grafs (id_tabl, ncol, rang, grafa, format_col, "
                                             "format) values (209001, ?, ?, ?, null, ?)");
        run(grafs, {0, 0, QStringLiteral("Показатель"), QString()});
        run(grafs, {1, 1, QStringLiteral("Штатных должностей"), QStringLiteral("0.00")});
        run(grafs, {2, 2, QStringLiteral("Занятых должностей"), QStringLiteral("0.00")});
        run(grafs, {3, 3, QStringLiteral("Физических лиц"), QStringLiteral("0")});
        run(QStringLiteral("insert into stroki (id_tabl, nstr, rang, stroka) values (209001, 1, 1, 'Всего')"),
            {});
        run(QStringLiteral(
                "insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3) values "
                "(?, ?, 209001, 1, 412.5, 398.25, 0)"),
            {year, kLpu});
        tr.commit();
    }
    const WorkbookResult r = build(QStringLiteral("ф.30"));
    ASSERT_TRUE(r.built);
    const testsupport::IndependentRead read = testsupport::readIndependently(r.savedPath);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    int title = 0;
    for (const testsupport::ReadCell& c : read.cells)
        if (c.col == 1 && c.text == QStringLiteral("(1001)"))
            title = c.row;
    ASSERT_GT(title, 0);
    // The first stored row of table 1000, figure by figure.
    QList<double> first;
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        DocumentCatalog catalog(tr);
        const int key =
            catalog.tableIdInLayoutYear(catalog.layoutYear(QStringLiteral("ф.30"), year), 30, 1001);
        db::Statement st(tr, QStringLiteral("select min(nstr) from data_obl where yeary = ? and id_lpu = ? "
                                            "and id_tabl = ?"));
        st.set(0, year);
        st.set(1, kLpu);
        st.set(2, key);
        first = storedRow(fx.database(), year, key, st.scalar().toInt());
    }
    ASSERT_EQ(first.size(), 10);
    int numbers = 0;
    for (int i = 1; i <= 10; ++i) {
        const std::optional<testsupport::ReadCell> label = read.cell(0, title + i, 1);
        if (!label || !label->text.startsWith(QString::number(i) + QStringLiteral(". ")))
            break;
        const testsupport::ReadCell value = read.cell(0, title + i, 10).value_or(testsupport::ReadCell{});
        if (first[i - 1] == 0) {
            EXPECT_EQ(value.text, QStringLiteral(" - ")) << "figure " << i;
            continue;
        }
        EXPECT_TRUE(value.number) << "figure " << i << " is the text " << value.text.toStdString();
        EXPECT_EQ(value.value(), first[i - 1]) << "figure " << i;
        ++numbers;
    }
    EXPECT_GT(numbers, 0);
}

} // namespace
