/*
 * Checks the Cyrillic code-page conversions. The whole А to я range, with Ё, ё, № and Latin text,
 * round-trips through Windows-1251 and code page 866. The two byte forms convert into each other,
 * and a few known bytes match.
 */
#include "common/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, WholeCyrillicRangeRoundTripsThroughBothCodePages)
{
    QString all;
    for (char16_t c = u'А'; c <= u'я'; ++c)
        all.append(QChar(c));
    all += QStringLiteral("Ёё№ Latin 0123");

    const QByteArray cp1251 = codec::toCp1251(all);
    // Equal sizes show one byte per character, with nothing dropped or expanded.
    ASSERT_EQ(cp1251.size(), all.size());
    EXPECT_EQ(codec::fromCp1251(cp1251), all);

    const QByteArray cp866 = codec::toCp866(all);
    ASSERT_EQ(cp866.size(), all.size());
    EXPECT_EQ(codec::fromCp866(cp866), all);
    EXPECT_EQ(codec::cp866ToCp1251(codec::cp1251ToCp866(cp1251)), cp1251);
}

TEST(TextCodec, KnownBytes)
{
    // "А" is 0xC0 in Windows-1251 and 0x80 in code page 866; "я" is 0xFF and 0xEF.
    EXPECT_EQ(codec::toCp1251(QStringLiteral("Ая")), QByteArray("\xC0\xFF"));
    EXPECT_EQ(codec::toCp866(QStringLiteral("Ая")), QByteArray("\x80\xEF"));
    EXPECT_EQ(codec::fromCp866(QByteArray("\xF0\xF1")), QStringLiteral("Ёё"));
}

} // namespace
