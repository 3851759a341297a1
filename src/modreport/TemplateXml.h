// Reading and writing report templates in the engine's XML format (docs/report-templates.md).
#pragma once

#include "modreport/ReportTemplate.h"

#include <QByteArray>
#include <QString>

namespace modreport {

class TemplateXml
{
public:
    // Throws ReportError on malformed XML or unknown values; source names the file in the message.
    static ReportTemplate parse(const QByteArray& xml, const QString& source = {});
    static ReportTemplate readFile(const QString& path);

    static QByteArray write(const ReportTemplate& report);
    static void writeFile(const ReportTemplate& report, const QString& path);
};

} // namespace modreport
