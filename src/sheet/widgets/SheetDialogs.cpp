// Print, preview and save dialogs over PrintLayout and the workbook writer.
#include "sheet/widgets/SheetDialogs.h"

#include "common/ErrorLog.h"
#include "sheet/PrintLayout.h"
#include "sheet/Sheet.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace sheet {

namespace {
// Every page is set to A4 in the layout's orientation; full-page mode puts the printer's origin at
// the paper corner, so the layout places content with its own margins.
void preparePrinter(QPrinter& printer, const PrintLayout& layout)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(layout.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
}
} // namespace

bool SheetDialogs::print(QWidget* parent, const Sheet& sheet)
{
    PrintLayout layout(sheet);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, layout);
    // The default range covers all of the sheet's pages, and the dialog will not accept pages
    // outside it.
    printer.setFromTo(1, layout.pageCount());
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setMinMax(1, layout.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Zero for both ends is passed when the person chose all pages rather than a range.
    int first = 0, last = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage();
        last = printer.toPage();
    }
    return layout.print(printer, first, last);
}

// Prints without any dialog, on the printer a default QPrinter chooses.
bool SheetDialogs::printPages(const Sheet& sheet, int firstPage, int lastPage)
{
    PrintLayout layout(sheet);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, layout);
    return layout.print(printer, firstPage, lastPage);
}

void SheetDialogs::preview(QWidget* parent, const Sheet& sheet)
{
    PrintLayout layout(sheet);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, layout);
    QPrintPreviewDialog dialog(&printer, parent);
    // The lambda captures layout by reference; this is fine because exec() does not return until
    // the dialog is closed, and layout lives until then.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
        int first = 0, last = 0;
        if (target->printRange() == QPrinter::PageRange) {
            first = target->fromPage();
            last = target->toPage();
        }
        layout.print(*target, first, last);
    });
    dialog.exec();
}

QString SheetDialogs::save(QWidget* parent, const Workbook& book, const QString& suggestedPath)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить как"), suggestedPath,
                                                QStringLiteral("Книга электронной таблицы (*.xlsx)"));
    if (path.isEmpty())
        return {};
    // The extension is appended only when missing, matched without regard to case, so "Book.XLSX"
    // is kept as it is.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    try {
        book.write(path);
    } catch (const SheetError& e) {
        common::ErrorLog::record(e.message());
        QMessageBox::warning(parent, QStringLiteral("Сохранение"), e.message());
        return {};
    }
    return path;
}

} // namespace sheet
