/*
 * Shows the control sheet model in a one-column table view inside a window of its own, and prints
 * and saves it. Row heights on screen come from the model and grow when a row's text wraps; the
 * model's dataChanged signal re-applies them for the changed rows only. Printing lays the rows out
 * into pages in layoutPages, which both the page count offered in the print dialog and printPages
 * use, so the two agree. The stay-on-top check box drives the window flag, and saving is handed to
 * the saver function, whose returned path is shown at the bottom.
 */
#include "control/widgets/ControlSheetWindow.h"

#include "control/ControlSheetModel.h"
#include "ui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace control {

ControlSheetWindow::ControlSheetWindow(ControlSheetModel& sheet, QWidget* parent)
    : QWidget(parent, Qt::Window), m_sheet(sheet)
{
    setObjectName(QStringLiteral("TfrmKontrol"));
    setWindowTitle(QStringLiteral("Контроль формы"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* print = bar->addAction(QStringLiteral("Печать"));
    print->setObjectName(QStringLiteral("ToolButtonPrint"));
    print->setToolTip(QStringLiteral("Печать ведомости контроля"));
    QAction* save = bar->addAction(QStringLiteral("Сохранить"));
    save->setObjectName(QStringLiteral("ToolButtonSave"));
    save->setToolTip(QStringLiteral("Сохранить изменения"));
    QAction* saveAs = bar->addAction(QStringLiteral("Сохранить как"));
    saveAs->setObjectName(QStringLiteral("ToolButtonSaveAs"));
    saveAs->setToolTip(QStringLiteral("Сохранить документ как *.* "));
    saveAs->setVisible(false);
    layout->addWidget(bar);

    m_onTop = new QCheckBox(QStringLiteral("Оставаться поверх всех окон"), this);
    m_onTop->setObjectName(QStringLiteral("CheckBoxOnTop"));
    m_onTop->setChecked(true);
    layout->addWidget(m_onTop);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("GridKontrol"));
    m_view->setModel(&m_sheet);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    // A minimum section size of 1 lets rows that the model makes lower than the style's default
    // minimum keep their own height.
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->verticalHeader()->setDefaultSectionSize(ControlSheetModel::RowHeight);
    m_view->setColumnWidth(0, ControlSheetModel::ColumnWidth);
    m_view->setShowGrid(true);
    m_view->setWordWrap(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_view, 1);

    layout->addWidget(new QLabel(QStringLiteral("Документ сохранен как:"), this));
    m_savedPath = new QLabel(QStringLiteral("*"), this);
    m_savedPath->setObjectName(QStringLiteral("LabelSavedPath"));
    m_savedPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_savedPath);
    resize(720, 560);

    connect(print, &QAction::triggered, this, [this] { this->print(); });
    connect(save, &QAction::triggered, this, [this] { this->save(); });
    connect(m_onTop, &QCheckBox::toggled, this, [this](bool on) { applyStayOnTop(on); });
    connect(&m_sheet, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) { applyRowHeights(a.row(), b.row()); });
    // The box is ticked before toggled is connected, so the flag has to be applied here directly.
    applyStayOnTop(true);
}

void ControlSheetWindow::setReportName(const QString& report)
{
    setWindowTitle(report.isEmpty() ? QStringLiteral("Контроль формы")
                                    : QStringLiteral("Контроль формы — ") + report);
}

void ControlSheetWindow::applyRowHeights(int first, int last)
{
    // A row keeps its height, and grows where its text needs more lines than that (a long header),
    // so that nothing of it is cut.
    const QFontMetrics metrics(m_view->font());
    // Text is measured against the column width less 8, never below 20: a 300-wide column wraps at
    // 292.
    const int width = qMax(20, m_view->columnWidth(0) - 8);
    for (int row = first; row <= last; ++row) {
        int h = m_sheet.height(row);
        const QString text = m_sheet.text(row);
        // The wrapped height is measured only when the text does not fit on one line; the very
        // tall rectangle leaves room for every wrapped line, and 4 is added to the result.
        if (!text.isEmpty() && metrics.horizontalAdvance(text) > width)
            h = qMax(h,
                     metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height() + 4);
        if (m_view->rowHeight(row) != h)
            m_view->setRowHeight(row, h);
    }
}

void ControlSheetWindow::applyStayOnTop(bool onTop)
{
    const bool visible = isVisible();
    // Changing a window flag hides a visible widget in Qt, so a window that was shown is shown
    // again.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        show();
}

void ControlSheetWindow::showSheet(bool stayOnTop)
{
    // Ticking the box applies the flag through its toggled signal; a false argument leaves the
    // user's setting as it is.
    if (stayOnTop && !m_onTop->isChecked())
        m_onTop->setChecked(true);
    m_view->setColumnWidth(0, ControlSheetModel::ColumnWidth);
    // Rows up to the later of the last used and last filled rows are sized, capped at the model's
    // last row.
    applyRowHeights(
        0, qMin(ControlSheetModel::RowCount - 1, qMax(m_sheet.lastUsedRow(), m_sheet.lastFilledRow())));
    // A hidden sheet opens centred over the program's window, inside its screen.
    if (!isVisible())
        ui::centreOver(this, m_owner ? m_owner.data() : QApplication::activeWindow());
    showNormal();
    raise();
    activateWindow();
}

void ControlSheetWindow::hideSheet()
{
    hide();
}

int ControlSheetWindow::pageCount() const
{
    // Integer division: a last used row of 143 gives 2 pages, 144 gives 3.
    return m_sheet.lastUsedRow() / RowsPerPage + 1;
}

QFont ControlSheetWindow::printFont(const QPrinter& printer) const
{
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    QFont font = this->font();
    // The pixel size is 0.7 of a 72nd of the printable height, at least 6: a height of 7200 pixels
    // gives 100 per row and a 70-pixel font.
    font.setPixelSize(qMax(6, int(double(page.height()) / RowsPerPage * 0.7)));
    return font;
}

QList<QList<ControlSheetWindow::PrintedRow>> ControlSheetWindow::layoutPages(QPrinter& printer) const
{
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double unit = double(page.height()) / RowsPerPage; // a row 15 high
    const QFontMetricsF metrics(printFont(printer), &printer);
    const int last =
        qMin(ControlSheetModel::RowCount - 1, qMax(m_sheet.lastUsedRow(), m_sheet.lastFilledRow()));
    // Layout starts with one empty page, so at least one page is always returned.
    QList<QList<PrintedRow>> pages(1);
    double top = 0;
    for (int row = 0; row <= last; ++row) {
        // A row keeps its height on paper and grows when its text needs more lines.
        double height = unit * m_sheet.height(row) / ControlSheetModel::RowHeight;
        const QString text = m_sheet.text(row);
        if (!text.isEmpty()) {
            // Text is measured across the whole printable width with the same wrapping flag
            // printPages draws with, so the reserved height fits the drawn text.
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, page.width(), 1e9),
                                                       Qt::AlignLeft | Qt::TextWrapAnywhere, text);
            height = qMax(height, needed.height());
        }
        // A row that would pass the bottom by more than half a pixel starts a new page unless the
        // current page is still empty, so a row taller than a page sits alone on its page instead
        // of leaving an empty one behind.
        if (top + height > page.height() + 0.5 && !pages.last().isEmpty()) {
            pages.append(QList<PrintedRow>());
            top = 0;
        }
        pages.last().append(PrintedRow{row, top, height});
        top += height;
    }
    return pages;
}

int ControlSheetWindow::printedPageCount(QPrinter& printer) const
{
    return int(layoutPages(printer).size());
}

void ControlSheetWindow::printPages(QPrinter& printer, int from, int to) const
{
    const QList<QList<PrintedRow>> pages = layoutPages(printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    QPainter painter(&printer);
    painter.setFont(printFont(printer));
    // Page numbers are 1-based and pages past the laid-out ones are skipped; the painter opens the
    // first page itself, so newPage() is called only before later ones.
    for (int p = from; p <= to && p <= pages.size(); ++p) {
        if (p > from)
            printer.newPage();
        for (const PrintedRow& r : pages[p - 1]) {
            const QRectF line(0, r.top, page.width(), r.height);
            if (const auto bg = m_sheet.background(r.row))
                painter.fillRect(line, *bg);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere,
                             m_sheet.text(r.row));
        }
    }
}

void ControlSheetWindow::print()
{
    QPrinter printer;
    // Margins in millimetres are 5 left, 10 top, 0 right and 10 bottom; they are set before the
    // layout so the page count uses the same printable area as printing.
    printer.setPageMargins(QMarginsF(5, 10, 0, 10), QPageLayout::Millimeter);
    // Wrapped rows may need more paper than the last used row suggests.
    const int pages = qMax(pageCount(), printedPageCount(printer));
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    // The dialog accepts page numbers up to three times the count; printPages ignores numbers past
    // the last laid-out page.
    dialog.setMinMax(1, 3 * pages);
    dialog.setFromTo(1, pages);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    const bool onTop = m_onTop->isChecked();
    // The stay-on-top flag is dropped while the modal dialog is open and put back afterwards,
    // whether or not the dialog was accepted.
    if (onTop)
        applyStayOnTop(false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        int from = 1;
        int to = pages;
        // Only an explicit page range narrows the output, and any other choice prints all pages; a
        // reversed range such as 3 to 2 prints page 3 alone.
        if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
            from = qMax(1, dialog.fromPage());
            to = qMax(from, dialog.toPage());
        }
        printPages(printer, from, to);
    }
    if (onTop)
        applyStayOnTop(true);
}

void ControlSheetWindow::save()
{
    // Without a saver nothing happens; a saver that returns nothing keeps the path shown before.
    if (!m_saver)
        return;
    if (const auto path = m_saver())
        m_savedPath->setText(QDir::toNativeSeparators(*path));
}

QString ControlSheetWindow::savedPath() const
{
    // Before the first successful save this is the "*" set in the constructor.
    return m_savedPath->text();
}

} // namespace control
