#include "common/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

// Qt's ICU-backed converters are used for both code pages; ICU knows them as "windows-1251" and
// "IBM866". A character that has no place in the code page becomes "?", as the Windows API does.
namespace codec {
namespace {

QString decode(const char* name, const QByteArray& bytes)
{
    QStringDecoder decoder(name);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}

QByteArray encode(const char* name, const QString& text)
{
    QStringEncoder encoder(name, QStringConverter::Flag::Stateless);
    Q_ASSERT(encoder.isValid());
    return encoder.encode(text);
}

} // namespace

QString fromCp1251(const QByteArray& bytes)
{
    return decode("windows-1251", bytes);
}

QByteArray toCp1251(const QString& text)
{
    return encode("windows-1251", text);
}

QString fromCp866(const QByteArray& bytes)
{
    return decode("IBM866", bytes);
}

QByteArray toCp866(const QString& text)
{
    return encode("IBM866", text);
}

QByteArray cp1251ToCp866(const QByteArray& bytes)
{
    return toCp866(fromCp1251(bytes));
}

QByteArray cp866ToCp1251(const QByteArray& bytes)
{
    return toCp1251(fromCp866(bytes));
}

} // namespace codec
