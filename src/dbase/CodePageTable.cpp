#include "dbase/CodePageTable.h"

#include "common/TextCodec.h"

namespace dbase {

namespace {

// What is written for a character that a code page may lack: the nearest one of the same use
// (quotes, dashes, spaces, letters of neighbouring alphabets). Empty: none, the character is lost.
QStringView nearest(char16_t c)
{
    switch (c) {
    case u'\u00AB': // «
    case u'\u00BB': // »
    case u'\u201C': // “
    case u'\u201D': // ”
    case u'\u201E': // „
    case u'\u201F':
    case u'\u2033': return u"\"";
    case u'\u2018': // ‘
    case u'\u2019': // ’
    case u'\u201A':
    case u'\u201B':
    case u'\u2032': return u"'";
    case u'\u2010':
    case u'\u2011':
    case u'\u2012':
    case u'\u2013': // –
    case u'\u2014': // —
    case u'\u2015':
    case u'\u2212': return u"-";
    case u'\u2026': return u"..."; // …
    case u'\u00A0':
    case u'\u2007':
    case u'\u2009':
    case u'\u202F': return u" ";
    case u'\u2022': return u"*";      // •
    case u'\u0406': return u"I";      // І
    case u'\u0456': return u"i";      // і
    case u'\u0490': return u"\u0413"; // Ґ as Г
    case u'\u0491': return u"\u0433"; // ґ as г
    default: return {};
    }
}

} // namespace

const CodePageTable& CodePageTable::of(CodePage codePage)
{
    static const CodePageTable oem(CodePage::Oem866);
    static const CodePageTable windows(CodePage::Windows1251);
    return codePage == CodePage::Oem866 ? oem : windows;
}

CodePageTable::CodePageTable(CodePage codePage)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString text = codePage == CodePage::Oem866 ? codec::fromCp866(byte) : codec::fromCp1251(byte);
        // Bytes the code page leaves undefined read as the replacement character.
        const char16_t c = text.size() == 1 ? char16_t(text.front().unicode()) : u'\uFFFD';
        m_toUnicode[b] = b < 0x80 ? char16_t(b) : c;
    }
    // Fill from the top down so that, should two bytes read as one character, the lower byte wins.
    for (int b = 255; b > 0; --b) {
        if (m_toUnicode[b] != u'\uFFFD')
            m_fromUnicode[m_toUnicode[b]] = static_cast<unsigned char>(b);
    }
}

QString CodePageTable::decode(const char* bytes, qsizetype size) const
{
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(m_toUnicode[static_cast<unsigned char>(bytes[i])]);
    return text;
}

void CodePageTable::encode(QStringView text, QByteArray& out) const
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* dst = out.data() + start;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            dst[n++] = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            dst[n++] = '?'; // one character outside the code page, not two
            ++i;
        } else if (const unsigned char b = m_fromUnicode[c]; b != 0) {
            dst[n++] = char(b);
        } else {
            const QStringView substitute = nearest(c);
            bool written = !substitute.isEmpty();
            for (const QChar s : substitute) {
                const char16_t u = s.unicode();
                written = written && (u < 0x80 || m_fromUnicode[u] != 0);
            }
            if (!written) {
                dst[n++] = '?';
                continue;
            }
            // A substitute may be longer than the character ("..." for …).
            out.resize(out.size() + substitute.size() - 1);
            dst = out.data() + start;
            for (const QChar s : substitute) {
                const char16_t u = s.unicode();
                dst[n++] = u < 0x80 ? char(u) : char(m_fromUnicode[u]);
            }
        }
    }
    out.resize(start + n);
}

QString CodePageTable::stored(QStringView text) const
{
    QByteArray bytes;
    encode(text, bytes);
    return decode(bytes.constData(), bytes.size());
}

} // namespace dbase
