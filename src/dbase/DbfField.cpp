/*
 * Maps the two supported code pages to the table header's language-driver byte and back, names any
 * known language-driver byte in Russian for messages, and builds field descriptions either
 * directly or from the semicolon-separated text of update files. The code-page mapping is two-way:
 * the byte written for a code page is always one of those read back as the same page. Parsing goes
 * through the same factories as direct construction, so a field gets the same width and type
 * letter either way.
 */
#include "dbase/DbfField.h"

#include "dbase/Error.h"

#include <QList>

namespace dbase {

quint8 languageDriver(CodePage codePage)
{
    // 0x26 for 866 and 0xC9 for 1251; codePageOfLanguageDriver maps both back to the same page, so
    // a table written here reads back with its own code page.
    return codePage == CodePage::Oem866 ? 0x26 : 0xC9;
}

std::optional<CodePage> codePageOfLanguageDriver(quint8 mark)
{
    switch (mark) {
    case 0x26:
    case 0x65: return CodePage::Oem866;
    case 0xC9:
    case 0x57: return CodePage::Windows1251;
    default: return std::nullopt;
    }
}

QString languageDriverName(quint8 mark)
{
    struct Known
    {
        quint8 mark;
        const char* name;
    };
    // The language drivers dBase and FoxPro write, by the code page they stand for.
    static const Known known[] = {
        {0x01, "437 (DOS, США)"},
        {0x02, "850 (DOS, многоязычная)"},
        {0x03, "1252 (Windows, западная Европа)"},
        {0x04, "10000 (Macintosh)"},
        {0x08, "865 (DOS, Дания)"},
        {0x09, "437 (DOS, Нидерланды)"},
        {0x0A, "850 (DOS, Нидерланды)"},
        {0x0B, "437 (DOS, Финляндия)"},
        {0x0D, "437 (DOS, Франция)"},
        {0x0E, "850 (DOS, Франция)"},
        {0x0F, "437 (DOS, Германия)"},
        {0x10, "850 (DOS, Германия)"},
        {0x11, "437 (DOS, Италия)"},
        {0x12, "850 (DOS, Италия)"},
        {0x13, "932 (японская)"},
        {0x14, "850 (DOS, Испания)"},
        {0x15, "437 (DOS, Швеция)"},
        {0x16, "850 (DOS, Швеция)"},
        {0x17, "865 (DOS, Норвегия)"},
        {0x18, "437 (DOS, Испания)"},
        {0x19, "437 (DOS, Англия)"},
        {0x1A, "850 (DOS, Англия)"},
        {0x1B, "437 (DOS, США)"},
        {0x1C, "863 (DOS, Канада)"},
        {0x1D, "850 (DOS, Франция)"},
        {0x1F, "852 (DOS, Чехия)"},
        {0x22, "852 (DOS, Венгрия)"},
        {0x23, "852 (DOS, Польша)"},
        {0x24, "860 (DOS, Португалия)"},
        {0x25, "850 (DOS, Португалия)"},
        {0x37, "850 (DOS, США)"},
        {0x40, "852 (DOS, Румыния)"},
        {0x4D, "936 (китайская упрощённая)"},
        {0x4E, "949 (корейская)"},
        {0x4F, "950 (китайская традиционная)"},
        {0x50, "874 (тайская)"},
        {0x58, "1252 (Windows, западная Европа)"},
        {0x59, "1252 (Windows, Испания)"},
        {0x64, "852 (DOS, восточная Европа)"},
        {0x66, "865 (DOS, северная Европа)"},
        {0x67, "861 (DOS, Исландия)"},
        {0x6A, "737 (DOS, греческая)"},
        {0x6B, "857 (DOS, турецкая)"},
        {0x6C, "863 (DOS, Канада)"},
        {0x78, "950 (китайская традиционная)"},
        {0x79, "949 (корейская)"},
        {0x7A, "936 (китайская упрощённая)"},
        {0x7B, "932 (японская)"},
        {0x7C, "874 (тайская)"},
        {0x7D, "1255 (Windows, иврит)"},
        {0x7E, "1256 (Windows, арабская)"},
        {0x86, "737 (DOS, греческая)"},
        {0x87, "852 (DOS, словенская)"},
        {0x88, "857 (DOS, турецкая)"},
        {0x96, "10007 (Macintosh, кириллица)"},
        {0x97, "10029 (Macintosh, восточная Европа)"},
        {0x98, "10006 (Macintosh, греческая)"},
        {0xC8, "1250 (Windows, восточная Европа)"},
        {0xCA, "1254 (Windows, турецкая)"},
        {0xCB, "1253 (Windows, греческая)"},
        {0xCC, "1257 (Windows, Прибалтика)"},
    };
    // A linear scan that returns the first matching mark. The list holds none of the four bytes
    // codePageOfLanguageDriver accepts (0x26, 0x65, 0xC9, 0x57), so those fall through to the next
    // step.
    for (const Known& k : known)
        if (k.mark == mark)
            return QString::fromUtf8(k.name);
    if (const auto page = codePageOfLanguageDriver(mark))
        return *page == CodePage::Oem866 ? QStringLiteral("866 (DOS, русская)")
                                         : QStringLiteral("1251 (Windows, кириллица)");
    // Reached for 0 (no mark) and any byte in neither table.
    return {};
}

DbfField DbfField::character(const QString& name, int width)
{
    return {name, FieldType::Character, width, 0, 'C'};
}

DbfField DbfField::numeric(const QString& name, int width, int decimals)
{
    return {name, FieldType::Numeric, width, decimals, 'N'};
}

DbfField DbfField::date(const QString& name)
{
    // Date and logical widths are fixed (8 and 1), whatever a description gives.
    return {name, FieldType::Date, 8, 0, 'D'};
}

DbfField DbfField::logical(const QString& name)
{
    return {name, FieldType::Logical, 1, 0, 'L'};
}

DbfField DbfField::parse(QStringView description)
{
    const QList<QStringView> parts = description.split(u';');
    bool widthOk = false;
    bool decimalsOk = false;
    // Fields are read only when the text splits into exactly four parts; otherwise the ok flags
    // stay false and the check below throws. Example: "NAME;N;15;2" gives width 15 and decimals 2,
    // while "NAME;N;15" throws.
    const int width = parts.size() == 4 ? parts[2].trimmed().toInt(&widthOk) : 0;
    const int decimals = parts.size() == 4 ? parts[3].trimmed().toInt(&decimalsOk) : 0;
    const QStringView type = parts.size() == 4 ? parts[1].trimmed() : QStringView();
    // Decimals must be an integer even for C, D and L, where they are then ignored; the type must
    // be a single letter and the name non-blank.
    if (!widthOk || !decimalsOk || type.size() != 1 || parts[0].trimmed().isEmpty())
        throw Error(QStringLiteral("Неверное описание поля \"%1\"").arg(description));
    const QString name = parts[0].trimmed().toString();
    // toUpper lets "n" stand for N.
    switch (type.front().toUpper().unicode()) {
    case 'C': return character(name, width);
    case 'N': return numeric(name, width, decimals);
    // Float has no factory, so it is built here with its stored letter 'F'.
    case 'F': return {name, FieldType::Float, width, decimals, 'F'};
    case 'D': return date(name);
    case 'L': return logical(name);
    // Any other letter, such as M, throws, so parse never produces FieldType::Other.
    default: throw Error(QStringLiteral("Неизвестный тип поля в описании \"%1\"").arg(description));
    }
}

} // namespace dbase
