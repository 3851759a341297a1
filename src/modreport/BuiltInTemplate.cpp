// The monthly report's own template.
#include "modreport/BuiltInTemplate.h"

namespace modreport {

namespace {

// One data column of the master band: width, dataset field shown, alignment, wrapping, HTML flag
// and display format.
struct Column
{
    double width;
    const char* field;
    HAlign align;
    bool wordWrap;
    bool html;
    DisplayFormat format;
};

} // namespace

// Builds a single page with a header band holding the title memo and a master data band holding
// one memo per column.
ReportTemplate BuiltInTemplate::create()
{
    ReportTemplate report;
    report.scriptLanguage = QStringLiteral("PascalScript");
    report.script = QStringLiteral("begin\n\nend.");

    TemplatePage page;
    page.name = QStringLiteral("Page1");
    page.width = 297;
    page.height = 210;
    page.landscape = true;
    // 297 wide in landscape with 10 on each side leaves 277, the title memo's width.
    page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = 10;
    page.printOnPreviousPage = true;

    TemplateBand header;
    header.type = BandType::Header;
    header.name = QStringLiteral("Header1");
    header.height = 5;
    TemplateMemo title;
    title.name = QStringLiteral("Memo1");
    title.width = 277;
    title.height = 5;
    title.text = QStringLiteral("Мероприятие 1.2 Проведение капитального ремонта");
    title.style.fontName = QStringLiteral("Arial");
    title.style.fontSizePx = 13;
    title.style.frame = FrameAll;
    title.style.wordWrap = false;
    header.memos.append(title);
    page.bands.append(header);

    TemplateBand master;
    master.type = BandType::MasterData;
    master.name = QStringLiteral("MasterData1");
    // Every column memo names this dataset in its text, so the two names must agree.
    master.dataSet = QStringLiteral("frxDBDataset1");
    master.height = 5;
    master.stretch = true;
    master.printIfDetailEmpty = true;

    // One text format shared by the DATA_5 to DATA_11 columns.
    const DisplayFormat comma = DisplayFormat::text(QStringLiteral(","));
    // Only the CONCATENATION column is left-aligned and HTML; the other fourteen are centred plain
    // text.
    const Column columns[] = {
        {45, "CONCATENATION", HAlign::Left, true, true, DisplayFormat()},
        {17, "DATA_4", HAlign::Center, false, false,
         DisplayFormat::numeric(QStringLiteral("%2.1f"), QStringLiteral("."))},
        {19, "DATA_5", HAlign::Center, false, false, comma},
        {16, "DATA_6", HAlign::Center, false, false, comma},
        {17.5, "DATA_7", HAlign::Center, false, false, comma},
        {17.1, "DATA_8", HAlign::Center, false, false, comma},
        {19, "DATA_9", HAlign::Center, false, false, comma},
        {16.5, "DATA_10", HAlign::Center, false, false, comma},
        {18, "DATA_11", HAlign::Center, false, false, comma},
        {16, "DATA_12", HAlign::Center, true, false, DisplayFormat::numeric(QStringLiteral("%g"))},
        {16, "DATA_13", HAlign::Center, true, false, DisplayFormat::numeric(QStringLiteral("%g"))},
        {15, "SROK1", HAlign::Center, true, false, DisplayFormat()},
        {15, "SROK2", HAlign::Center, true, false, DisplayFormat()},
        {15, "SROK3", HAlign::Center, true, false, DisplayFormat()},
        {15, "SROK4", HAlign::Center, true, false, DisplayFormat()},
    };
    // left accumulates the widths so that each memo starts where the previous one ends: DATA_4 at
    // 45, DATA_5 at 62.
    double left = 0;
    // Starts at 2 because the title is Memo1; the fifteen columns become Memo2 to Memo16.
    int number = 2;
    for (const Column& column : columns) {
        TemplateMemo memo;
        memo.name = QStringLiteral("Memo%1").arg(number++);
        memo.left = left;
        memo.width = column.width;
        memo.height = 5;
        // For example, [frxDBDataset1."DATA_4"].
        memo.text = QStringLiteral("[frxDBDataset1.\"%1\"]").arg(QLatin1String(column.field));
        memo.style.fontName = QStringLiteral("Arial");
        memo.style.fontSizePx = 11;
        memo.style.frame = FrameAll;
        memo.style.hAlign = column.align;
        memo.style.vAlign = VAlign::Center;
        memo.style.wordWrap = column.wordWrap;
        memo.style.html = column.html;
        memo.format = column.format;
        memo.stretch = StretchMode::MaxHeight;
        master.memos.append(memo);
        left += column.width;
    }
    page.bands.append(master);
    report.pages.append(page);
    return report;
}

} // namespace modreport
