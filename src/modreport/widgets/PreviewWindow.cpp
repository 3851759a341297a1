// The report preview window.
#include "modreport/widgets/PreviewWindow.h"

#include "modreport/PageRenderer.h"
#include "modreport/PdfExporter.h"
#include "modreport/ReportError.h"

#include "ui/Prompter.h"

#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

namespace modreport {

namespace {
// File dialog filters, one for saved prepared reports and one for PDF export.
const QString reportFilter = QStringLiteral("Подготовленный отчёт (*.grr)");
const QString pdfFilter = QStringLiteral("Файл PDF (*.pdf)");
} // namespace

// The preview's own printer is high-resolution and full-page. renderTo therefore measures from the
// paper edge and converts millimetres to device dots.
PreviewWindow::PreviewWindow(ui::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_prompter(prompter),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frxPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlag(Qt::Window);
    resize(1000, 700);
    m_printer->setFullPage(true);

    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(QStringLiteral("previewPages"));
    setCentralWidget(m_view);
    // The view calls renderTo whenever it refreshes. previewChanged keeps the page box in step
    // when the user scrolls inside the view.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::renderTo);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updateNavigator);

    // Two rows of buttons, so that none hides behind the overflow mark on a narrow screen: the
    // file and page commands (with a visible way out), then zoom and the pages.
    QToolBar* tools = addToolBar(QStringLiteral("Просмотр"));
    tools->setObjectName(QStringLiteral("previewTools"));
    tools->setMovable(false);
    // add accepts either a member function pointer or a lambda. Connecting with this as context
    // ties each connection to the window's lifetime.
    const auto add = [&](const QString& name, const QString& text, auto slot) {
        QAction* action = tools->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("closeAction"), QStringLiteral("Закрыть"), [this] { close(); });
    tools->addSeparator();
    add(QStringLiteral("printAction"), QStringLiteral("Печать"), &PreviewWindow::print);
    add(QStringLiteral("openAction"), QStringLiteral("Открыть"), &PreviewWindow::open);
    add(QStringLiteral("saveAction"), QStringLiteral("Сохранить"), &PreviewWindow::save);
    add(QStringLiteral("exportAction"), QStringLiteral("Экспорт в PDF"), &PreviewWindow::exportDialog);
    tools->addSeparator();
    add(QStringLiteral("findAction"), QStringLiteral("Найти"), &PreviewWindow::findDialog);
    add(QStringLiteral("pageSetupAction"), QStringLiteral("Параметры страницы"), &PreviewWindow::pageSetup);
    // The break puts the next toolbar on a new row. add captures tools by reference, so after the
    // reassignment below every later action goes to the second toolbar.
    addToolBarBreak();
    tools = addToolBar(QStringLiteral("Страницы"));
    tools->setObjectName(QStringLiteral("previewPagesTools"));
    tools->setMovable(false);
    add(QStringLiteral("zoomInAction"), QStringLiteral("Крупнее"), [this] { m_view->zoomIn(); });
    add(QStringLiteral("zoomOutAction"), QStringLiteral("Мельче"), [this] { m_view->zoomOut(); });
    add(QStringLiteral("zoom100Action"), QStringLiteral("100 %"), [this] { setZoomFactor(1.0); });
    add(QStringLiteral("fitWidthAction"), QStringLiteral("По ширине"), [this] { m_view->fitToWidth(); });
    add(QStringLiteral("fitPageAction"), QStringLiteral("Страница целиком"), [this] { m_view->fitInView(); });
    tools->addSeparator();
    add(QStringLiteral("firstPageAction"), QStringLiteral("|<"), [this] { goToPage(1); });
    // goToPage clamps the target, so "<" on page 1 stays on page 1. With no pages, both "<" and
    // ">" do nothing.
    add(QStringLiteral("previousPageAction"), QStringLiteral("<"), [this] { goToPage(currentPage() - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    // The range is 0..0 until a report arrives; updateNavigator then widens it to 1..page count.
    m_pageBox->setRange(0, 0);
    tools->addWidget(m_pageBox);
    m_pageCount = new QLabel(this);
    tools->addWidget(m_pageCount);
    add(QStringLiteral("nextPageAction"), QStringLiteral(">"), [this] { goToPage(currentPage() + 1); });
    add(QStringLiteral("lastPageAction"), QStringLiteral(">|"), [this] { goToPage(m_report.pageCount()); });
    // Value 0 is ignored because it means there are no pages. A value equal to the shown page is
    // skipped so the view is not reset to where it already is.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (page >= 1 && page != currentPage())
            m_view->setCurrentPage(page);
    });
    // Starts at 100 % instead of the widget's own zoom mode.
    setZoomFactor(1.0);
}

PreviewWindow::~PreviewWindow() = default;

// Keeps a copy of the report. updatePreview makes the view call renderTo again, and the navigator
// then picks up the new page count.
void PreviewWindow::setReport(const PreparedReport& report)
{
    m_report = report;
    m_view->updatePreview();
    updateNavigator();
}

int PreviewWindow::currentPage() const
{
    // With no pages the view's own page number is ignored, which matches the navigator's 0..0
    // range.
    return m_report.isEmpty() ? 0 : m_view->currentPage();
}

void PreviewWindow::goToPage(int page)
{
    if (m_report.isEmpty())
        return;
    // The target is clamped to 1..pageCount: page 7 of a five-page report goes to 5, and page 0
    // goes to 1.
    m_view->setCurrentPage(qBound(1, page, m_report.pageCount()));
    updateNavigator();
}

double PreviewWindow::zoomFactor() const
{
    return m_view->zoomFactor();
}

void PreviewWindow::setZoomFactor(double factor)
{
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(factor);
}

// The first page's layout is set before painter.begin because begin opens the first page. Each
// later page sets its own layout before newPage, so pages may differ in size or orientation.
void PreviewWindow::renderTo(QPrinter* printer)
{
    if (m_report.isEmpty())
        return;
    printer->setFullPage(true);
    printer->setPageLayout(PdfExporter::pageLayout(m_report.pages().first()));
    QPainter painter;
    // If the painter cannot start on this printer, nothing is painted and no message is shown.
    if (!painter.begin(printer))
        return;
    // Converts the printer's dots per inch to dots per millimetre; at 600 dpi, 600 / 25.4 ≈ 23.6
    // dots per mm.
    const double dotsPerMm = printer->resolution() / 25.4;
    for (int i = 0; i < m_report.pageCount(); ++i) {
        if (i > 0) {
            printer->setPageLayout(PdfExporter::pageLayout(m_report.pages().at(i)));
            printer->newPage();
        }
        PageRenderer::paint(painter, m_report.pages().at(i), dotsPerMm);
    }
    painter.end();
}

bool PreviewWindow::exportPdf(const QString& path)
{
    try {
        // The window title is passed to the exporter. A ReportError is shown to the user and
        // turned into false.
        PdfExporter::exportPdf(m_report, path, windowTitle());
        return true;
    } catch (const ReportError& error) {
        m_prompter.message(error.message(), QStringLiteral("Ошибка"), ui::MessageKind::Error);
        return false;
    }
}

bool PreviewWindow::saveTo(const QString& path)
{
    try {
        m_report.saveToFile(path);
        return true;
    } catch (const ReportError& error) {
        m_prompter.message(error.message(), QStringLiteral("Ошибка"), ui::MessageKind::Error);
        return false;
    }
}

bool PreviewWindow::loadFrom(const QString& path)
{
    try {
        // The file loads into a local report, and setReport runs only after a successful load. A
        // failed load therefore leaves the shown report untouched.
        PreparedReport loaded;
        loaded.loadFromFile(path);
        setReport(loaded);
        return true;
    } catch (const ReportError& error) {
        m_prompter.message(error.message(), QStringLiteral("Ошибка"), ui::MessageKind::Error);
        return false;
    }
}

bool PreviewWindow::find(const QString& text)
{
    m_lastFind = text;
    // currentPage is 1-based and the search start is a page index, so it begins at the page after
    // the current one. On page 3 of 5 the search starts at index 3, which is page 4. A hit only on
    // page 2 is found by the second pass from index 0, which wraps around.
    int found = m_report.find(text, currentPage()); // from the next page on
    if (found < 0)
        found = m_report.find(text, 0);
    if (found < 0) {
        statusBar()->showMessage(QStringLiteral("Текст \"%1\" не найден").arg(text));
        return false;
    }
    // found is a page index, so adding one gives the page number shown in the navigator and the
    // status bar.
    goToPage(found + 1);
    statusBar()->showMessage(QStringLiteral("Найдено на странице %1").arg(found + 1));
    return true;
}

void PreviewWindow::print()
{
    if (m_report.isEmpty())
        return;
    // A separate printer is used, so choices made in the print dialog do not change the preview's
    // page setup. The dialog offers only pages 1 to pageCount.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_report.pageCount());
    if (dialog.exec() == QDialog::Accepted)
        renderTo(&printer);
}

void PreviewWindow::open()
{
    // A cancelled dialog gives an empty optional, and then nothing happens.
    if (const auto path = m_prompter.chooseOpenFile(QStringLiteral("Открыть отчёт"), QString(), reportFilter))
        loadFrom(*path);
}

void PreviewWindow::save()
{
    if (const auto path = m_prompter.chooseSaveFile(QStringLiteral("Сохранить отчёт"),
                                                    QStringLiteral("отчёт.grr"), reportFilter))
        saveTo(*path);
}

void PreviewWindow::exportDialog()
{
    if (const auto path = m_prompter.chooseSaveFile(QStringLiteral("Экспорт в PDF"),
                                                    QStringLiteral("отчёт.pdf"), pdfFilter))
        exportPdf(*path);
}

void PreviewWindow::findDialog()
{
    // The dialog is prefilled with the last search. Cancelling or entering empty text does
    // nothing.
    if (const auto text = m_prompter.askText(QStringLiteral("Найти"), QStringLiteral("Текст:"), m_lastFind);
        text && !text->isEmpty())
        find(*text);
}

// The dialog opens with the first page's layout. On acceptance, the full paper size in millimetres
// and the orientation are written into the report with setPaper, and the view redraws through
// renderTo.
void PreviewWindow::pageSetup()
{
    if (!m_report.isEmpty())
        m_printer->setPageLayout(PdfExporter::pageLayout(m_report.pages().first()));
    QPageSetupDialog dialog(m_printer.get(), this);
    // On cancel the report keeps its paper, although the preview printer already holds the first
    // page's layout.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout layout = m_printer->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    m_report.setPaper(full.width(), full.height(), layout.orientation() == QPageLayout::Landscape);
    m_view->updatePreview();
}

void PreviewWindow::updateNavigator()
{
    const int count = m_report.pageCount();
    // The blocker keeps setRange and setValue from emitting valueChanged, which would otherwise
    // send the page back to the view. A report of 5 pages gives a range of 1..5, and no pages give
    // 0..0 with value 0.
    const QSignalBlocker blocker(m_pageBox);
    m_pageBox->setRange(count ? 1 : 0, count);
    m_pageBox->setValue(currentPage());
    m_pageCount->setText(QStringLiteral(" из %1 ").arg(count));
}

} // namespace modreport
