/*
 * Hashes the password's bytes from codec::toCp1251 with MD5 and returns the 32 hexadecimal digits
 * in upper case.
 */
#include "common/PasswordDigest.h"

#include "common/TextCodec.h"

#include <QCryptographicHash>

namespace common {

QString passwordDigest(const QString& password)
{
    const QByteArray hash = QCryptographicHash::hash(codec::toCp1251(password), QCryptographicHash::Md5);
    return QString::fromLatin1(hash.toHex()).toUpper();
}

} // namespace common
