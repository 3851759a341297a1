// The one exception type of the report engine and the monthly report program: a user-readable
// message (template file errors, unknown datasets or fields, data-access errors of a report step).
#pragma once

#include <QString>

#include <stdexcept>

namespace modreport {

class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace modreport
