// Writes prepared pages to a PDF file.
#include "modreport/PdfExporter.h"

#include "modreport/PageRenderer.h"
#include "modreport/ReportError.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace modreport {

// The paper size is given short side first, and the orientation is chosen separately. A 297 x 210
// page becomes a 210 x 297 size in Landscape. Fuzzy matching can snap a near size to a standard
// paper.
QPageLayout PdfExporter::pageLayout(const PreparedPage& page)
{
    const double shortSide = qMin(page.width, page.height);
    const double longSide = qMax(page.width, page.height);
    const QPageSize size(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    const auto orientation = page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The empty check comes first because the first page sets the writer's initial layout. The file is
// then opened once as a probe, so a write failure is reported with the file's own error text.
void PdfExporter::exportPdf(const PreparedReport& report, const QString& path, const QString& title)
{
    if (report.isEmpty())
        throw ReportError(QStringLiteral("Отчёт не содержит страниц"));
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(
                QStringLiteral("Не удалось записать файл %1: %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    // At 300 dots per inch, the pages are painted at about 11.81 dots per millimetre.
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("modreport"));
    writer.setPageLayout(pageLayout(report.pages().first()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Не удалось записать файл %1").arg(path));
    const double dotsPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        // Each later page's layout is set before newPage(), so the new page gets its own paper and
        // orientation.
        if (i > 0) {
            writer.setPageLayout(pageLayout(report.pages().at(i)));
            writer.newPage();
        }
        PageRenderer::paint(painter, report.pages().at(i), dotsPerMm);
    }
    // end() finishes the PDF, so a failure here still reports the file as not written.
    if (!painter.end())
        throw ReportError(QStringLiteral("Не удалось записать файл %1").arg(path));
}

} // namespace modreport
