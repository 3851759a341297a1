// The demo's workbooks of the query tab: the two appendix-5 templates with their placeholders and
// query rows, a reference workbook of the regional office with the worksheets the copy table reads,
// and the two fixed query sheets (their items are of the year before currentYear). `granelctl
// demo-files` writes them beside the program; tests build them the same way.
#pragma once

#include <QString>

namespace queries {

struct QueryDemoFiles
{
    // Writes "5_Pril_YEAR.xlsx", "5_Pril_KVARTAL.xlsx" and "Справочник 5 приложения.xlsx" into
    // folder. Throws sheet::SheetError.
    static void write(const QString& folder);
    // Writes the fixed query sheets into folder.
    static void writeFixedSheets(const QString& folder, int currentYear);
    static QString referenceName() { return QStringLiteral("Справочник 5 приложения.xlsx"); }
};

} // namespace queries
