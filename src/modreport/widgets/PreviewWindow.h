// The report preview: pages as they will print, with printing, loading and saving prepared
// reports, PDF export, zoom, find, page setup and a page navigator.
#pragma once

#include "modreport/PreparedReport.h"

#include <QMainWindow>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;
class QLabel;

namespace ui {
class Prompter;
}

namespace modreport {

class PreviewWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit PreviewWindow(ui::Prompter& prompter, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    void setReport(const PreparedReport& report);
    const PreparedReport& report() const { return m_report; }

    int currentPage() const; // 1-based, 0 when there are no pages
    void goToPage(int page);
    double zoomFactor() const;
    void setZoomFactor(double factor);

    // The operations behind the tool buttons; each reports its failures through the prompter.
    bool exportPdf(const QString& path);
    bool saveTo(const QString& path);
    bool loadFrom(const QString& path);
    // Finds the text from the page after the current one on and shows that page; false if absent.
    bool find(const QString& text);
    // Renders every page on a printer (or the preview's printer).
    void renderTo(QPrinter* printer);

private:
    void print();
    void open();
    void save();
    void exportDialog();
    void findDialog();
    void pageSetup();
    void updateNavigator();

    ui::Prompter& m_prompter;
    PreparedReport m_report;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QString m_lastFind;
};

} // namespace modreport
