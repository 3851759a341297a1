// Replaces several files so that they change together: a table and its index must never be left
// one new and one old. Every new content is first written completely beside its target (a
// temporary file in the same folder); then the targets are replaced one after the other, each in
// one step, the old file kept under a second name; when a target cannot be replaced, the targets
// already replaced get their old files back. Only after the last target are the old files removed.
#pragma once

#include "dbase/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {

struct FileContent
{
    QString path;
    QByteArray content;
};

class ReplaceError : public Error
{
public:
    ReplaceError(const QString& message, const QStringList& leftReplaced)
        : Error(message), m_leftReplaced(leftReplaced)
    {
    }
    // The targets whose old file could not be put back (normally none): they hold the new content;
    // every other target is as it was.
    const QStringList& leftReplaced() const { return m_leftReplaced; }

private:
    QStringList m_leftReplaced;
};

// Throws ReplaceError saying why a file could not be written or replaced.
void replaceFilesTogether(const QList<FileContent>& files);

} // namespace dbase
