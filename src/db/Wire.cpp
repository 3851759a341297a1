/*
 * Converts text to and from the WIN1251 bytes that a connection uses. Pure ASCII is copied through
 * Latin-1, which gives the same bytes for those characters. Other text goes through a per-thread
 * Qt converter, or through the codec functions when Qt cannot open windows-1251.
 */
#include "db/Wire.h"

#include "common/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace db::detail {

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray toWire(const QString& text)
{
    if (isAscii(text))
        return text.toLatin1();
    // One converter per thread, because a converter object is not meant to be shared across
    // threads.
    thread_local QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return codec::toCp1251(text);
    return encoder.encode(text);
}

QString fromWire(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return codec::fromCp1251(bytes);
    return decoder.decode(bytes);
}

} // namespace db::detail
