// The demo region's files of the administration page "Выгрузка в медстат / Формирование 47": a
// Medstat data folder of one reporting year (the row catalogue str.dbf and the data table
// medctat.dbf, which already holds an earlier export of the region's beds) and the conditions
// workbook of form 47's tables 1 and 2, table 1 laid out by rows and table 2 by columns.
// `granelctl demo-files` writes them beside the program; tests build them the same way.
//
// str.dbf knows every demo form but ф.12-Д-1 and, of ф.62, only table 1000, so that building the
// recoding directory lists a missing form and a mismatched table.
#pragma once

#include <QString>

namespace form47 {

struct MedstatDemoFiles
{
    // The territory code of the demo region in medctat.dbf.
    static QString territory() { return QStringLiteral("6900"); }
    static QString folderName() { return QStringLiteral("Медстат"); }
    static QString workbookName() { return QStringLiteral("47 условия.xlsx"); }

    // Writes str.dbf and medctat.dbf of year into folder (created when missing). Throws
    // dbase::Error.
    static void writeFolder(const QString& folder, int year);
    // Writes the conditions workbook to path. Throws sheet::SheetError.
    static void writeConditionsWorkbook(const QString& path);
};

} // namespace form47
