// The changes of the figure journal laid out as a table for people: the history window shows it,
// granelctl history prints it as text or writes it as a workbook.
#pragma once

#include "history/FigureHistory.h"

#include <QStringList>

namespace office {
struct DataSetTable;
}

namespace history {

// The captions: "Когда", "Строка", "Графа", "Было", "Стало", "Действие", "Пользователь",
// "Рабочее место", "Программа".
QStringList reportCaptions();
// One row of texts per change, in the order given; figures with the decimal separator given.
QList<QStringList> reportRows(const QList<FigureChange>& changes, QChar decimalSeparator);
// The same as a data set (figures as numbers) for a workbook.
office::DataSetTable reportDataSet(const QList<FigureChange>& changes);
// Tab-separated: the captions, then one line per change; "Изменений нет." when there are none.
QString reportText(const QList<FigureChange>& changes);
// Writes the changes as an .xlsx workbook titled `title` at path; throws sheet::SheetError.
void writeReportWorkbook(const QList<FigureChange>& changes, const QString& title, const QString& path);

} // namespace history
