// Writes prepared pages to a PDF file, one PDF page per prepared page with its own paper.
#pragma once

#include "modreport/PreparedReport.h"

#include <QPageLayout>
#include <QString>

namespace modreport {

class PdfExporter
{
public:
    // Throws ReportError when the report has no pages or the file cannot be written.
    static void exportPdf(const PreparedReport& report, const QString& path, const QString& title = {});

    // The page layout (paper, orientation, no margins) of a prepared page.
    static QPageLayout pageLayout(const PreparedPage& page);
};

} // namespace modreport
