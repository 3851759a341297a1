// A word-processor document filled from a template (.dotx, .docx, or a .docx named .dot): its
// bookmarks in document order, text typed at a bookmark, and the moves between table cells that
// report templates rely on; saved as a .docx.
//
// The cursor. A template marks where text goes with empty bookmarks; typing puts a new run at the
// cursor with the run properties of the run before it (or of the paragraph mark), optionally with
// another font size, and leaves the cursor after the typed text. In a table the cursor also knows
// its cell, and the three moves map the editing commands the templates were written for:
//   nextCell()      "CharRight" at the end of a cell's text: the start of the next cell of the row,
//                   or of the first cell of the next row after the row's last cell;
//   previousCell()  "CharLeft" at the start of a cell: the end of the previous cell (the last cell
//                   of the row above from a row's first cell);
//   moveDown()      "MoveDown" by one line: the cell of the next row that covers the same grid
//                   column (cells spanning several grid columns count by their first column).
// Those commands move one character in Word; templates leave the cells of a block empty, where one
// character and one cell are the same. Outside a table, or past the first or last cell, a move
// fails: the cursor is lost and typing does nothing until the next goTo(), and droppedTexts()
// counts what was not typed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace office {

class DocxError : public std::runtime_error
{
public:
    explicit DocxError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class DocxDocument
{
public:
    // Reads the template; throws DocxError with the reason when it is no readable document or its
    // package is one word processors refuse (checkDocxPackage).
    explicit DocxDocument(const QString& path);
    ~DocxDocument();
    DocxDocument(const DocxDocument&) = delete;
    DocxDocument& operator=(const DocxDocument&) = delete;

    // Bookmark names in document order; hidden ones (starting with "_") left out, a repeated name
    // listed once.
    QStringList bookmarks() const;
    // Puts the cursor at the bookmark; false when there is no such bookmark.
    bool goTo(const QString& name);
    // Types text at the cursor; fontSize 0 keeps the size of the run before it.
    void typeText(const QString& text, double fontSize = 0);
    bool nextCell();
    bool previousCell();
    bool moveDown();
    bool cursorLost() const;
    int droppedTexts() const;

    // Writes the document as a .docx (a template's content type becomes a document's); an
    // existing file is replaced only when the new one is complete. Throws DocxError, also when the
    // package would be one word processors refuse.
    void save(const QString& path) const;

    // The texts of a table's cells (the n-th table of the body, from 0), row by row, for checks.
    QList<QStringList> tableTexts(int table) const;
    // The whole text of the body, paragraphs joined by line breaks.
    QString plainText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The parts of a .docx package: entry names and bytes in archive order.
using ZipParts = QList<QPair<QString, QByteArray>>;
ZipParts readZipParts(const QString& path);                     // throws DocxError
void writeZipParts(const ZipParts& parts, const QString& path); // throws DocxError

} // namespace office
