// Page layout of a sheet for printing and preview: which rows and columns go on which page, at what
// scale, and the painting of one page with its header and footer.
//
// The paper is A4 (595.3 x 841.9 points, turned for landscape). The printed block is the print area,
// or every used cell. The scale is the sheet's print scale, or with fit-to-pages the largest scale
// (at most 100 %) at which the block fits fitWide pages across and fitTall pages down (0: no
// limit). Pages run down first, then across; title rows and columns repeat on every page.
// Header and footer codes: &L &C &R sections, &P page number, &N page count, &D date, &T time, &&.
#pragma once

#include "sheet/SheetRenderer.h"
#include "sheet/SheetTypes.h"

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace sheet {

class Sheet;

class PrintLayout
{
public:
    struct Page
    {
        int firstRow, lastRow, firstCol, lastCol; // body cells of the page
    };

    explicit PrintLayout(const Sheet& sheet);

    int pageCount() const { return int(m_pages.size()); }
    const Page& page(int index) const { return m_pages[size_t(index)]; } // 0-based
    double scale() const { return m_scale; }
    QSizeF paperSizePoints() const { return m_paper; }
    bool landscape() const;
    CellRange printedBlock() const { return m_block; }

    // Paints page index (0-based) with the painter set up in points (1/72 inch) from the paper's
    // top-left corner; deviceDpi is the resolution of the painter's device.
    void paintPage(QPainter& painter, int index, double deviceDpi) const;
    // Expands header/footer codes for one page.
    static QString expandCodes(const QString& text, int page, int pages, const QDateTime& now);

    // Prints pages first..last (1-based, inclusive; 0 for all) on a device that already has A4
    // paper and orientation set (a QPrinter or QPdfWriter). Returns false when nothing was printed.
    bool print(QPagedPaintDevice& device, int firstPage = 0, int lastPage = 0) const;
    // Writes the whole print to a PDF file (for tests and for saving as PDF).
    bool printToPdf(const QString& path) const;

private:
    void paintHeaderFooter(QPainter& painter, const QString& text, double y, bool top, int index,
                           double deviceDpi) const;

    const Sheet& m_sheet;
    CellRange m_block;
    QSizeF m_paper;
    double m_scale = 1;
    std::vector<Page> m_pages;
    mutable SheetRenderer m_renderer;
};

} // namespace sheet
