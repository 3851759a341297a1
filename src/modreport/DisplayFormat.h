// How a memo shows the values of its field expressions: as they are, or as numbers through a
// format string ("%2.1f", "%g", "%d", "%e", "%n", with width and precision) and a decimal
// separator of the template's choice.
#pragma once

#include <QString>
#include <QVariant>

namespace modreport {

class DisplayFormat
{
public:
    enum class Kind { Text, Numeric };

    DisplayFormat() = default;
    static DisplayFormat numeric(const QString& formatString, const QString& decimalSeparator = {});
    // Values shown as they are; floating point values with the given decimal separator.
    static DisplayFormat text(const QString& decimalSeparator);

    Kind kind() const { return m_kind; }
    const QString& formatString() const { return m_formatString; }
    // Empty means the locale's separator.
    const QString& decimalSeparator() const { return m_decimalSeparator; }

    // The text shown for a value; null values show as an empty text.
    QString apply(const QVariant& value) const;

    // Formats one number through a format string; the separator replaces the point.
    static QString formatNumber(double value, const QString& formatString, const QString& decimalSeparator);

private:
    Kind m_kind = Kind::Text;
    QString m_formatString;
    QString m_decimalSeparator;
};

} // namespace modreport
