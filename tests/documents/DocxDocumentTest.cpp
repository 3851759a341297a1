// The template filler: bookmarks, typed runs, the cell moves and what falls outside a table;
// bookmark names, figures and the other texts of word-processor documents.
#include "DocxFixture.h"

#include "documents/TableBookmark.h"
#include "documents/WordDocument.h"
#include "support/TempDir.h"

#include <QFile>
#include <QLocale>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace documents;
using office::DocxDocument;

TEST(TableBookmark, NameForms)
{
    // Each case gives a bookmark name and the table bookmark expected from it: the table number,
    // then rows from and to, then the "gr" pair. A single number stands for both ends, and a name
    // that is not "t" followed by digits yields no table bookmark.
    struct Case
    {
        const char* name;
        std::optional<TableBookmark> expected;
    } cases[] = {
        {"t1000", TableBookmark{1000, {}, {}, {}, {}}},
        {"t1000_3to5", TableBookmark{1000, 3, 5, {}, {}}},
        {"t1000_3to5_gr4to6", TableBookmark{1000, 3, 5, 4, 6}},
        {"t1000_3_gr4", TableBookmark{1000, 3, 3, 4, 4}},
        {"t12_10to11_gr1to2", TableBookmark{12, 10, 11, 1, 2}},
        {"t2510", TableBookmark{2510, {}, {}, {}, {}}},
        {"tel", std::nullopt},
        {"Telefon", std::nullopt},
        {"OtchYear", std::nullopt},
        {"_GoBack", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseTableBookmark(QString::fromUtf8(c.name)), c.expected) << c.name;
    // A name that starts like a table bookmark but has a bad suffix, or a "gr" with no number,
    // throws BookmarkError instead of yielding nothing.
    for (const char* bad : {"t10x0_1to2", "t1000_ato5", "t1000_3to5_grXto6", "t1000_3_gr"})
        EXPECT_THROW(parseTableBookmark(QString::fromUtf8(bad)), BookmarkError) << bad;
}

TEST(WordTexts, FiguresMonthsAndTelephones)
{
    // The decimal comma of Russian documents, whatever the program's locale.
    const QLocale before;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Russian, QLocale::Russia)}) {
        QLocale::setDefault(locale);
        const std::string name = locale.name().toStdString();
        // Figures are cut to two decimals, not rounded: 12.3456 gives 12,34 and -3.14159 gives
        // -3,14. Whole numbers and 0.5 get no trailing zeros.
        EXPECT_EQ(cutFigure(12.3456), QStringLiteral("12,34")) << name;
        EXPECT_EQ(cutFigure(7), QStringLiteral("7")) << name;
        EXPECT_EQ(cutFigure(0.5), QStringLiteral("0,5")) << name;
        EXPECT_EQ(cutFigure(-3.14159), QStringLiteral("-3,14")) << name;
        EXPECT_EQ(cutFigure(1234567.891), QStringLiteral("1234567,89")) << name; // no group separators
    }
    QLocale::setDefault(before);
    EXPECT_EQ(genitiveMonth(1), QStringLiteral("января"));
    EXPECT_EQ(genitiveMonth(5), QStringLiteral("мая"));
    EXPECT_EQ(genitiveMonth(12), QStringLiteral("декабря"));
    // Month 13 lies outside 1 to 12 and gives an empty string.
    EXPECT_TRUE(genitiveMonth(13).isEmpty());
    // Telephones are joined with a comma and a space; an empty or blank side is dropped together
    // with the separator.
    EXPECT_EQ(joinTelephones(QStringLiteral("2-11-11"), QStringLiteral("2-22-22")),
              QStringLiteral("2-11-11, 2-22-22"));
    EXPECT_EQ(joinTelephones(QString(), QStringLiteral("2-22-22")), QStringLiteral("2-22-22"));
    EXPECT_EQ(joinTelephones(QStringLiteral("2-11-11"), QStringLiteral(" ")), QStringLiteral("2-11-11"));
}

class DocxDocumentTest : public ::testing::Test
{
protected:
    // make writes the given body into t.dotx in the fixture's temporary folder and returns its
    // path, so each test opens its own template.
    QString make(const QString& body)
    {
        const QString path = dir.filePath(QStringLiteral("t.dotx"));
        doctest::writeDocx(path, body);
        return path;
    }
    testsupport::TempDir dir;
};

TEST_F(DocxDocumentTest, TypesAtBookmarksWithTheRunsLook)
{
    // The first paragraph holds a bold, 12-point, underlined run followed by OtchYear; the second
    // holds _GoBack and NameLpu twice, with different ids.
    DocxDocument doc(make(
        QStringLiteral("<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"24\"/><w:u w:val=\"single\"/></w:rPr>"
                       "<w:t xml:space=\"preserve\">Год: </w:t></w:r>") +
        doctest::bookmark(QStringLiteral("OtchYear"), 1) + QStringLiteral("</w:p><w:p>") +
        doctest::bookmark(QStringLiteral("_GoBack"), 2) + doctest::bookmark(QStringLiteral("NameLpu"), 3) +
        doctest::bookmark(QStringLiteral("NameLpu"), 4) + QStringLiteral("</w:p>")));
    // bookmarks() lists the names in document order, leaves out _GoBack and lists a repeated name
    // only once.
    EXPECT_EQ(doc.bookmarks(), (QStringList{QStringLiteral("OtchYear"), QStringLiteral("NameLpu")}));
    ASSERT_TRUE(doc.goTo(QStringLiteral("OtchYear")));
    doc.typeText(QStringLiteral("2016"));
    // A second call continues after the first text, which gives "2016 г.".
    doc.typeText(QStringLiteral(" г."), 9);
    ASSERT_TRUE(doc.goTo(QStringLiteral("NameLpu")));
    doc.typeText(QStringLiteral("ЦРБ  №2"));
    EXPECT_FALSE(doc.goTo(QStringLiteral("Missing")));
    // plainText joins paragraphs with a newline, and the double space typed into NameLpu survives.
    EXPECT_EQ(doc.plainText(), QStringLiteral("Год: 2016 г.\nЦРБ  №2"));

    const QString out = dir.filePath(QStringLiteral("out.docx"));
    doc.save(out);
    const office::ZipParts parts = office::readZipParts(out);
    QByteArray xml, types;
    for (const auto& [name, data] : parts) {
        if (name == QLatin1String("word/document.xml"))
            xml = data;
        if (name == QLatin1String("[Content_Types].xml"))
            types = data;
    }
    // Saving as .docx is expected to switch the main part's content type from template to
    // document.
    EXPECT_TRUE(types.contains("wordprocessingml.document.main+xml"));
    EXPECT_FALSE(types.contains("template.main"));
    // The typed runs copy bold and underline; the figure gets size 9 (18 half-points) in its place.
    EXPECT_TRUE(xml.contains("<w:r><w:rPr><w:b/><w:sz w:val=\"24\"/><w:u w:val=\"single\"/></w:rPr><w:t "
                             "xml:space=\"preserve\">2016</w:t></w:r>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(
        "<w:rPr><w:b/><w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/><w:u w:val=\"single\"/></w:rPr>"));
    // Reopening the saved file gives the same text, so the written package reads back.
    EXPECT_EQ(DocxDocument(out).plainText(), doc.plainText());
}

TEST_F(DocxDocumentTest, BlockFillsConsecutiveCellsOfConsecutiveRows)
{
    // The bookmark sits in row 1, column 1 of a 4 by 4 table, so row 0, column 0 and row 3 stay
    // empty.
    DocxDocument doc(make(doctest::table(4, 4, {{1, 1, QStringLiteral("t1")}})));
    ASSERT_TRUE(doc.goTo(QStringLiteral("t1")));
    // Two rows of three values, as the document builder moves: right, right, down, left, left.
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < 3; ++c) {
            doc.typeText(QStringLiteral("%1%2").arg(row).arg(c), 9);
            if (c < 2)
                doc.nextCell();
        }
        if (row == 0) {
            doc.moveDown();
            doc.previousCell();
            doc.previousCell();
        }
    }
    const QList<QStringList> cells = doc.tableTexts(0);
    // The leading empty entry is column 0, left of the bookmark's cell.
    EXPECT_EQ(cells[1], (QStringList{{}, QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(cells[2], (QStringList{{}, QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}));
    EXPECT_EQ(cells[3], (QStringList{{}, {}, {}, {}}));
    // Every move stayed inside the table, so no text was dropped.
    EXPECT_EQ(doc.droppedTexts(), 0);
}

TEST_F(DocxDocumentTest, MovesAcrossRowEndsSpansAndPastTheTable)
{
    // Row 0 has a cell spanning two grid columns and then one plain cell, row 1 has three cells,
    // and a paragraph after the table holds the bookmark "text".
    const QString spanned =
        QStringLiteral("<w:tbl><w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p>") +
        doctest::bookmark(QStringLiteral("a"), 1) +
        QStringLiteral(
            "</w:p></w:tc><w:tc><w:p/></w:tc></w:tr>"
            "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p>") +
        doctest::bookmark(QStringLiteral("text"), 2) + QStringLiteral("</w:p>");
    DocxDocument doc(make(spanned));
    doc.goTo(QStringLiteral("a"));
    doc.typeText(QStringLiteral("A"));
    // From the spanned cell, nextCell reaches the plain cell of the same row.
    ASSERT_TRUE(doc.nextCell());
    doc.typeText(QStringLiteral("B"));
    ASSERT_TRUE(doc.nextCell()); // the row's end: the first cell of the next row
    doc.typeText(QStringLiteral("C"));
    ASSERT_TRUE(doc.previousCell()); // back to the last cell of the row above
    doc.typeText(QStringLiteral("b"));
    doc.goTo(QStringLiteral("a"));
    ASSERT_TRUE(doc.moveDown()); // grid column 0 of the spanned cell
    doc.typeText(QStringLiteral("D"));
    EXPECT_FALSE(doc.moveDown()); // past the last row
    // With the cursor lost below the table, each typed text is dropped and counted, two here.
    doc.typeText(QStringLiteral("lost"));
    doc.typeText(QStringLiteral("lost"));
    EXPECT_TRUE(doc.cursorLost());
    EXPECT_EQ(doc.droppedTexts(), 2);
    doc.goTo(QStringLiteral("text"));
    EXPECT_FALSE(doc.nextCell()); // outside a table
    // D went in front of the C typed earlier into the same cell, while b followed B; the spanned
    // cell counts as one entry of its row.
    const QList<QStringList> cells = doc.tableTexts(0);
    EXPECT_EQ(cells[0], (QStringList{QStringLiteral("A"), QStringLiteral("Bb")}));
    EXPECT_EQ(cells[1], (QStringList{QStringLiteral("DC"), {}, {}}));
}

TEST_F(DocxDocumentTest, FilesThatAreNoDocument)
{
    // A missing file, bytes that are not a zip, and a zip whose document XML is cut short all
    // throw DocxError.
    EXPECT_THROW(DocxDocument(dir.filePath(QStringLiteral("none.dotx"))), office::DocxError);
    const QString junk = dir.filePath(QStringLiteral("junk.dotx"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip file at all");
    f.close();
    EXPECT_THROW(DocxDocument{junk}, office::DocxError);
    const QString broken = dir.filePath(QStringLiteral("broken.dotx"));
    doctest::writeDocx(broken, QStringLiteral("<w:p><w:r>"));
    try {
        DocxDocument doc(broken);
        FAIL() << "a broken text was read";
    } catch (const office::DocxError& e) {
        // The refusal must carry a message; its wording is not checked here.
        EXPECT_FALSE(e.message().isEmpty());
    }
}

// Two templates the fuzz harness found: a bookmark whose name is not valid UTF-8 (listed, but not
// found again), and a part that says it unpacks to 4 GB (allocated whole before it was read).
TEST_F(DocxDocumentTest, OddBookmarkNamesAndPartsTooLargeToUnpack)
{
    const QString odd = dir.filePath(QStringLiteral("odd.dotx"));
    doctest::writeDocx(odd, QStringLiteral("<w:p>") + doctest::bookmark(QStringLiteral("Tel@Ln"), 1) +
                                QStringLiteral("</w:p>"));
    office::ZipParts parts = office::readZipParts(odd);
    // The name is swapped in the raw bytes of every part, so the bookmark name holds the byte
    // 0xFF, which is not valid UTF-8.
    for (auto& [name, data] : parts)
        data.replace("Tel@Ln", "Tel\xffLn");
    office::writeZipParts(parts, odd);
    DocxDocument doc(odd);
    ASSERT_EQ(doc.bookmarks().size(), 1);
    // goTo is handed the name exactly as bookmarks() lists it and must find it.
    EXPECT_TRUE(doc.goTo(doc.bookmarks().first()));
    doc.typeText(QStringLiteral("22-33"));
    EXPECT_EQ(doc.plainText(), QStringLiteral("22-33"));

    const QString huge = dir.filePath(QStringLiteral("huge.dotx"));
    doctest::writeDocx(huge, QStringLiteral("<w:p/>"));
    parts = office::readZipParts(huge);
    // 65 << 20 bytes is 65 MB of zeros, one megabyte over the 64 MB named in the message. Zeros
    // pack small, so the limit applies to the unpacked size.
    parts.append({QStringLiteral("word/media/zeros.bin"), QByteArray(65 << 20, '\0')});
    office::writeZipParts(parts, huge);
    try {
        DocxDocument big(huge);
        FAIL() << "a part of 65 MB was unpacked";
    } catch (const office::DocxError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("часть word/media/zeros.bin документа больше 64 МБ после распаковки"));
    }
}

// Templates whose package a word processor refuses: each is refused on reading, with the reason.
// A hyperlink to the outside (an external relationship) and tables nested a few deep are fine.
TEST_F(DocxDocumentTest, MalformedPackagesAreRefusedWithTheReason)
{
    const QString rels = QStringLiteral("word/_rels/document.xml.rels");
    // relationships wraps entries into a whole relationships part; relationship builds one
    // hyperlink with id rId9 and adds TargetMode only when a mode is given.
    auto relationships = [](const QString& inner) {
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                               "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
                inner + QStringLiteral("</Relationships>"))
            .toUtf8();
    };
    auto relationship = [](const QString& target, const QString& mode = {}) {
        return QStringLiteral("<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                              "officeDocument/2006/relationships/hyperlink\" Target=\"%1\"%2/>")
            .arg(target, mode.isEmpty() ? QString() : QStringLiteral(" TargetMode=\"%1\"").arg(mode));
    };
    // nested wraps the body in depth tables, each inside the single cell of the next, and each
    // cell ends with an empty paragraph after its inner table. Depth 32 is the deepest that is
    // read; 33 is refused.
    auto nested = [](int depth) {
        QString body = QStringLiteral("<w:p/>");
        for (int i = 0; i < depth; ++i)
            body =
                QStringLiteral("<w:tbl><w:tr><w:tc>") + body + QStringLiteral("<w:p/></w:tc></w:tr></w:tbl>");
        return body;
    };
    using Change = std::function<void(office::ZipParts&)>;
    auto without = [](const QString& name) {
        return Change([name](office::ZipParts& parts) {
            parts.removeIf([&](const auto& p) { return p.first == name; });
        });
    };
    auto adding = [](const QString& name, const QByteArray& data) {
        return Change([name, data](office::ZipParts& parts) { parts.append({name, data}); });
    };
    auto replacing = [](const QString& name, const QByteArray& from, const QByteArray& to) {
        return Change([=](office::ZipParts& parts) {
            for (auto& [n, data] : parts)
                if (n == name)
                    data.replace(from, to);
        });
    };
    // A case with a reason must be refused with a message that starts with it; a case without one
    // must be read, saved and read again. The relationship cases add word/_rels/document.xml.rels,
    // which the fixture does not write.
    struct Case
    {
        const char* what;
        QString body;
        Change change;
        // The message only has to start with the reason, so it may carry more after it.
        QString reason; // empty: the template is read
    } cases[] = {
        {"no content types", QStringLiteral("<w:p/>"), without(QStringLiteral("[Content_Types].xml")),
         QStringLiteral("нет списка типов частей [Content_Types].xml")},
        {"content types unreadable", QStringLiteral("<w:p/>"),
         replacing(QStringLiteral("[Content_Types].xml"), "</Types>", "</Typ"),
         QStringLiteral("часть [Content_Types].xml не читается")},
        {"main part of no document type", QStringLiteral("<w:p/>"),
         replacing(QStringLiteral("[Content_Types].xml"), "wordprocessingml.template.main+xml",
                   "wordprocessingml.styles+xml"),
         QStringLiteral("часть word/document.xml не текст документа (тип "
                        "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml)")},
        {"part without a type", QStringLiteral("<w:p/>"),
         adding(QStringLiteral("word/media/image1.png"), "png"),
         QStringLiteral("у части word/media/image1.png нет типа в [Content_Types].xml")},
        {"no package relationships", QStringLiteral("<w:p/>"), without(QStringLiteral("_rels/.rels")),
         QStringLiteral("нет связей пакета _rels/.rels")},
        {"another main part", QStringLiteral("<w:p/>"),
         replacing(QStringLiteral("_rels/.rels"), "Target=\"word/document.xml\"",
                   "Target=\"word/other.xml\""),
         QStringLiteral("главная часть документа не word/document.xml")},
        {"relationship above the package", QStringLiteral("<w:p/>"),
         adding(rels, relationships(relationship(QStringLiteral("../../../etc/passwd")))),
         QStringLiteral("связь rId9 части word/_rels/document.xml.rels ведёт за пределы файла: "
                        "../../../etc/passwd")},
        {"relationship to a file of the computer", QStringLiteral("<w:p/>"),
         adding(rels, relationships(relationship(QStringLiteral("file:///etc/passwd")))),
         QStringLiteral("связь rId9 части word/_rels/document.xml.rels ведёт за пределы файла: "
                        "file:///etc/passwd")},
        {"relationship to a missing part", QStringLiteral("<w:p/>"),
         adding(rels, relationships(relationship(QStringLiteral("media/image1.png")))),
         QStringLiteral("связь rId9 части word/_rels/document.xml.rels ведёт к части word/media/image1.png, "
                        "которой нет в файле")},
        {"tables nested thousands deep",
         nested(3000),
         {},
         QStringLiteral("таблицы вложены одна в другую глубже 32 уровней")},
        {"tables nested 33 deep",
         nested(33),
         {},
         QStringLiteral("таблицы вложены одна в другую глубже 32 уровней")},
        {"elements nested deep",
         QStringLiteral("<w:p>") + QStringLiteral("<w:ins>").repeated(300) +
             QStringLiteral("</w:ins>").repeated(300) + QStringLiteral("</w:p>"),
         {},
         QStringLiteral("элементы части word/document.xml вложены друг в друга глубже 256 уровней")},
        {"hyperlink to the outside",
         QStringLiteral("<w:p/>"),
         adding(rels, relationships(
                          relationship(QStringLiteral("http://example.org/"), QStringLiteral("External")))),
         {}},
        {"tables nested 32 deep", nested(32), {}, {}},
    };
    for (const Case& c : cases) {
        // Every case writes to the same two file names, each overwriting the last.
        const QString path = dir.filePath(QStringLiteral("case.dotx"));
        doctest::writeDocx(path, c.body);
        // A case with no change reads the fixture's package as written.
        if (c.change) {
            office::ZipParts parts = office::readZipParts(path);
            c.change(parts);
            office::writeZipParts(parts, path);
        }
        try {
            DocxDocument doc(path);
            EXPECT_TRUE(c.reason.isEmpty()) << c.what << ": read";
            const QString saved = dir.filePath(QStringLiteral("case.docx"));
            // A template that is read is also saved and reopened, so the saved package has to pass
            // the same checks.
            doc.save(saved);
            EXPECT_NO_THROW(DocxDocument{saved}) << c.what;
        } catch (const office::DocxError& e) {
            EXPECT_FALSE(c.reason.isEmpty()) << c.what << ": refused, " << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(c.reason)) << c.what << ": " << e.message().toStdString();
        }
    }
}

} // namespace
