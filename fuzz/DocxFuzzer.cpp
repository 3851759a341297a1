// Fuzz harness of the .docx reader and writer: any file either opens as a document or is refused with
// DocxError (a package word processors would refuse among them: no content types, relationships
// leaving the package, tables nested too deep). An opened one is filled the way report templates
// are (text at each bookmark, the cell moves), saved, and the saved file must pass the same checks
// and open again with the same bookmarks.
#include "FuzzSupport.h"

#include "office/DocxDocument.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = fuzz::writeInput(data, size, QStringLiteral("input.dotx"));
    const QString output = QDir(fuzz::scratchFolder()).filePath(QStringLiteral("output.docx"));
    QFile::remove(output);
    QStringList marks;
    try {
        office::DocxDocument doc(input);
        marks = doc.bookmarks();
        for (int i = 0; i < marks.size() && i < 16; ++i) {
            if (!doc.goTo(marks[i]))
                std::abort(); // a listed bookmark must be found
            doc.typeText(QStringLiteral("Ф%1").arg(i), i % 2 ? 9 : 0);
            doc.nextCell();
            doc.typeText(QStringLiteral("12,5"));
            doc.moveDown();
            doc.previousCell();
            doc.typeText(QStringLiteral("-"));
        }
        (void)doc.tableTexts(0);
        (void)doc.plainText();
        doc.save(output);
    } catch (const office::DocxError&) {
        return 0;
    }
    // What was saved opens again, with the bookmarks it had.
    try {
        office::DocxDocument again(output);
        if (again.bookmarks() != marks)
            std::abort();
    } catch (const office::DocxError&) {
        std::abort();
    }
    return 0;
}
