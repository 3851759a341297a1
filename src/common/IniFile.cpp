/*
 * Keeps an INI file in memory as a list of lines and answers every lookup by scanning them:
 * sectionLine finds the header, sectionEnd the next header after it, and keyLine the first
 * non-comment "key=" line between the two. setValue edits, appends or inserts a single line, and
 * save joins the lines with the newline style found on load and writes them through QSaveFile.
 * Names are compared without regard to case, and with duplicate sections or keys the first one
 * wins.
 */
#include "common/IniFile.h"

#include "common/TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace common {
namespace {

// A trimmed line of the form "[...]" is a header, "[]" included; the name is the inside trimmed
// again, so "[ Settings ]" names Settings.
bool isSectionHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Only a ';' or '#' as the first non-blank character makes a comment; text after a value stays
// part of the value.
bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    const QByteArray bytes = file.readAll();
    // CR LF stays the newline unless the file holds bare LF only; a file with no line break at all
    // keeps CR LF.
    if (!bytes.contains("\r\n") && bytes.contains('\n'))
        m_newline = QStringLiteral("\n");
    QString text = codec::fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = text.split(u'\n');
    // A final line ending yields one empty trailing element; it is added back on save.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

int IniFile::sectionLine(const QString& section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i)
        if (isSectionHeader(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int sectionIndex) const
{
    int i = sectionIndex + 1;
    while (i < m_lines.size() && !isSectionHeader(m_lines[i]))
        ++i;
    return i;
}

int IniFile::keyLine(int sectionIndex, const QString& key) const
{
    const int end = sectionEnd(sectionIndex);
    for (int i = sectionIndex + 1; i < end; ++i) {
        const QString& line = m_lines[i];
        if (isComment(line))
            continue;
        // eq > 0 skips lines without '=' or with nothing before it; the name is trimmed, so " Key
        // =1" matches Key.
        const int eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::hasSection(const QString& section) const
{
    return sectionLine(section) >= 0;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int s = sectionLine(section);
    if (s < 0)
        return std::nullopt;
    const int k = keyLine(s, key);
    if (k < 0)
        return std::nullopt;
    const QString& line = m_lines[k];
    // Everything after the first '=' is the value, so further '=' characters belong to it.
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + u'=' + value;
    int s = sectionLine(section);
    if (s < 0) {
        // A new section goes at the end, after one blank separator line unless the file is empty
        // or already ends with a blank line.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(line);
        return;
    }
    const int k = keyLine(s, key);
    if (k >= 0) {
        // The key's own spelling and the spaces before '=' are kept; only the text after '=' is
        // replaced.
        m_lines[k] = m_lines[k].left(m_lines[k].indexOf(u'=')) + u'=' + value;
        return;
    }
    // After the section's last non-blank line, so that a blank separator line stays in place.
    int insertAt = sectionEnd(s);
    // Example: header at 0, "a=1" at 1, a blank line at 2, the next header at 3; sectionEnd gives
    // 3, the loop steps back to 2, and the new key is inserted at 2, before the blank line.
    while (insertAt > s + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, line);
}

bool IniFile::save() const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Every line, the last included, ends with the detected newline; commit() returns false when
    // writing failed and then leaves the previous file in place.
    QString text = m_lines.join(m_newline);
    text += m_newline;
    file.write(codec::toCp1251(text));
    return file.commit();
}

} // namespace common
