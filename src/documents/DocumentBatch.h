// Documents of several institutions and forms in one run (the batch window's "Сформировать"):
// every ticked form, in list order, for every ticked institution, in list order; no preview and no
// message per document. An error ends the run; the closing message is shown either way.
#pragma once

#include "documents/DocumentFolders.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Database;
}
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace documents {

struct BatchInstitution
{
    int idLpu = 0;
    QString name;
};

struct BatchRequest
{
    QStringList forms;
    QList<BatchInstitution> institutions;
    bool xls = true;
    bool doc = false;
};

// What one document of the batch takes: the form, the institution and the format set (":xls:",
// ":doc:" or both); it adds to leftOut the tables printed as one sentence although further rows
// hold figures ("форма F, таблица T ..."). Returns false, or throws, when the document could not
// be made.
using BatchDocument = std::function<bool(const QString& form, const BatchInstitution& institution,
                                         const QString& formats, QStringList& leftOut)>;

class DocumentBatch
{
public:
    DocumentBatch(ui::Prompter& prompter, ui::Progress& progress) : m_prompter(prompter), m_progress(progress)
    {
    }

    // Returns the number of documents made; messages only for an empty choice and at the end (which
    // also names the tables that left rows with figures out, by institution).
    int run(const BatchRequest& request, const BatchDocument& document);

    // The closing message: where the forms are, then the tables that left rows out (at most 25
    // lines).
    static QString closingMessage(const QStringList& leftOut);
    // An item of the institution list: its key first, the name after it.
    static std::optional<BatchInstitution> parseItem(const QString& text);

private:
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
};

// The documents of the annual report as the batch makes them: workbooks (and word-processor
// documents when asked) of the reporting year, saved to the output folder. At the first file that
// exists the person is asked once whether the run replaces such files or keeps them.
BatchDocument annualBatchDocument(db::Database& database, ui::Prompter& prompter,
                                  const DocumentFolders& folders, int year);

} // namespace documents
