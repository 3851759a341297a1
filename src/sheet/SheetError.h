// The one exception type of the sheet component: bad arguments that cannot be ignored (a sheet name
// already in use) and files that cannot be read or written.
#pragma once

#include <QString>
#include <stdexcept>

namespace sheet {

class SheetError : public std::runtime_error
{
public:
    explicit SheetError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace sheet
