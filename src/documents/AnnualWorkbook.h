// The annual report form of one institution as a workbook (buildAnnualWorkbook): the title page from
// the title-page workbook of the year, the form sheet with every table of the form in the layout
// year, the signature block, the print setup; saved to the output folder as annualFileName + ".xlsx".
// The blank form is the same workbook with empty value cells and no print header or footer, saved
// under a name of its own (blankFormName). A file that exists is replaced only when the person
// agrees (ReplaceExisting).
//
// The builder fills a workbook the caller owns (the preview window's); when the request asks for
// the preview, the result says so and the caller shows the workbook.
#pragma once

#include "documents/DocumentFolders.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace sheet {
class Workbook;
}
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace documents {

class DocumentCatalog;
class ReplaceExisting;

struct AnnualDocumentRequest
{
    bool blank = false;
    QString formShort;
    bool notify = true;
    bool show = false;
    QString formats = QStringLiteral(":xls:");
    QString institution; // as the institution selector shows it
    int year = 0;        // reporting year
    int idLpu = 0;       // from the selection procedure
    int layoutYear = 0;  // catalogue year in force
    QDate today = QDate::currentDate();
};

struct WorkbookResult
{
    bool built = false;        // false: the build stopped with a message, nothing saved
    QString path;              // output path without extension
    QString savedPath;         // the file written; empty when not saved
    bool keptExisting = false; // not saved: the file exists and the person did not want it replaced
    bool preview = false;      // the caller opens the preview window on the workbook
    // Tables printed as one sentence although further rows hold figures ("форма F, таблица T ...");
    // the person building the document is warned of them.
    QStringList leftOut;
};

class AnnualWorkbook
{
public:
    AnnualWorkbook(db::Database& database, ui::Prompter& prompter, ui::Progress& progress,
                   DocumentFolders folders);
    ~AnnualWorkbook();

    // buildAnnualWorkbook: builds the document into book (which is reset first).
    // Formerly CreateFormLpuXls.
    WorkbookResult buildAnnualWorkbook(sheet::Workbook& book, const AnnualDocumentRequest& request);

    // Who decides about files that exist; by default the person is asked about each one.
    void setReplaceQuestion(std::shared_ptr<ReplaceExisting> replace) { m_replace = std::move(replace); }

private:
    struct Build;
    DocumentCatalog& catalog();
    WorkbookResult build(sheet::Workbook& book, const AnnualDocumentRequest& request);
    void readTitlePage(Build& b);
    void fillTitlePage(Build& b);
    void addFormSheet(Build& b);
    bool layOutTables(Build& b);
    void layOutTable(Build& b, int idTabl, int tabl, const QString& name);
    void setUpPrint(Build& b);
    void save(Build& b, WorkbookResult& result);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    DocumentFolders m_folders;
    std::unique_ptr<db::Transaction> m_tr;
    std::unique_ptr<DocumentCatalog> m_catalog;
    std::shared_ptr<ReplaceExisting> m_replace;
};

// Saves the workbook as result.path + ".xlsx" when the format set asks for a workbook and the file
// does not exist or may be replaced; on failure shows the automatic-save message. Sets
// result.savedPath (empty when nothing was written) and result.keptExisting.
void saveDocument(sheet::Workbook& book, const QString& formats, ui::Prompter& prompter,
                  ReplaceExisting& replace, WorkbookResult& result);

// The warning about the tables of WorkbookResult::leftOut.
QString leftOutMessage(const QStringList& leftOut);

} // namespace documents
