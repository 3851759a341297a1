// A field of a dBase table (name, type, width, decimals) and the code page of its character fields.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace dbase {

// How the character fields of a table are stored on disk; text is always QString in memory and
// converted on every read and write. Our exchange, update, Medstat and demography tables keep text
// in the DOS code page 866; Windows1251 is for tables whose text is stored in the Windows code page.
enum class CodePage { Oem866, Windows1251 };

// The language-driver byte of the table header for a code page (what our writer puts there).
quint8 languageDriver(CodePage codePage);
// The code page a language-driver byte names, when it is one we read: 0x26 and 0x65 are code page
// 866, 0xC9 and 0x57 are 1251; any other byte (0 too: no mark) gives nullopt.
std::optional<CodePage> codePageOfLanguageDriver(quint8 mark);
// The code page a language-driver byte names, in words for messages ("1252 (Windows, западная
// Европа)"); empty for a byte that names none we know of.
QString languageDriverName(quint8 mark);

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
    Other = '?', // memo, general and any type this library does not interpret (read as raw text)
};

struct DbfField
{
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;
    char typeCode = 'C'; // the type letter as stored in the file (differs from type only for Other)

    static DbfField character(const QString& name, int width);
    static DbfField numeric(const QString& name, int width, int decimals = 0);
    static DbfField date(const QString& name);
    static DbfField logical(const QString& name);

    // Parses "NAME;N;15;2" (name; type letter; width; decimals) as the field lists of our update
    // files are written. Throws dbase::Error on a malformed text.
    static DbfField parse(QStringView description);

    bool isNumber() const { return type == FieldType::Numeric || type == FieldType::Float; }
};

} // namespace dbase
