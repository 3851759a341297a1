/*
 * Runs a batch of documents. DocumentBatch::run pairs every form with every institution, calls a
 * BatchDocument callback for each pair and counts finished documents on the progress bar.
 * annualBatchDocument supplies that callback for annual reports. The callback shares one
 * AnnualWorkbook, one WordDocument and one ReplaceExisting across the run, and caches each form's
 * layout year. A failed document or a cancellation ends the loop through an exception that run
 * absorbs, and the closing message follows in every case.
 */
#include "documents/DocumentBatch.h"

#include "documents/AnnualWorkbook.h"
#include "documents/DocumentCatalog.h"
#include "documents/ReplaceExisting.h"
#include "documents/WordDocument.h"

#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QHash>
#include <QRegularExpression>

#include <exception>
#include <memory>

namespace documents {

int DocumentBatch::run(const BatchRequest& request, const BatchDocument& document)
{
    if (request.forms.isEmpty()) {
        m_prompter.message(QStringLiteral("Не выбрана форма"));
        return 0;
    }
    if (request.institutions.isEmpty()) {
        m_prompter.message(QStringLiteral("Не выбрано ЛПУ"));
        return 0;
    }
    QString formats;
    if (request.xls)
        formats += QStringLiteral(":xls:");
    if (request.doc)
        formats += QStringLiteral(":doc:");
    // For example, 3 forms and 4 institutions give a range of 0 to 12.
    const int total = int(request.forms.size() * request.institutions.size());
    m_progress.setRange(0, total);
    int made = 0;
    QStringList leftOut;
    // Failure and cancellation are thrown as runtime_error and caught right after the loop, so
    // made keeps the count reached so far; only std::exception is caught here.
    try {
        for (const QString& form : request.forms)
            for (const BatchInstitution& lpu : request.institutions) {
                // made + 1 is the number of the document now being built.
                m_progress.setMemo(QStringLiteral("Создаётся док.№%1 из %2").arg(made + 1).arg(total));
                QStringList tables;
                const bool done = document(form, lpu, formats, tables);
                // Left-out tables are prefixed with the institution's key and name, and are kept
                // even when this document then fails.
                for (const QString& t : tables)
                    leftOut << QStringLiteral("%1 %2: %3").arg(lpu.idLpu).arg(lpu.name, t);
                if (!done)
                    throw std::runtime_error("document not made");
                m_progress.setPosition(++made);
                // Cancellation is checked only after a document is finished and counted.
                if (m_progress.cancelled())
                    throw std::runtime_error("cancelled");
            }
    } catch (const std::exception&) {
        // The run ends quietly; the closing message follows.
    }
    m_progress.setMemo(QString());
    m_progress.setPosition(0);
    // The closing message is shown whether the loop completed, failed or was cancelled.
    m_prompter.message(closingMessage(leftOut));
    return made;
}

QString DocumentBatch::closingMessage(const QStringList& leftOut)
{
    QString text = QStringLiteral("Формы находятся в папке, указанной в НАСТРОЙКАХ программы.");
    if (leftOut.isEmpty())
        return text;
    constexpr int kShown = 25; // a message box, not a report: the rest is counted
    // For example, 30 entries show the first 25 followed by "… и ещё 5".
    text += QStringLiteral("\n\n") + leftOutMessage(leftOut.mid(0, kShown));
    if (leftOut.size() > kShown)
        text += QStringLiteral("\n… и ещё %1").arg(leftOut.size() - kShown);
    return text;
}

std::optional<BatchInstitution> DocumentBatch::parseItem(const QString& text)
{
    // The key is the leading digits (optionally after spaces) and must be followed by at least one
    // whitespace: "  17  City clinic" gives {17, "City clinic"}, while "17" alone or "City 17"
    // gives nullopt.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d+)\\s+(.*)$"));
    const QRegularExpressionMatch m = item.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return BatchInstitution{m.captured(1).toInt(), m.captured(2).trimmed()};
}

BatchDocument annualBatchDocument(db::Database& database, ui::Prompter& prompter,
                                  const DocumentFolders& folders, int year)
{
    // The builders (and their prepared statements) serve the whole batch.
    struct Builders
    {
        // Each document's builders report to this silent progress, so the batch's own progress bar
        // reflects only whole documents.
        ui::NullProgress quiet;
        std::unique_ptr<AnnualWorkbook> workbooks;
        std::unique_ptr<WordDocument> words;
        QHash<QString, int> layoutYears;
    };
    // The lambda holds the shared_ptr, so the builders live as long as any copy of the returned
    // std::function.
    auto builders = std::make_shared<Builders>();
    builders->workbooks = std::make_unique<AnnualWorkbook>(database, prompter, builders->quiet, folders);
    builders->words = std::make_unique<WordDocument>(database, prompter, builders->quiet, folders);
    // Files that exist: one question for the whole run, whatever the format.
    const auto replace = std::make_shared<ReplaceExisting>(prompter, ReplaceExisting::Scope::WholeRun);
    builders->workbooks->setReplaceQuestion(replace);
    builders->words->setReplaceQuestion(replace);
    return [&database, builders, year](const QString& form, const BatchInstitution& lpu,
                                       const QString& formats, QStringList& leftOut) {
        const QString shortName = form.trimmed();
        // The layout year is looked up once per trimmed form name, in its own short read
        // transaction, and then cached for the lambda's lifetime.
        if (!builders->layoutYears.contains(shortName)) {
            db::Transaction tr(database, db::Transaction::readParameters());
            builders->layoutYears.insert(shortName, DocumentCatalog(tr).layoutYear(shortName, year));
        }
        const int layoutYear = builders->layoutYears.value(shortName);
        bool made = true;
        // The workbook is built first; if it is not built, the word-processor document is skipped
        // and the document counts as failed.
        if (formats.contains(QStringLiteral(":xls:"))) {
            AnnualDocumentRequest r;
            r.formShort = form;
            r.notify = false;
            r.show = false;
            r.formats = formats;
            r.institution = lpu.name;
            r.year = year;
            r.idLpu = lpu.idLpu;
            r.layoutYear = layoutYear;
            // Each document gets a fresh workbook, discarded after saving because show is false.
            sheet::Workbook book;
            const WorkbookResult result = builders->workbooks->buildAnnualWorkbook(book, r);
            made = result.built;
            leftOut << result.leftOut;
        }
        if (made && formats.contains(QStringLiteral(":doc:"))) {
            WordDocumentRequest r;
            r.formShort = form;
            r.notify = false;
            r.show = false;
            r.institution = lpu.name;
            r.year = year;
            r.idLpu = lpu.idLpu;
            r.layoutYear = layoutYear;
            const WordResult result = builders->words->buildWordDocument(r);
            // A word-processor file kept because the person refused replacement still counts as
            // made; on the workbook side, built is true even when the existing file was kept.
            made = result.built || result.keptExisting;
        }
        return made;
    };
}

} // namespace documents
