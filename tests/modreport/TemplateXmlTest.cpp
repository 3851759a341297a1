// The template file format and the built-in template of the monthly report.
#include "modreport/TemplateXml.h"
#include "modreport/BuiltInTemplate.h"
#include "modreport/ReportError.h"

#include <gtest/gtest.h>

using namespace modreport;

TEST(BuiltInTemplate, PageHeaderAndFifteenFramedCells)
{
    const ReportTemplate report = BuiltInTemplate::create();
    ASSERT_EQ(report.pages.size(), 1);
    const TemplatePage& page = report.pages.first();
    // This is landscape A4: 297 by 210 mm with 10 mm margins on every side.
    EXPECT_TRUE(page.landscape);
    EXPECT_DOUBLE_EQ(page.width, 297);
    EXPECT_DOUBLE_EQ(page.height, 210);
    for (double margin : {page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin})
        EXPECT_DOUBLE_EQ(margin, 10);
    // With this flag set, appending the built-in report continues on the previous page instead of
    // starting a new one.
    EXPECT_TRUE(page.printOnPreviousPage);
    EXPECT_EQ(report.scriptLanguage, QStringLiteral("PascalScript"));

    ASSERT_EQ(page.bands.size(), 2);
    const TemplateBand& header = page.bands[0];
    EXPECT_EQ(header.type, BandType::Header);
    EXPECT_DOUBLE_EQ(header.height, 5);
    ASSERT_EQ(header.memos.size(), 1);
    EXPECT_EQ(header.memos[0].text, QStringLiteral("Мероприятие 1.2 Проведение капитального ремонта"));
    // The header spans the full printable width, 297 minus two 10 mm margins.
    EXPECT_DOUBLE_EQ(header.memos[0].width, 277);
    EXPECT_EQ(header.memos[0].style.fontSizePx, 13);
    EXPECT_FALSE(header.memos[0].style.wordWrap);
    EXPECT_EQ(header.memos[0].style.frame, unsigned(FrameAll));

    const TemplateBand& master = page.bands[1];
    EXPECT_EQ(master.type, BandType::MasterData);
    EXPECT_EQ(master.dataSet, QStringLiteral("frxDBDataset1"));
    EXPECT_TRUE(master.stretch);
    EXPECT_TRUE(master.printIfDetailEmpty);
    ASSERT_EQ(master.memos.size(), 15);
    const double widths[] = {45, 17, 19, 16, 17.5, 17.1, 19, 16.5, 18, 16, 16, 15, 15, 15, 15};
    double left = 0;
    // The cells sit side by side. Each left edge is the running sum of the earlier widths; for
    // example, the third cell starts at 45 + 17 = 62.
    for (int i = 0; i < 15; ++i) {
        const TemplateMemo& memo = master.memos[i];
        EXPECT_DOUBLE_EQ(memo.left, left) << i;
        EXPECT_DOUBLE_EQ(memo.width, widths[i]) << i;
        EXPECT_EQ(memo.style.frame, unsigned(FrameAll)) << i;
        EXPECT_EQ(memo.style.fontSizePx, 11) << i;
        EXPECT_EQ(memo.style.vAlign, VAlign::Center) << i;
        EXPECT_EQ(memo.stretch, StretchMode::MaxHeight) << i;
        // Only the first column, the wrapped HTML title, is left-aligned. All numeric columns are
        // centred.
        EXPECT_EQ(memo.style.hAlign, i == 0 ? HAlign::Left : HAlign::Center) << i;
        left += widths[i];
    }
    EXPECT_EQ(master.memos[0].text, QStringLiteral("[frxDBDataset1.\"CONCATENATION\"]"));
    EXPECT_TRUE(master.memos[0].style.html);
    EXPECT_TRUE(master.memos[0].style.wordWrap);
    // Column 1 formats with "%2.1f" and an explicit ".". Columns 2 to 8 use ",", and column 9 uses
    // "%g", whose output depends on the locale.
    EXPECT_EQ(master.memos[1].format.formatString(), QStringLiteral("%2.1f"));
    EXPECT_EQ(master.memos[1].format.decimalSeparator(), QStringLiteral("."));
    EXPECT_FALSE(master.memos[1].style.wordWrap);
    for (int i = 2; i <= 8; ++i)
        EXPECT_EQ(master.memos[i].format.decimalSeparator(), QStringLiteral(",")) << i;
    EXPECT_EQ(master.memos[9].format.formatString(), QStringLiteral("%g"));
    EXPECT_EQ(master.memos[14].text, QStringLiteral("[frxDBDataset1.\"SROK4\"]"));
}

TEST(TemplateXml, WriteThenReadGivesTheSameTemplate)
{
    ReportTemplate original = BuiltInTemplate::create();
    // One cell gets a fill colour, bold text, and text with a newline, leading spaces, <, & and
    // quotes. The round trip must then preserve styles, whitespace and XML escaping.
    original.pages[0].bands[1].memos[3].style.fillColor = QColor(QStringLiteral("#ffeecc"));
    original.pages[0].bands[1].memos[3].style.bold = true;
    original.pages[0].bands[1].memos[3].text = QStringLiteral("строка 1\n  строка 2 <и> & \"кавычки\"");
    const QByteArray xml = TemplateXml::write(original);
    const ReportTemplate reread = TemplateXml::parse(xml);
    // Writing the reparsed template must give byte-identical XML. This holds only if write is
    // deterministic and parse keeps everything write emits.
    EXPECT_EQ(TemplateXml::write(reread), xml);
    EXPECT_EQ(reread.pages[0].bands[1].memos[3].text, original.pages[0].bands[1].memos[3].text);
    EXPECT_EQ(reread.pages[0].bands[1].memos[3].style, original.pages[0].bands[1].memos[3].style);
}

TEST(TemplateXml, PaperNamesAndDefaults)
{
    // Only paper, orientation, the left margin and sizes are given, so every other attribute must
    // fall back to its default.
    const ReportTemplate report = TemplateXml::parse(R"(<report>
        <page paper="A4" orientation="landscape" leftMargin="5">
          <band type="masterData" dataset="d" height="6">
            <memo width="20" height="6"><text>[d."X"]</text></memo>
          </band>
        </page></report>)");
    const TemplatePage& page = report.pages.first();
    // "A4" landscape must resolve to about 297 by 210 mm. The 0.5 mm tolerance allows for paper
    // sizes not given in whole millimetres.
    EXPECT_NEAR(page.width, 297, 0.5);
    EXPECT_NEAR(page.height, 210, 0.5);
    EXPECT_DOUBLE_EQ(page.leftMargin, 5);
    EXPECT_DOUBLE_EQ(page.topMargin, 10);
    EXPECT_FALSE(page.printOnPreviousPage);
    const TemplateMemo& memo = page.bands.first().memos.first();
    EXPECT_EQ(memo.style.frame, unsigned(FrameNone));
    EXPECT_TRUE(memo.style.wordWrap);
    EXPECT_EQ(memo.format.kind(), DisplayFormat::Kind::Text);
}

TEST(TemplateXml, MalformedFilesAreErrors)
{
    // The last entry has an unknown frame value. Every entry must raise ReportError, never a
    // partial template.
    const char* bad[] = {
        "<report><page>",                                                    // unclosed
        "<otchet/>",                                                         // wrong root
        R"(<report><page><band type="masterData"/></page></report>)",        // data band without dataset
        R"(<report><page><band type="group" dataset="d"/></page></report>)", // unknown band
        R"(<report><page width="wide"/></report>)",                          // not a number
        R"(<report><page><band type="header"><memo frame="round"/></band></page></report>)",
    };
    for (const char* xml : bad)
        EXPECT_THROW(TemplateXml::parse(xml, QStringLiteral("t.xml")), ReportError) << xml;
}

TEST(TemplateXml, ShippedMonthlyTemplateIsTheBuiltInOne)
{
    // GRANEL_SOURCE_DIR points at the source tree, so the shipped file is read from there.
    // Comparing written XML checks the shipped file and the built-in template field by field.
    const ReportTemplate shipped =
        TemplateXml::readFile(GRANEL_SOURCE_DIR "/database/demo/report/mon_1_2.xml");
    EXPECT_EQ(TemplateXml::write(shipped), TemplateXml::write(BuiltInTemplate::create()));
}
