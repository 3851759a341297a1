// A temporary folder for one test, removed when the test ends unless GRANEL_KEEP_TEMP is set.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Writes bytes to a file, creating folders as needed; returns the full path.
QString writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace testsupport
