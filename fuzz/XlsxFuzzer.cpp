// Fuzz harness of the .xlsx reader: any file either becomes a workbook or is refused with
// SheetError, in bounded time.
#include "FuzzSupport.h"

#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/XlsxFileReader.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts are measured while cells are read: a GUI application without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("input.xlsx"));
    sheet::Workbook book;
    try {
        sheet::XlsxFileReader::read(book, path);
    } catch (const sheet::SheetError&) {
    }
    return 0;
}
