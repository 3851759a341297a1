// Connects the document buttons to the report documents: on the annual tab the blank form
// (ToolButton21), the document of the chosen form and institution through the format dialog
// (ToolButton22), the batch window (ToolButton221) and printing the open table (ToolButton23); on
// the quarterly tab the blank form (ToolButton8) and the report form (ToolButton10). The windows
// are created on first use and kept; folders are read from the settings tab when a build starts.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace annual {
class AnnualTab;
}
namespace common {
class Platform;
}
namespace documents {
class DocumentBatchDialog;
class DocumentFormatDialog;
class DocumentPreviewWindow;
struct DocumentFolders;
} // namespace documents
namespace shell {
class DataModule;
struct Session;
} // namespace shell
namespace ui {
class Prompter;
}

class DocumentsWiring : public QObject
{
public:
    // Installs the wiring on the annual tab (it lives as long as the tab).
    static DocumentsWiring* install(annual::AnnualTab* annualTab, shell::DataModule& dm,
                                    shell::Session& session, common::Platform& platform,
                                    ui::Prompter& prompter);
    static DocumentsWiring* find(QObject* annualTab);

    // Connects the quarterly tab's ToolButton8 and ToolButton10 (found by name in the tab).
    void connectQuarterlyTab(QWidget* quarterlyTab);

    void blankForm();
    void documentOfForm();
    void batch();
    void printTable();
    void quarterlyDocument(bool blank);

private:
    DocumentsWiring(annual::AnnualTab* annualTab, shell::DataModule& dm, shell::Session& session,
                    common::Platform& platform, ui::Prompter& prompter);
    documents::DocumentFolders folders() const;
    documents::DocumentPreviewWindow* preview(bool quarterly);
    // Builds the workbook of the chosen form; true when it was made.
    // The tab's reporting year reads as a number (said when it does not).
    bool yearReads();
    bool buildWorkbook(bool blank, bool notify, bool show);
    bool buildWordDocument(bool show);
    void showPreview(documents::DocumentPreviewWindow* window, const QString& savedPath);

    annual::AnnualTab* m_tab;
    shell::DataModule& m_dm;
    shell::Session& m_session;
    common::Platform& m_platform;
    ui::Prompter& m_prompter;
    QPointer<QWidget> m_quarterlyTab;
    documents::DocumentPreviewWindow* m_preview = nullptr;
    documents::DocumentPreviewWindow* m_quarterlyPreview = nullptr;
    documents::DocumentFormatDialog* m_formats = nullptr;
    documents::DocumentBatchDialog* m_batch = nullptr;
    bool m_batchRegistered = false;
};
