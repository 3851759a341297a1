/*
 * Keeps the message as a QString and as std::string for what(); paths in messages get native
 * separators.
 */
#include "dbase/Error.h"

#include <QDir>

namespace dbase {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

QString displayPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace dbase
