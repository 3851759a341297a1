#include "dbase/CodePageTable.h"

#include "common/TextCodec.h"

namespace dbase {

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
        } else {
            const unsigned char b = m_fromUnicode[c];
            dst[n++] = b != 0 ? char(b) : '?';
        }
    }
    out.resize(start + n);
}

} // namespace dbase
