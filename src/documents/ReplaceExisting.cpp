/*
 * Answers whether a document file may be written. A file that does not exist always may be; an
 * existing one may be only after the person answers Yes, asked per file or once per run according
 * to the scope.
 */
#include "documents/ReplaceExisting.h"

#include "ui/Prompter.h"

#include <QFileInfo>

namespace documents {

bool ReplaceExisting::mayWrite(const QString& file)
{
    if (!QFileInfo::exists(file))
        return true;
    // Each existing file gets its own question, with No as the default button.
    if (m_scope == Scope::EachFile)
        return m_prompter.question(QStringLiteral("Файл %1 уже существует. Заменить его?").arg(file), {},
                                   ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
    // Whole run: only the first existing file asks, and its answer, No included, is kept and
    // returned for every later existing file.
    if (!m_runAnswer)
        m_runAnswer = m_prompter.question(QStringLiteral("Файл %1 уже существует. Заменить его и другие "
                                                         "документы этого запуска, которые уже есть в "
                                                         "папке? (Нет — оставить их как есть и делать "
                                                         "только новые.)")
                                              .arg(file),
                                          {}, ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
    return *m_runAnswer;
}

} // namespace documents
