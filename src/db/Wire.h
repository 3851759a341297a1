// Texts on the wire of a WIN1251 connection. The same conversion as codec::toCp1251/fromCp1251,
// with the converters kept between calls (they are costly to open) and plain ASCII passed straight.
#pragma once

#include <QByteArray>
#include <QString>

namespace db::detail {

QByteArray toWire(const QString& text);
QString fromWire(const QByteArray& bytes);
inline QString fromWire(const char* text)
{
    return fromWire(QByteArray(text));
}

} // namespace db::detail
