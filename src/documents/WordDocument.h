// The annual report form of one institution as a word-processor document (buildWordDocument): the
// template of the form and layout year, its header bookmarks, its table bookmarks filled with the
// figures, the signature and date bookmarks; saved to the output folder as annualFileName + ".docx".
// Templates: templates folder + forma + "_" + layout year + ".dotx" (".docx", or a .docx named
// ".dot", serve too). The blank form is the template as it is, made a document: nothing is typed
// into it and no figure is read; it is saved under the blank form's name (blankFormName). A file
// that exists is replaced only when the person agrees (ReplaceExisting).
#pragma once

#include "documents/DocumentFolders.h"

#include <QDate>
#include <QString>

#include <memory>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace office {
class DocxDocument;
}
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace documents {

class DocumentCatalog;
class ReplaceExisting;
struct InstitutionDetails;

struct WordDocumentRequest
{
    bool blank = false;
    QString formShort;
    bool notify = true;
    bool show = false;
    QString institution; // as the institution selector shows it
    int year = 0;
    int idLpu = 0;
    int layoutYear = 0;
    QDate today = QDate::currentDate();
};

struct WordResult
{
    bool built = false;
    QString path;              // the .docx the document goes to (known once the template is read)
    QString savedPath;         // the .docx written
    bool keptExisting = false; // not saved: the file exists and the person did not want it replaced
    bool show = false;         // the caller opens it with the desktop's default application
};

// A figure as the documents type it: its text cut two characters after the decimal separator
// ("." or, failing that, ","); 12.3456 gives 12,34 (the decimal comma), 7 gives 7.
QString cutFigure(double value);
// The month in the genitive ("января" .. "декабря"); empty outside 1..12.
QString genitiveMonth(int month);
// The two telephones joined by ", ", or the one that is not empty.
QString joinTelephones(const QString& chief, const QString& statistician);
// The template file of a form and layout year (the first of .dotx, .docx, .dot that exists; the
// .dotx name when none does).
QString templatePath(const QString& folder, int forma, int layoutYear);

class WordDocument
{
public:
    WordDocument(db::Database& database, ui::Prompter& prompter, ui::Progress& progress,
                 DocumentFolders folders);

    ~WordDocument();

    // Formerly CreateFormLpuDoc.
    WordResult buildWordDocument(const WordDocumentRequest& request);

    // Who decides about files that exist; by default the person is asked about each one.
    void setReplaceQuestion(std::shared_ptr<ReplaceExisting> replace) { m_replace = std::move(replace); }

private:
    WordResult build(const WordDocumentRequest& request, DocumentCatalog& catalog);
    // The header, table, signature and date bookmarks; false when the build had to stop.
    bool fill(office::DocxDocument& doc, const WordDocumentRequest& request, DocumentCatalog& catalog,
              const InstitutionDetails& lpu, int forma, const QString& source);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    DocumentFolders m_folders;
    std::unique_ptr<db::Transaction> m_tr;
    std::unique_ptr<DocumentCatalog> m_catalog;
    std::shared_ptr<ReplaceExisting> m_replace;
};

} // namespace documents
