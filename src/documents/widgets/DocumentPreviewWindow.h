// The preview of a built document (Form3 for the annual workbook, FormPrintKv for the quarterly
// one): the saved path under "Документ сохранён как:", the workbook in a sheet view of its own
// (F1B3) with its sheet tabs, and the buttons for the print preview, printing and saving under
// another name. The window owns the workbook the builders fill; it keeps the last document until
// the next build replaces it.
#pragma once

#include <QDialog>

class QLabel;

namespace sheet {
class SheetView;
class Workbook;
class WorkbookTabBar;
} // namespace sheet

namespace documents {

class DocumentPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Annual, Quarterly };
    explicit DocumentPreviewWindow(Kind kind, QWidget* parent = nullptr);
    ~DocumentPreviewWindow() override;

    sheet::Workbook& workbook() { return *m_book; }
    sheet::SheetView* sheetView() const { return m_view; }
    // The path shown under "Документ сохранён как:" (empty when the save failed).
    void setSavedPath(const QString& path);
    QString savedPath() const;
    // Rebuilds the tabs and shows the current sheet after a build.
    void refresh();

    void showPrintPreview();
    void pageSetup(); // the current sheet's page set-up
    void printDocument();
    // Writes the workbook where the person chooses, without the preview's print area.
    QString saveAs();

private:
    sheet::Workbook* m_book;
    sheet::SheetView* m_view;
    sheet::WorkbookTabBar* m_tabs;
    QLabel* m_path;
};

} // namespace documents
