// Small word-processor documents for tests: a body of WordprocessingML written into a .docx (or a
// .dotx with the template's content type).
#pragma once

#include "office/DocxDocument.h"

#include <QString>

namespace doctest {

// Writes a package of three parts: the content types, the package relationship pointing at
// word/document.xml, and the document with the body inside w:body. asTemplate chooses "template"
// or "document" in the main part's content type. The Default entries cover the .rels and other
// .xml parts, so only the main part needs an Override.
inline void writeDocx(const QString& path, const QString& body, bool asTemplate = true)
{
    const QString type = asTemplate ? QStringLiteral("template") : QStringLiteral("document");
    office::writeZipParts(
        {{QStringLiteral("[Content_Types].xml"),
          QStringLiteral(
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
              "Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
              "PartName=\"/word/document.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.%1.main+xml\"/>"
              "</Types>")
              .arg(type)
              .toUtf8()},
         {QStringLiteral("_rels/.rels"),
          QByteArray(
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"word/document.xml\"/></Relationships>")},
         {QStringLiteral("word/document.xml"),
          (QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
               "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") +
           body + QStringLiteral("</w:body></w:document>"))
              .toUtf8()}},
        path);
}

inline QString bookmark(const QString& name, int id)
{
    // The end follows the start at once and shares its id, so the bookmark marks a point and
    // encloses no text.
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/><w:bookmarkEnd w:id=\"%1\"/>")
        .arg(id)
        .arg(name);
}

// A table of rows x cols empty cells; marks put a bookmark into a cell (row, col from 0).
inline QString table(int rows, int cols, const QList<std::tuple<int, int, QString>>& marks = {})
{
    QString out = QStringLiteral("<w:tbl>");
    // Ids are pre-incremented, so the first bookmark gets 101, apart from the small ids that tests
    // pass to bookmark by hand.
    int id = 100;
    for (int r = 0; r < rows; ++r) {
        out += QStringLiteral("<w:tr>");
        for (int c = 0; c < cols; ++c) {
            QString inner;
            // Every mark naming this row and column goes into the cell's single paragraph, so one
            // cell can hold several bookmarks.
            for (const auto& [mr, mc, name] : marks)
                if (mr == r && mc == c)
                    inner += bookmark(name, ++id);
            out += QStringLiteral("<w:tc><w:p>%1</w:p></w:tc>").arg(inner);
        }
        out += QStringLiteral("</w:tr>");
    }
    return out + QStringLiteral("</w:tbl>");
}

} // namespace doctest
