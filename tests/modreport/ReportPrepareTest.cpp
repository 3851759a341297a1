// Laying templates out on pages: bands, stretching, page breaks, clearing and appending pages,
// loading a missing template, field expressions.
#include "EngineFixtures.h"

#include "modreport/BuiltInTemplate.h"
#include "modreport/Report.h"
#include "modreport/ReportError.h"
#include "modreport/TemplateXml.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace modreport;
using modreport::test::monthlyRows;
using modreport::test::simpleTemplate;

namespace {

// names builds a dataset with the single field "NAME", one row per value, in the given order.
DataSet names(const QStringList& values)
{
    DataSet data({QStringLiteral("NAME")});
    for (const QString& value : values)
        data.appendRow({value});
    return data;
}

// texts flattens a page's memo texts in layout order. The tests below address cells by their
// position in this list.
QStringList texts(const PreparedPage& page)
{
    QStringList out;
    for (const PreparedMemo& memo : page.memos)
        out << memo.text;
    return out;
}

} // namespace

TEST(ReportPrepare, BuiltInTemplateFillsOneRowPerRecord)
{
    // The Russian locale is the default only while preparing, because locale-driven formats such
    // as %g give "," there. It is reset to C so that later tests see the usual separator.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Report report;
    report.setTemplate(BuiltInTemplate::create());
    report.setDataSet(QStringLiteral("frxDBDataset1"), monthlyRows(2));
    report.prepare(PrepareMode::Clear);
    QLocale::setDefault(QLocale::c());

    ASSERT_EQ(report.prepared().pageCount(), 1);
    const PreparedPage& page = report.prepared().pages().first();
    EXPECT_TRUE(page.landscape);
    // One header memo plus 15 cells for each of the 2 records gives 31 memos.
    ASSERT_EQ(page.memos.size(), 1 + 2 * 15);
    EXPECT_EQ(page.memos[0].text, QStringLiteral("Мероприятие 1.2 Проведение капитального ремонта"));
    // The header sits at the 10 mm margins. Its width of 277 equals 297 minus two 10 mm margins,
    // and it is 5 mm high.
    EXPECT_EQ(page.memos[0].rect, QRectF(10, 10, 277, 5));
    // Index 0 is the header, indices 1 to 15 are the first record, and the second record starts at
    // 16 = 1 + 15.
    const QStringList row = texts(page).mid(1, 15);
    EXPECT_EQ(row[0], QStringLiteral("Учреждение 1"));
    EXPECT_EQ(row[1], QStringLiteral("4.0"));                // %2.1f with "."
    EXPECT_EQ(row[2], QStringLiteral("5"));                  // plain number
    EXPECT_EQ(texts(page)[16 + 2], QStringLiteral("5,25"));  // second row: "," separator
    EXPECT_EQ(texts(page)[16 + 9], QStringLiteral("12,25")); // %g in the Russian locale
    EXPECT_EQ(row[11], QStringLiteral("01.2012"));
    // The second row starts below the first.
    EXPECT_DOUBLE_EQ(page.memos[1].rect.top(), 15);
    EXPECT_DOUBLE_EQ(page.memos[16].rect.top(), 20);
}

TEST(ReportPrepare, TallCellStretchesTheWholeRow)
{
    // Thirty copies of "слово " give 180 characters. That cannot fit on one line of the 45 mm
    // first cell, so the cell must wrap.
    QString longTitle;
    for (int i = 0; i < 30; ++i)
        longTitle += QStringLiteral("слово ");
    Report report;
    report.setTemplate(BuiltInTemplate::create());
    report.setDataSet(QStringLiteral("frxDBDataset1"), monthlyRows(2, longTitle));
    report.prepare(PrepareMode::Clear);
    const PreparedPage& page = report.prepared().pages().first();
    const double height = page.memos[1].rect.height();
    EXPECT_GT(height, 10); // several lines of 11-pixel text in a 45 mm cell
    // Every cell of the row takes the tallest cell's height, so the framed row stays even. The
    // next row starts exactly at top + height.
    for (int i = 1; i <= 15; ++i)
        EXPECT_DOUBLE_EQ(page.memos[i].rect.height(), height) << i;
    EXPECT_DOUBLE_EQ(page.memos[16].rect.top(), page.memos[1].rect.top() + height);
}

TEST(ReportPrepare, HtmlTagsAreRenderedNotPrinted)
{
    Report report;
    report.setTemplate(BuiltInTemplate::create());
    DataSet data = monthlyRows(1);
    DataSet withTitle(data.fields());
    QList<QVariant> row = data.row(0);
    // The title cell of the built-in template is marked as HTML. The tags must be interpreted, and
    // pageText must give only the inner text.
    row[0] = QStringLiteral(" <b> Итого по мероприятию 1.2 </b>");
    withTitle.appendRow(row);
    report.setDataSet(QStringLiteral("frxDBDataset1"), withTitle);
    report.prepare(PrepareMode::Clear);
    const QString text = report.prepared().pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Итого по мероприятию 1.2")));
    EXPECT_FALSE(text.contains(QStringLiteral("<b>")));
}

// No records still yield one page, but with no memos at all: not even the header band is printed.
TEST(ReportPrepare, EmptyDatasetGivesAnEmptyPageAndNoHeader)
{
    Report report;
    report.setTemplate(BuiltInTemplate::create());
    report.setDataSet(QStringLiteral("frxDBDataset1"), monthlyRows(0));
    report.prepare(PrepareMode::Clear);
    ASSERT_EQ(report.prepared().pageCount(), 1);
    EXPECT_TRUE(report.prepared().pages().first().memos.isEmpty());
}

TEST(ReportPrepare, RowsFlowOntoNewPagesWithPageHeaders)
{
    ReportTemplate t = simpleTemplate(QStringLiteral("d"));
    TemplateBand pageHeader;
    pageHeader.type = BandType::PageHeader;
    pageHeader.height = 7;
    TemplateMemo number;
    number.width = 50;
    number.height = 7;
    number.text = QStringLiteral("Страница [Page#]");
    pageHeader.memos << number;
    // The page header is prepended, so it becomes bands[0]. That shifts the data header to
    // bands[1], whose reprint flag repeats it on every new page.
    t.pages[0].bands.prepend(pageHeader);
    t.pages[0].bands[1].reprintOnNewPage = true; // the data header
    QStringList values;
    for (int i = 0; i < 40; ++i)
        values << QString::number(i);
    Report report;
    report.setTemplate(t);
    report.setDataSet(QStringLiteral("d"), names(values));
    report.prepare(PrepareMode::Clear);
    // 277 mm of printable height: 7 + 10 header + 26 rows on the first page.
    ASSERT_EQ(report.prepared().pageCount(), 2);
    // 40 rows split 26 and 14. The second page therefore opens with the page header, where [Page#]
    // becomes 2, then the reprinted header, then row "26", and ends with "39".
    const QStringList second = texts(report.prepared().pages()[1]);
    EXPECT_EQ(second.mid(0, 3),
              (QStringList{QStringLiteral("Страница 2"), QStringLiteral("Заголовок"), QStringLiteral("26")}));
    EXPECT_EQ(second.last(), QStringLiteral("39"));
    // No memo may cross into the bottom margin on any page. The 1e-9 tolerance absorbs rounding in
    // the summed band heights.
    for (const PreparedPage& page : report.prepared().pages())
        for (const PreparedMemo& memo : page.memos)
            EXPECT_LE(memo.rect.bottom(), page.height - page.bottomMargin + 1e-9);
}

TEST(ReportPrepare, AppendStartsANewPageOrContinuesOnThePreviousOne)
{
    Report report;
    report.setTemplate(simpleTemplate(QStringLiteral("d")));
    report.setDataSet(QStringLiteral("d"), names({QStringLiteral("a"), QStringLiteral("b")}));
    report.prepare(PrepareMode::Clear);
    ASSERT_EQ(report.prepared().pageCount(), 1);

    // Without "print on previous page" the appended report starts its own page.
    report.setTemplate(simpleTemplate(QStringLiteral("d"), false, QStringLiteral("Второй")));
    report.prepare(PrepareMode::Append);
    ASSERT_EQ(report.prepared().pageCount(), 2);
    EXPECT_EQ(texts(report.prepared().pages()[1]).first(), QStringLiteral("Второй"));

    // With it, the next one continues below the last band of the last page.
    report.setTemplate(simpleTemplate(QStringLiteral("d"), true, QStringLiteral("Третий")));
    report.prepare(PrepareMode::Append);
    ASSERT_EQ(report.prepared().pageCount(), 2);
    const PreparedPage& last = report.prepared().pages()[1];
    // The third part continues on page 2 right after the second part's last row "b". Its title is
    // followed by both data rows again.
    EXPECT_EQ(texts(last), (QStringList{QStringLiteral("Второй"), QStringLiteral("a"), QStringLiteral("b"),
                                        QStringLiteral("Третий"), QStringLiteral("a"), QStringLiteral("b")}));
    // The continued title starts exactly at the bottom of the last printed memo, with no gap.
    EXPECT_DOUBLE_EQ(last.memos[3].rect.top(), last.memos[2].rect.bottom());

    // Clearing drops everything prepared so far.
    report.setTemplate(simpleTemplate(QStringLiteral("d"), true, QStringLiteral("Снова")));
    report.prepare(PrepareMode::Clear);
    ASSERT_EQ(report.prepared().pageCount(), 1);
    EXPECT_EQ(texts(report.prepared().pages()[0]).first(), QStringLiteral("Снова"));
    // After Clear, the first memo is back at the 10 mm top margin, so no offset from earlier
    // appends survives.
    EXPECT_DOUBLE_EQ(report.prepared().pages()[0].memos[0].rect.top(), 10);
}

TEST(ReportPrepare, MissingTemplateFileEmptiesTheTemplateAndAddsNoPages)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("step.xml"));
    TemplateXml::writeFile(simpleTemplate(QStringLiteral("d")), path);
    Report report;
    report.setDataSet(QStringLiteral("d"), names({QStringLiteral("a")}));
    EXPECT_TRUE(report.loadFromFile(path));
    report.prepare(PrepareMode::Clear);
    ASSERT_EQ(report.prepared().pageCount(), 1);

    // A missing file returns false instead of throwing, and it also clears the template that was
    // loaded before.
    EXPECT_FALSE(report.loadFromFile(dir.filePath(QStringLiteral("нет.xml"))));
    EXPECT_TRUE(report.reportTemplate().isEmpty());
    // With an empty template, Append adds nothing and keeps the old page. Clear leaves the report
    // with zero pages rather than one blank page.
    report.prepare(PrepareMode::Append);
    EXPECT_EQ(report.prepared().pageCount(), 1);
    report.prepare(PrepareMode::Clear);
    EXPECT_EQ(report.prepared().pageCount(), 0);
}

// The detail band prints the rows of "d" whose OWNER equals the current master NAME. For "a" that
// is two rows; "b" has none.
TEST(ReportPrepare, DetailBandAndPrintIfDetailEmpty)
{
    ReportTemplate t = simpleTemplate(QStringLiteral("m"));
    TemplateBand detail;
    detail.type = BandType::DetailData;
    detail.dataSet = QStringLiteral("d");
    detail.masterField = QStringLiteral("NAME");
    detail.detailField = QStringLiteral("OWNER");
    detail.height = 5;
    TemplateMemo cell;
    cell.width = 50;
    cell.height = 5;
    // The cell text mixes a literal "- " with a field reference, and both parts must appear in the
    // output.
    cell.text = QStringLiteral("- [d.\"ITEM\"]");
    detail.memos << cell;
    t.pages[0].bands << detail;
    DataSet items({QStringLiteral("OWNER"), QStringLiteral("ITEM")});
    items.appendRow({QStringLiteral("a"), QStringLiteral("a1")});
    items.appendRow({QStringLiteral("a"), QStringLiteral("a2")});

    Report report;
    report.setDataSet(QStringLiteral("m"), names({QStringLiteral("a"), QStringLiteral("b")}));
    report.setDataSet(QStringLiteral("d"), items);
    report.setTemplate(t);
    report.prepare(PrepareMode::Clear);
    EXPECT_EQ(texts(report.prepared().pages()[0]),
              (QStringList{QStringLiteral("Заголовок"), QStringLiteral("a"), QStringLiteral("- a1"),
                           QStringLiteral("- a2")}));

    // bands[1] is the master band of simpleTemplate. With printIfDetailEmpty set, master "b" is
    // printed even though it has no detail rows.
    t.pages[0].bands[1].printIfDetailEmpty = true;
    report.setTemplate(t);
    report.prepare(PrepareMode::Clear);
    EXPECT_EQ(texts(report.prepared().pages()[0]).last(), QStringLiteral("b"));
}

TEST(ReportPrepare, UnknownDatasetsFieldsAndExpressionsAreErrors)
{
    Report report;
    report.setDataSet(QStringLiteral("d"), names({QStringLiteral("a")}));
    ReportTemplate t = simpleTemplate(QStringLiteral("d"));
    // The three texts are an unknown field of a known dataset, a dataset that was never set, and
    // an expression that is not a field reference. Each must make prepare throw ReportError.
    for (const QString& text :
         {QStringLiteral("[d.\"NOPE\"]"), QStringLiteral("[other.\"NAME\"]"), QStringLiteral("[1+2]")}) {
        t.pages[0].bands[1].memos[0].text = text;
        report.setTemplate(t);
        EXPECT_THROW(report.prepare(PrepareMode::Clear), ReportError) << text.toStdString();
    }
}

TEST(ReportPrepare, DatasetLoaderRunsOnlyWhenATemplateUsesIt)
{
    int loads = 0;
    Report report;
    // The loader runs only when a template names "lazy". Preparing a template that uses "d" must
    // not trigger it, and the counter shows it ran exactly once.
    report.setDataSetLoader(QStringLiteral("lazy"), [&] {
        ++loads;
        return names({QStringLiteral("x")});
    });
    report.setDataSet(QStringLiteral("d"), names({QStringLiteral("a")}));
    report.setTemplate(simpleTemplate(QStringLiteral("d")));
    report.prepare(PrepareMode::Clear);
    EXPECT_EQ(loads, 0);
    report.setTemplate(simpleTemplate(QStringLiteral("lazy")));
    report.prepare(PrepareMode::Clear);
    EXPECT_EQ(loads, 1);
}

TEST(PreparedReport, SaveAndLoadKeepPagesAndCells)
{
    Report report;
    report.setTemplate(BuiltInTemplate::create());
    report.setDataSet(QStringLiteral("frxDBDataset1"), monthlyRows(3));
    report.prepare(PrepareMode::Clear);
    testsupport::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("r.grr"));
    report.prepared().saveToFile(path);
    PreparedReport loaded;
    loaded.loadFromFile(path);
    // Comparing the XML of both reports checks that every page and cell survives the save and
    // load.
    EXPECT_EQ(loaded.toXml(), report.prepared().toXml());
    // find ignores case and returns the zero-based index of the first page that matches, or -1
    // when nothing matches.
    EXPECT_EQ(loaded.find(QStringLiteral("учреждение 3")), 0);
    EXPECT_EQ(loaded.find(QStringLiteral("нет такого")), -1);
    // Unlike Report::loadFromFile, which returns false, PreparedReport::loadFromFile throws on a
    // missing file.
    EXPECT_THROW(loaded.loadFromFile(dir.filePath(QStringLiteral("none.grr"))), ReportError);
}
