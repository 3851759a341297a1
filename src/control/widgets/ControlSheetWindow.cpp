#include "control/widgets/ControlSheetWindow.h"

#include "control/ControlSheetModel.h"

#include <QCheckBox>
#include <QDir>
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
    applyStayOnTop(true);
}

void ControlSheetWindow::applyRowHeights(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const int h = m_sheet.height(row);
        if (m_view->rowHeight(row) != h)
            m_view->setRowHeight(row, h);
    }
}

void ControlSheetWindow::applyStayOnTop(bool onTop)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        show();
}

void ControlSheetWindow::showSheet(bool stayOnTop)
{
    if (stayOnTop && !m_onTop->isChecked())
        m_onTop->setChecked(true);
    m_view->setColumnWidth(0, ControlSheetModel::ColumnWidth);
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
    return m_sheet.lastUsedRow() / RowsPerPage + 1;
}

void ControlSheetWindow::printPages(QPrinter& printer, int from, int to) const
{
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double lineHeight = double(page.height()) / RowsPerPage;
    QFont font = painter.font();
    font.setPixelSize(qMax(6, int(lineHeight * 0.7)));
    painter.setFont(font);
    for (int p = from; p <= to; ++p) {
        if (p > from)
            printer.newPage();
        for (int i = 0; i < RowsPerPage; ++i) {
            const int row = (p - 1) * RowsPerPage + i;
            if (row >= ControlSheetModel::RowCount)
                break;
            const QRectF line(0, i * lineHeight, page.width(), lineHeight);
            if (const auto bg = m_sheet.background(row))
                painter.fillRect(line, *bg);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_sheet.text(row));
        }
    }
}

void ControlSheetWindow::print()
{
    QPrinter printer;
    printer.setPageMargins(QMarginsF(5, 10, 0, 10), QPageLayout::Millimeter);
    const int pages = pageCount();
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    dialog.setMinMax(1, 3 * pages);
    dialog.setFromTo(1, pages);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    const bool onTop = m_onTop->isChecked();
    if (onTop)
        applyStayOnTop(false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        int from = 1;
        int to = pages;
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
    if (!m_saver)
        return;
    if (const auto path = m_saver())
        m_savedPath->setText(QDir::toNativeSeparators(*path));
}

QString ControlSheetWindow::savedPath() const
{
    return m_savedPath->text();
}

} // namespace control
