// The one exception type of the dbase library: a damaged table, a value that does not fit, a ZIP
// archive that cannot be read or written. The message is meant for the person and names the file.
#pragma once

#include <QString>

#include <stdexcept>

namespace dbase {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The file's path as the person sees it, for messages.
QString displayPath(const QString& path);

} // namespace dbase
