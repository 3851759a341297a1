// Password digests as stored in polzovat: upper-case hexadecimal MD5 of the Windows-1251 bytes.
#pragma once

#include <QString>

namespace common {

QString passwordDigest(const QString& password);

} // namespace common
