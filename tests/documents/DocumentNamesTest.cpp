// File names of report documents and the parts every sheet document shares.
#include "documents/DocumentNames.h"
#include "documents/DocumentParts.h"

#include "sheet/Workbook.h"

#include <gtest/gtest.h>

namespace {

using namespace documents;

// annualFileName is expected to trim the name, drop parentheses, quotes and full stops, and write
// the date without leading zeros: forma 12, year 2015 and 5 March 2016 give "12f2015_ЦРБ
// №2_от5_3_2016".
TEST(DocumentNames, NameFileStripsQuotesParenthesesAndStops)
{
    const QString path =
        annualFileName(QStringLiteral("/out"), QStringLiteral("  ЦРБ (№2) "), 12, 2015, QDate(2016, 3, 5));
    EXPECT_EQ(path, QStringLiteral("/out/12f2015_ЦРБ №2_от5_3_2016"));
    // A backslash folder that ends in a separator comes out with forward slashes and one slash
    // before the name, and "\"Б.Р.\" больница" loses both quotes and both stops.
    EXPECT_EQ(annualFileName(QStringLiteral("C:\\forms\\"), QStringLiteral("\"Б.Р.\" больница"), 30, 2024,
                             QDate(2025, 11, 12)),
              QStringLiteral("C:/forms/30f2024_БР больница_от12_11_2025"));
}

TEST(DocumentNames, CharactersAFileSystemRefusesBecomeUnderscores)
{
    // Each of / : * ? < > | becomes one underscore, so the five characters at the end give five
    // underscores, while letters and spaces stay.
    EXPECT_EQ(fileNamePart(QStringLiteral("ЦРБ 1/2: отд*?<>|")), QStringLiteral("ЦРБ 1_2_ отд_____"));
    EXPECT_EQ(fileNamePart(QStringLiteral("a\tb")), QStringLiteral("a_b"));
}

TEST(DocumentNames, QuarterlyNameHasPeriodAndTwoDigitDate)
{
    // Here the year comes first, then "кв" and the period 6, and the day, month and year each take
    // two digits, so 5 March 2016 becomes 05_03_16.
    EXPECT_EQ(
        quarterlyFileName(QStringLiteral("/out"), QStringLiteral("ЦРБ (№2)"), 2016, 6, QDate(2016, 3, 5)),
        QStringLiteral("/out/2016кв6_ЦРБ №2_от05_03_16"));
}

TEST(DocumentParts, OrientationLists)
{
    // Each case pairs a forma and a year with the flags expected for the title page and the form
    // sheet; forma 30 turns portrait from 2004 on, and forma 63 does the reverse.
    struct Case
    {
        int forma, year;
        bool title, form;
    } cases[] = {
        {12, 2015, true, true},   {55, 2015, true, false},  {56, 2010, true, false},
        {30, 2003, false, false}, {30, 2004, true, true},   {63, 2003, true, true},
        {63, 2004, false, false}, {62, 2015, false, false}, {170, 2015, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portraitTitlePage(c.forma, c.year), c.title) << c.forma << " " << c.year;
        EXPECT_EQ(portraitFormSheet(c.forma, c.year), c.form) << c.forma << " " << c.year;
    }
}

TEST(DocumentParts, SignatureRowsMergedAcrossNineColumns)
{
    sheet::Workbook book;
    sheet::Sheet& s = book.sheet(1);
    // The returned 21 is also the row that gets the single space, and the annual wording starts
    // two rows below the given row 10.
    EXPECT_EQ(writeSignature(s, 10, false), 21);
    EXPECT_TRUE(s.text(12, 1).startsWith(QStringLiteral("Руководитель ")));
    EXPECT_EQ(s.text(15, 1), QStringLiteral("Лицо, ответственное за"));
    EXPECT_EQ(s.text(21, 1), QStringLiteral(" "));
    EXPECT_TRUE(s.isMerged({12, 1, 12, 9}));
    EXPECT_TRUE(s.format(12, 1).wrap);
    EXPECT_TRUE(s.isEmpty(14, 1));

    sheet::Workbook quarterly;
    // With the quarterly flag the wording differs and starts lower: from row 4, the first text
    // lands on row 9.
    writeSignature(quarterly.sheet(1), 4, true);
    EXPECT_EQ(quarterly.sheet(1).text(9, 1), QStringLiteral("Должностное лицо,"));
    EXPECT_TRUE(quarterly.sheet(1).text(15, 1).contains(QStringLiteral("документа)")));
}

TEST(DocumentParts, FooterAndPrintArea)
{
    // The "&" in the path is doubled, because a single ampersand starts the &D, &T, &P and &N
    // fields.
    EXPECT_EQ(documentFooter(QStringLiteral("/out/A&B")),
              QStringLiteral("/out/A&&B  /Печать:&D &T/ Стр.&P из &N"));
    EXPECT_EQ(previewPrintArea(40, 5), sheet::CellRange(1, 1, 40, 11));

    // A long output path gives up its beginning, never the page fields; "&&" is not cut in two.
    const QString name = QStringLiteral("/12f2025_ЦРБ №2_от5_3_2026");
    const QString deep = QStringLiteral("/home/statistik/Документы/Отчеты & формы").repeated(8) + name;
    const struct
    {
        QString text;
        QString fixedEnd;
    } cases[] = {{documentFooter(deep), QStringLiteral("  /Печать:&D &T/ Стр.&P из &N")},
                 {annualDocumentHeader(2025, deep), name}};
    for (const auto& c : cases) {
        EXPECT_LE(c.text.size() + 2, kHeaderFooterLimit) << c.text.toStdString(); // with "&C"
        EXPECT_TRUE(c.text.endsWith(c.fixedEnd)) << c.text.toStdString();
        EXPECT_TRUE(c.text.contains(QChar(0x2026))) << c.text.toStdString();
        // "&& " holds "& " once, so the difference counts only lone ampersands before a space.
        EXPECT_EQ(c.text.count(QStringLiteral("& ")) - c.text.count(QStringLiteral("&& ")), 0)
            << "a lone \"&\" in " << c.text.toStdString();
    }
    EXPECT_TRUE(annualDocumentHeader(2025, deep).startsWith(QStringLiteral("ОТЧЕТНЫЙ ГОД:2025  …")));
    // With room for 8 characters the pair "&&" fits before the ellipsis; with 6 it does not, and
    // the whole pair is dropped rather than half of it.
    EXPECT_EQ(fittedHeaderText(QStringLiteral("ЦРБ & поликлиника"), 8, false), QStringLiteral("ЦРБ && …"));
    EXPECT_EQ(fittedHeaderText(QStringLiteral("ЦРБ & поликлиника"), 6, false), QStringLiteral("ЦРБ …"));
    EXPECT_EQ(fittedHeaderText(QStringLiteral("ЦРБ"), 3, true), QStringLiteral("ЦРБ"));
    EXPECT_EQ(previewPrintArea(40, 14), sheet::CellRange(1, 1, 40, 16));
}

} // namespace
