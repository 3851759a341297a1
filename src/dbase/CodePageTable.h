// Fast byte <-> character tables for the single-byte code pages of dBase character fields, built
// once from the common text codecs. A table converts a field without creating a converter per value,
// which matters when an unload writes hundreds of thousands of records.
#pragma once

#include "dbase/DbfField.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace dbase {

class CodePageTable
{
public:
    static const CodePageTable& of(CodePage codePage);

    QString decode(const char* bytes, qsizetype size) const;
    // Appends the encoded text. A character the code page lacks is written as its nearest
    // equivalent where there is one (« and » as ", — as -, … as ..., the Ukrainian І as I), else '?'.
    void encode(QStringView text, QByteArray& out) const;
    // The text as it reads back once written: equal to text when the code page holds all of it.
    QString stored(QStringView text) const;

private:
    explicit CodePageTable(CodePage codePage);

    std::array<char16_t, 256> m_toUnicode{};
    std::array<unsigned char, 65536> m_fromUnicode{}; // 0 = not in the code page (except U+0000)
};

} // namespace dbase
