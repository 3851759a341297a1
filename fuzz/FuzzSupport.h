// Small helpers shared by the fuzz harnesses: the input as bytes or text, and a scratch folder
// that lives as long as the process.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of this process, removed at exit.
inline const QString& scratchFolder()
{
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("granel-fuzz-XXXXXX")));
    static const QString path = dir.path();
    return path;
}

// Writes the input to a file of the scratch folder and returns its path.
inline QString writeInput(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = QDir(scratchFolder()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace fuzz
