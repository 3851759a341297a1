// Conversions between QString and the two single-byte code pages the system stores text in:
// Windows-1251 (database connection, configuration files, control-sheet texts) and code page 866
// (character fields of exchange and update dBase files).
#pragma once

#include <QByteArray>
#include <QString>

namespace codec {

QString fromCp1251(const QByteArray& bytes);
QByteArray toCp1251(const QString& text);

QString fromCp866(const QByteArray& bytes);
QByteArray toCp866(const QString& text);

// Re-encodes Windows-1251 bytes as code page 866 bytes and back (dBase "ASCII translation").
QByteArray cp1251ToCp866(const QByteArray& bytes);
QByteArray cp866ToCp1251(const QByteArray& bytes);

} // namespace codec
