// Small templates and datasets shared by the engine tests.
#pragma once

#include "modreport/DataSet.h"
#include "modreport/ReportTemplate.h"

namespace modreport::test {

// The fields the built-in template prints, with `rows` rows whose first column is `title`.
DataSet monthlyRows(int rows, const QString& title = QStringLiteral("Учреждение"));

// One A4 portrait page: a header band "Заголовок" and a master data band over `dataSet` with one
// memo printing [dataSet."NAME"].
ReportTemplate simpleTemplate(const QString& dataSet, bool printOnPreviousPage = false,
                              const QString& headerText = QStringLiteral("Заголовок"));

} // namespace modreport::test
