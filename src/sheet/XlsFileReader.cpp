// Legacy .xls values through freexl.
#include "sheet/XlsFileReader.h"

#include "sheet/SheetError.h"
#include "sheet/Workbook.h"

#include <QFile>
#include <freexl.h>

namespace sheet {

namespace {
// Owns one freexl handle for the span of a read; copying is deleted so the handle is closed
// exactly once.
class Handle
{
public:
    // Opens the file by its path in local 8-bit encoding; when freexl refuses it, the handle is
    // reset and a SheetError is thrown, so no half-open object is left behind.
    explicit Handle(const QString& path)
    {
        if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
            m_handle = nullptr;
            throw SheetError(QStringLiteral("Файл %1 повреждён или не является книгой .xls").arg(path));
        }
    }
    ~Handle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};
} // namespace

// Each freexl sheet index i becomes workbook sheet i + 1, and each 0-based freexl row and column
// becomes a 1-based cell, so freexl cell (0, 2) lands in row 1, column 3.
void XlsFileReader::read(Workbook& book, const QString& path)
{
    Handle h(path);
    unsigned int count = 0;
    if (freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        throw SheetError(QStringLiteral("В книге %1 нет листов").arg(path));
    // Sheet 1 is reused and count - 1 more are added from position 2, giving one sheet per sheet
    // of the file.
    book.insertSheets(2, int(count) - 1);
    for (int i = 1; i <= book.numSheets(); ++i) // free every name before the real ones are set
        book.setSheetName(i, QStringLiteral("~%1~").arg(i));
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h.get(), static_cast<unsigned short>(i), &name) == FREEXL_OK && name &&
            *name) {
            const QString n = QString::fromUtf8(name);
            // A name that another sheet already carries is skipped, so this sheet keeps its
            // placeholder name.
            if (!book.sheetIndex(n))
                book.setSheetName(int(i) + 1, n);
        }
        // The dimensions and cell values below refer to the active worksheet, so it is selected
        // first.
        if (freexl_select_active_worksheet(h.get(), static_cast<unsigned short>(i)) != FREEXL_OK)
            throw SheetError(QStringLiteral("Книга %1 повреждена").arg(path));
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(h.get(), &rows, &cols) != FREEXL_OK)
            throw SheetError(QStringLiteral("Книга %1 повреждена").arg(path));
        Sheet& s = book.sheet(int(i) + 1);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                // A cell whose value freexl cannot return is left empty rather than ending the
                // read.
                if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK)
                    continue;
                const int row = int(r) + 1, col = int(c) + 1;
                switch (v.type) {
                case FREEXL_CELL_INT: s.setNumber(row, col, v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: s.setNumber(row, col, v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Dates and times are stored as the text freexl gives, not as numbers.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (v.value.text_value)
                        s.setText(row, col, QString::fromUtf8(v.value.text_value));
                    break;
                default: break;
                }
            }
    }
    book.setCurrentSheet(1);
}

} // namespace sheet
