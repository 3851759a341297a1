// A Windows INI file in the Windows-1251 code page: sections and keys are found without regard to
// case, as the Windows profile functions do. Writing a key changes only that key's line (or adds
// it), so every other section, key, comment and the line order of the file stay as they were.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace common {

class IniFile
{
public:
    // Reads the file; a missing file gives an empty one (exists() tells them apart).
    explicit IniFile(const QString& path);

    bool exists() const { return m_exists; }
    const QString& path() const { return m_path; }

    bool hasSection(const QString& section) const;
    // The value, trimmed of surrounding blanks; nothing when the key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback) const;

    // Sets the value in memory; save() writes the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the file in Windows-1251 with the line ending it had (CR LF for a new file).
    bool save() const;

private:
    // Index of the "[section]" line, or -1.
    int sectionLine(const QString& section) const;
    // Index of the key's line within the section starting at sectionIndex, or -1.
    int keyLine(int sectionIndex, const QString& key) const;
    int sectionEnd(int sectionIndex) const;

    QString m_path;
    bool m_exists = false;
    QStringList m_lines;
    QString m_newline = QStringLiteral("\r\n");
};

} // namespace common
