// The print dialog (with page ranges), the print preview and the save dialog for a sheet or a
// workbook. Each function returns what the person did; errors of writing a file are shown in a
// message box and reported by the return value.
#pragma once

#include <QString>

class QWidget;

namespace sheet {

class Sheet;
class Workbook;

class SheetDialogs
{
public:
    // Shows the print dialog for the sheet's pages; prints the chosen range. False on cancel.
    static bool print(QWidget* parent, const Sheet& sheet);
    // Prints pages first..last (1-based) on the default printer without asking.
    static bool printPages(const Sheet& sheet, int firstPage, int lastPage);
    // Shows the print preview; printing from it works as print() does.
    static void preview(QWidget* parent, const Sheet& sheet);
    // Asks for a file name (".xlsx" added when missing) and writes the workbook. Returns the path
    // written, or an empty text when cancelled or failed.
    static QString save(QWidget* parent, const Workbook& book, const QString& suggestedPath = QString());
};

} // namespace sheet
