/*
 * Reads and writes nastr.ini as a fixed sequence of header and value line pairs, the control-sheet
 * pair first and the forms pair second. LineReader walks the decoded lines in order; read takes an
 * optional run of blank lines, then a header, then the value on the line right below it. Each
 * setting starts as the program directory and is replaced only by a non-blank value; write always
 * emits all four lines with CR LF.
 */
#include "common/NastrIni.h"

#include "common/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace common {
namespace {

const QString controlHeader = QStringLiteral("[Ведомости контроля]");
const QString formsHeader = QStringLiteral("[Формы]");
// A longer blank run is not skipped further, so the header check then sees a blank line and fails.
constexpr int maxSkippedEmptyLines = 100;

class LineReader
{
public:
    explicit LineReader(QStringList lines) : m_lines(std::move(lines)) {}

    // Skips at most 100 empty lines and returns the next line, or nothing at the end.
    std::optional<QString> nextAfterBlanks()
    {
        int skipped = 0;
        while (m_pos < m_lines.size() && m_lines[m_pos].trimmed().isEmpty() &&
               skipped < maxSkippedEmptyLines) {
            ++m_pos;
            ++skipped;
        }
        return next();
    }

    std::optional<QString> next()
    {
        if (m_pos >= m_lines.size())
            return std::nullopt;
        // The line is returned untrimmed; callers trim it.
        return m_lines[m_pos++];
    }

private:
    QStringList m_lines;
    int m_pos = 0;
};

} // namespace

NastrIni NastrIni::read(const QString& path, const QString& programDir)
{
    // Both settings start as programDir; a file that cannot be opened returns them unchanged.
    NastrIni result{programDir, programDir};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QString text = codec::fromCp1251(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    LineReader reader(text.split(u'\n'));

    // Returns true whenever the header matches, even when its value line is missing or blank; the
    // value is the very next line, with no blank lines skipped.
    auto readValue = [&reader](const std::optional<QString>& header, const QString& expected,
                               QString& target) {
        if (!header || header->trimmed() != expected)
            return false;
        const auto value = reader.next();
        if (value && !value->trimmed().isEmpty())
            target = value->trimmed();
        return true;
    };

    auto header = reader.nextAfterBlanks();
    // When the first header is not the control header, that same line is tried as the forms
    // header, so a file with only the forms pair is still read.
    if (readValue(header, controlHeader, result.controlSheetsDir))
        header = reader.nextAfterBlanks();
    readValue(header, formsHeader, result.formsDir);
    return result;
}

bool NastrIni::write(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The exact layout read expects: header, value, header, value, with no blank lines between.
    const QString text = controlHeader + QStringLiteral("\r\n") + controlSheetsDir +
                         QStringLiteral("\r\n") + formsHeader + QStringLiteral("\r\n") + formsDir +
                         QStringLiteral("\r\n");
    file.write(codec::toCp1251(text));
    return file.commit();
}

} // namespace common
