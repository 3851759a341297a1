/*
 * Shows a built document in a dialog: the saved path, a row of buttons, a sheet view of the
 * workbook and its tab bar. The kind only chooses the object name and the title; both kinds lay
 * out the same widgets. The workbook is created as the window's child, so it is destroyed with the
 * window, and the view and the tabs share that one object. A builder fills the workbook, then
 * setSavedPath and refresh show the result; every button acts on the current sheet.
 */
#include "documents/widgets/DocumentPreviewWindow.h"

#include "office/widgets/PageSetupDialog.h"

#include "sheet/Workbook.h"
#include "sheet/widgets/SheetDialogs.h"
#include "sheet/widgets/SheetView.h"
#include "sheet/widgets/WorkbookTabBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

DocumentPreviewWindow::DocumentPreviewWindow(Kind kind, QWidget* parent)
    : QDialog(parent), m_book(new sheet::Workbook(this))
{
    const bool annual = kind == Kind::Annual;
    setObjectName(annual ? QStringLiteral("Form3") : QStringLiteral("FormPrintKv"));
    setWindowTitle(annual ? QStringLiteral("Формирование документа - (годовой отчёт)")
                          : QStringLiteral("Формирование документа (квартальный отчёт)"));
    resize(1000, 700);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Документ сохранён как:"), this));
    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("LabelPath"));
    // The label is selectable so the path can be copied.
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_path, 1);
    layout->addLayout(top);

    auto* buttons = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("Предпросмотр"), this);
    auto* setup = new QPushButton(QStringLiteral("Параметры страницы"), this);
    auto* print = new QPushButton(QStringLiteral("Печать документа"), this);
    auto* save = new QPushButton(QStringLiteral("Сохранить документ как *.*"), this);
    preview->setObjectName(QStringLiteral("ButtonPreview"));
    setup->setObjectName(QStringLiteral("ButtonPageSetup"));
    print->setObjectName(QStringLiteral("ButtonPrint"));
    save->setObjectName(QStringLiteral("ButtonSaveAs"));
    buttons->addWidget(preview);
    buttons->addWidget(setup);
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_view = new sheet::SheetView(m_book, this);
    m_view->setObjectName(QStringLiteral("F1B3"));
    layout->addWidget(m_view, 1);
    m_tabs = new sheet::WorkbookTabBar(m_book, this);
    layout->addWidget(m_tabs);

    connect(preview, &QPushButton::clicked, this, &DocumentPreviewWindow::showPrintPreview);
    connect(setup, &QPushButton::clicked, this, &DocumentPreviewWindow::pageSetup);
    connect(print, &QPushButton::clicked, this, &DocumentPreviewWindow::printDocument);
    // The button ignores the path that saveAs returns.
    connect(save, &QPushButton::clicked, this, [this] { saveAs(); });
}

DocumentPreviewWindow::~DocumentPreviewWindow() = default;

void DocumentPreviewWindow::setSavedPath(const QString& path)
{
    m_path->setText(path);
}

QString DocumentPreviewWindow::savedPath() const
{
    return m_path->text();
}

void DocumentPreviewWindow::refresh()
{
    m_tabs->refresh();
    // Sheet indexes start at 1 and tab indexes at 0, so with the second sheet current, tab 1 is
    // selected.
    m_tabs->setCurrentIndex(m_book->currentSheetIndex() - 1);
    // The viewport is repainted so the view shows the new contents.
    m_view->viewport()->update();
}

void DocumentPreviewWindow::showPrintPreview()
{
    sheet::SheetDialogs::preview(this, m_book->currentSheet());
}

void DocumentPreviewWindow::pageSetup()
{
    office::PageSetupDialog::edit(this, m_book->currentSheet());
}

void DocumentPreviewWindow::printDocument()
{
    // Printing errors are not the document's concern; the dialog reports what it can.
    sheet::SheetDialogs::print(this, m_book->currentSheet());
}

QString DocumentPreviewWindow::saveAs()
{
    sheet::Sheet& s = m_book->currentSheet();
    sheet::PrintSettings p = s.printSettings();
    const sheet::CellRange area = p.printArea;
    // The print area is cleared for the save and put back afterwards, so the saved file holds the
    // whole sheet while preview and printing keep the area; p is a copy, so each change takes
    // effect only through setPrintSettings.
    p.printArea = {};
    s.setPrintSettings(p);
    const QString written = sheet::SheetDialogs::save(this, *m_book, m_path->text());
    p.printArea = area;
    s.setPrintSettings(p);
    return written;
}

} // namespace documents
