#include "documents/DocumentBatch.h"

#include "documents/AnnualWorkbook.h"
#include "documents/DocumentCatalog.h"
#include "documents/WordDocument.h"

#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QRegularExpression>

#include <exception>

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
    const int total = int(request.forms.size() * request.institutions.size());
    m_progress.setRange(0, total);
    int made = 0;
    try {
        for (const QString& form : request.forms)
            for (const BatchInstitution& lpu : request.institutions) {
                m_progress.setMemo(QStringLiteral("Создаётся док.№%1 из %2").arg(made + 1).arg(total));
                if (!document(form, lpu, formats))
                    throw std::runtime_error("document not made");
                m_progress.setPosition(++made);
                if (m_progress.cancelled())
                    throw std::runtime_error("cancelled");
            }
    } catch (const std::exception&) {
        // The run ends quietly; the closing message follows.
    }
    m_progress.setMemo(QString());
    m_progress.setPosition(0);
    m_prompter.message(QStringLiteral("Формы находятся в папке, указанной в НАСТРОЙКАХ программы."));
    return made;
}

std::optional<BatchInstitution> DocumentBatch::parseItem(const QString& text)
{
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d+)\\s+(.*)$"));
    const QRegularExpressionMatch m = item.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return BatchInstitution{m.captured(1).toInt(), m.captured(2).trimmed()};
}

BatchDocument annualBatchDocument(db::Database& database, ui::Prompter& prompter,
                                  const DocumentFolders& folders, int year)
{
    return [&database, &prompter, folders, year](const QString& form, const BatchInstitution& lpu,
                                                 const QString& formats) {
        int layoutYear = 0;
        {
            db::Transaction tr(database, db::Transaction::readParameters());
            layoutYear = DocumentCatalog(tr).layoutYear(form.trimmed(), year);
        }
        bool made = true;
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
            ui::NullProgress quiet;
            sheet::Workbook book;
            made = AnnualWorkbook(database, prompter, quiet, folders).CreateFormLpuXls(book, r).built;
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
            ui::NullProgress quiet;
            made = WordDocument(database, prompter, quiet, folders).CreateFormLpuDoc(r).built;
        }
        return made;
    };
}

} // namespace documents
