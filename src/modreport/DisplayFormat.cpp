// How a memo shows the values of its field expressions.
#include "modreport/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace modreport {

namespace {

// An empty separator stands for the current locale's decimal point, so templates that name no
// separator follow the system setting.
QString separatorOrLocale(const QString& separator)
{
    return separator.isEmpty() ? QLocale().decimalPoint() : separator;
}

// Shortest text of a floating point number, up to 15 significant digits.
QString plainNumber(double value)
{
    // The 'g' form with 15 significant digits drops trailing zeros and the point, so 2.50 gives
    // "2.5" and 3.0 gives "3".
    return QString::number(value, 'g', 15);
}

// Puts a space before every group of three integer digits, counted from the point. For example
// "-1234567.50" has its sign taken off first so it is not counted as a digit, then becomes "-1 234
// 567.50".
QString withThousands(const QString& digits)
{
    // digits: optional "-", integer part, optional ".fraction"
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? digits : digits.left(point);
    const QString rest = point < 0 ? QString() : digits.mid(point);
    const bool negative = integer.startsWith(QLatin1Char('-'));
    if (negative)
        integer.remove(0, 1);
    // Inserting from the right keeps the lower positions valid. For "1234567", spaces go in at 4
    // and then at 1. The test i > 0 keeps a space from going before the first digit.
    for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
        integer.insert(i, QLatin1Char(' '));
    return (negative ? QStringLiteral("-") : QString()) + integer + rest;
}

} // namespace

DisplayFormat DisplayFormat::numeric(const QString& formatString, const QString& decimalSeparator)
{
    DisplayFormat format;
    format.m_kind = Kind::Numeric;
    format.m_formatString = formatString;
    format.m_decimalSeparator = decimalSeparator;
    return format;
}

// Only the separator is set; the kind stays Text from the default member value.
DisplayFormat DisplayFormat::text(const QString& decimalSeparator)
{
    DisplayFormat format;
    format.m_decimalSeparator = decimalSeparator;
    return format;
}

QString DisplayFormat::formatNumber(double value, const QString& formatString,
                                    const QString& decimalSeparator)
{
    const QString separator = separatorOrLocale(decimalSeparator);
    QString out;
    const qsizetype n = formatString.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = formatString.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && formatString.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        bool leftAlign = false;
        // A '-' right after '%' left-justifies within the width instead of right-justifying.
        if (j < n && formatString.at(j) == QLatin1Char('-')) {
            leftAlign = true;
            ++j;
        }
        int width = 0;
        while (j < n && formatString.at(j).isDigit())
            width = width * 10 + formatString.at(j++).digitValue();
        // A precision of -1 means none was written; each type then picks its own default below.
        int precision = -1;
        if (j < n && formatString.at(j) == QLatin1Char('.')) {
            ++j;
            precision = 0;
            while (j < n && formatString.at(j).isDigit())
                precision = precision * 10 + formatString.at(j++).digitValue();
        }
        // A specification cut off before its type letter is copied unchanged to the output.
        if (j >= n) {
            out += formatString.mid(i);
            break;
        }
        // Type letters are case-insensitive, so "%F" works like "%f".
        const QChar type = formatString.at(j).toLower();
        QString text;
        switch (type.unicode()) {
        // The value is rounded to the nearest integer, with halves rounded away from zero, so 2.5
        // gives 3. A precision pads with leading zeros: "%.4d" with 42 gives "0042".
        case 'd':
        case 'u':
            text = QString::number(static_cast<qlonglong>(std::llround(value)));
            if (precision > 0 && text.size() < precision)
                text = text.rightJustified(precision, QLatin1Char('0'));
            break;
        // Without a precision, 'f' and 'n' show two decimals.
        case 'f': text = QString::number(value, 'f', precision < 0 ? 2 : precision); break;
        case 'n': text = withThousands(QString::number(value, 'f', precision < 0 ? 2 : precision)); break;
        case 'e': text = QString::number(value, 'e', precision < 0 ? 15 : precision); break;
        // For 'g', a precision of 0 is treated like a missing one and gives 15 significant digits.
        case 'g': text = QString::number(value, 'g', precision <= 0 ? 15 : precision); break;
        case 's': text = plainNumber(value); break;
        // An unknown type letter keeps the whole specification as written, so "%5x" stays "%5x".
        default:
            // Not a conversion we know: keep the text as written.
            out += formatString.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // Integer results contain no point. For every other type, each '.' becomes the chosen
        // separator.
        if (type != QLatin1Char('d') && type != QLatin1Char('u'))
            text.replace(QLatin1Char('.'), separator);
        // The width only pads the text; a longer text is never cut.
        if (text.size() < width)
            text = leftAlign ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
        i = j + 1;
    }
    return out;
}

// Invalid and null values both show as an empty text, whatever the kind.
QString DisplayFormat::apply(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const auto type = value.metaType().id();
    const bool isFloat = type == QMetaType::Double || type == QMetaType::Float;
    const bool isInteger = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                           type == QMetaType::ULongLong || type == QMetaType::Short ||
                           type == QMetaType::Long;
    // Numeric values are converted directly. Other values are trimmed, have ',' replaced by '.',
    // and are then parsed, so the text "1,5" formats as 1.5. Text that does not parse is shown as
    // it is.
    if (m_kind == Kind::Numeric) {
        bool ok = isFloat || isInteger;
        double number = 0;
        if (ok) {
            number = value.toDouble();
        } else {
            QString text = value.toString().trimmed();
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            number = text.toDouble(&ok);
        }
        if (ok)
            return formatNumber(number, m_formatString, m_decimalSeparator);
        return value.toString();
    }
    // In Text kind only floating point values change their separator. Integers keep their plain
    // text, and dates use the locale's short format.
    if (isFloat) {
        QString text = plainNumber(value.toDouble());
        return text.replace(QLatin1Char('.'), separatorOrLocale(m_decimalSeparator));
    }
    if (type == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    if (type == QMetaType::QDateTime)
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    return value.toString();
}

} // namespace modreport
