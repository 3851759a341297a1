/*
 * Implements numfmt on two digit-string helpers: shortestDecimal turns a double into its shortest
 * round-trip digits and a point position through std::to_chars, and roundedDigits rounds those
 * digits half to even at a given decimal place. roundHalfEven and scaledRoundHalfEven build on
 * both, so rounding follows the decimal text of a value rather than its binary expansion. toNumber
 * and readNumber copy typed text into the ASCII form std::from_chars reads, and formatGeneral
 * prints 15 significant digits with the chosen separator.
 */
#include "common/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace numfmt {
namespace {

// A finite double as its shortest decimal digits: value = ±0.d1d2...dn × 10^point.
struct Decimal
{
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int point = 0;
};

Decimal shortestDecimal(double value)
{
    Decimal d;
    char buf[64];
    // Scientific form without a precision gives the shortest digits that read back as the same
    // double, e.g. 2.675 becomes "2.675e+00".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string text(buf, res.ptr);
    std::size_t pos = 0;
    if (text[pos] == '-') {
        d.negative = true;
        ++pos;
    }
    const std::size_t e = text.find('e');
    for (std::size_t i = pos; i < e; ++i) {
        if (text[i] != '.')
            d.digits += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));
    // The mantissa has one digit before its point, so under the 0.d1d2... convention point is the
    // exponent plus one: "1.5e-07" gives digits "15" and point -6.
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero strips to no digits, and point is reset so that zero has a single form.
    if (d.digits.empty())
        d.point = 0;
    return d;
}

// The digits of round(|value| × 10^decimals), halves to even, without leading zeros ("0" for zero).
std::string roundedDigits(const Decimal& d, int decimals)
{
    // keep counts the digits left of the rounding place: 2.675 (digits "2675", point 1) at 2
    // decimals keeps 3, "267".
    const long keep = static_cast<long>(d.point) + decimals; // digits of d that stay
    const long n = static_cast<long>(d.digits.size());
    if (n == 0)
        return "0";
    std::string kept;
    bool up = false;
    // All digits stay and zeros pad the rest: 1.5 at 2 decimals gives "150".
    if (keep >= n) {
        kept = d.digits + std::string(static_cast<std::size_t>(keep - n), '0');
    } else if (keep < 0) {
        kept = "0";
    } else {
        kept = d.digits.substr(0, static_cast<std::size_t>(keep));
        const char first = d.digits[static_cast<std::size_t>(keep)];
        const bool restNonZero = keep + 1 < n; // trailing zeros were stripped
        // Above half, or a 5 followed by more digits, rounds up; a bare 5 is a tie and rounds up
        // only after an odd kept digit: "2675" keeping 3 gives "268", "2665" gives "266".
        if (first > '5' || (first == '5' && restNonZero))
            up = true;
        else if (first == '5')
            up = !kept.empty() && ((kept.back() - '0') % 2 == 1);
        // With no digit kept the result starts from "0", so rounding up gives "1", as for 0.6 at 0
        // decimals.
        if (kept.empty())
            kept = "0";
    }
    if (up) {
        // The carry runs through trailing nines: "1299" becomes "1300" and "999" becomes "1000".
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    const std::size_t firstNonZero = kept.find_first_not_of('0');
    return firstNonZero == std::string::npos ? std::string("0") : kept.substr(firstNonZero);
}

} // namespace

QChar decimalSeparator(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // An empty decimal-point string falls back to '.'; otherwise only its first character is used.
    return point.isEmpty() ? QChar('.') : point.front();
}

std::optional<double> toNumber(const QString& text, QChar separator)
{
    const QString t = text.trimmed();
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(t.size()));
    int i = 0;
    const int n = static_cast<int>(t.size());
    // A '+' is consumed and dropped; a '-' is copied, then removed again before from_chars and
    // applied to the result.
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    // Only ASCII digits are taken; other Unicode digits pass isDigit but from_chars cannot read
    // them.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        ascii += static_cast<char>(t[i].unicode());
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t[i] == separator) {
        ascii += '.';
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ascii += static_cast<char>(t[i].unicode());
            ++i;
            ++mantissaDigits;
        }
    }
    // At least one digit is needed before or after the separator: "5," and ",5" pass, "," and "-"
    // fail.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            ascii += static_cast<char>(t[i].unicode());
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ascii += static_cast<char>(t[i].unicode());
            ++i;
            ++exponentDigits;
        }
        // An 'e' without exponent digits, as in "1e" or "1e+", rejects the whole text.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a group separator or a second separator, means the text is not a
    // number.
    if (i != n)
        return std::nullopt;
    double value = 0;
    const char* begin = ascii.data();
    if (*begin == '-')
        ++begin; // from_chars takes no '+', and we add the sign ourselves for symmetry
    auto res = std::from_chars(begin, ascii.data() + ascii.size(), value);
    // from_chars reports an out-of-range value as an error, so "1e999" gives nothing.
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return ascii.front() == '-' ? -value : value;
}

std::optional<double> readNumber(const QString& text, const QLocale& locale)
{
    // Blank input is 0 here; toNumber alone would reject it.
    if (text.trimmed().isEmpty())
        return 0.0;
    const QChar separator = decimalSeparator(locale);
    if (auto v = toNumber(text, separator))
        return v;
    // A single retry: with a "," locale "1.5" is read as "1,5", with a "." locale "1,5" as "1.5";
    // a text holding both characters has only its dots replaced.
    QString retry = text;
    if (text.contains('.'))
        retry.replace('.', ',');
    else if (text.contains(','))
        retry.replace(',', '.');
    else
        return std::nullopt;
    return toNumber(retry, separator);
}

std::optional<int> formatDecimals(const QString& format)
{
    const QString f = format.trimmed();
    // Only these exact strings, after trimming, are recognised.
    if (f == "0")
        return 0;
    if (f == "0.0" || f == "0,0")
        return 1;
    if (f == "0.00" || f == "0,00")
        return 2;
    return std::nullopt;
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return value;
    // A whole number (most figures are) has nothing to round; zero comes back without its sign.
    if (std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value)
        return value == 0 ? 0.0 : value;
    // From here the value has a fraction or is at least 2^53; the rounded digits are read back as
    // digits × 10^-decimals, e.g. "268e-2" for 2.675 at 2 decimals.
    const Decimal d = shortestDecimal(value);
    const std::string digits = roundedDigits(d, decimals);
    std::string text = digits + "e-" + std::to_string(decimals);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    // The sign returns only on a non-zero result, so -0.001 at 2 decimals gives 0, not -0.
    return d.negative && result != 0 ? -result : result;
}

double roundToFormat(double value, const QString& format)
{
    const auto decimals = formatDecimals(format);
    return decimals ? roundHalfEven(value, *decimals) : value;
}

std::optional<std::int64_t> scaledRoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return std::nullopt;
    const Decimal d = shortestDecimal(value);
    const std::string digits = roundedDigits(d, decimals);
    // More than 19 digits cannot fit in int64; 19 digits still may not, which the comparison with
    // the maximum below catches.
    if (digits.size() > 19)
        return std::nullopt;
    std::uint64_t magnitude = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (res.ec != std::errc())
        return std::nullopt;
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > max)
        return std::nullopt;
    const auto m = static_cast<std::int64_t>(magnitude);
    return d.negative ? -m : m;
}

QString formatGeneral(double value, const QLocale& locale)
{
    return formatGeneral(value, decimalSeparator(locale));
}

QString formatGeneral(double value, QChar separator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // A whole number of at most 15 digits is written as it is.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::number(static_cast<qint64>(value));

    // 15 significant digits, correctly rounded from the binary value.
    char buf[64];
    // Precision 14 counts digits after the mantissa point, 15 in all: 0.1+0.2 gives
    // "3.00000000000000e-01", whose zeros are stripped to "3" and printed as "0,3".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));
    // Trailing zeros go, but at least one digit stays.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString out;
    if (negative)
        out += '-';
    const int n = static_cast<int>(digits.size());
    // Plain notation covers exponents -5 through 14; digits "15" with exponent -7 fall outside and
    // print as "1,5E-7".
    if (exponent >= -5 && exponent < 15) {
        const int point = exponent + 1;
        // For point 0 or less: "0", the separator, -point zeros and the digits; digits "15" with
        // exponent -3 give point -2 and "0,0015".
        if (point <= 0) {
            out += '0';
            out += separator;
            out += QString(-point, '0');
            out += QString::fromLatin1(digits.data(), n);
        } else if (point >= n) {
            out += QString::fromLatin1(digits.data(), n);
            out += QString(point - n, '0');
        } else {
            out += QString::fromLatin1(digits.data(), point);
            out += separator;
            out += QString::fromLatin1(digits.data() + point, n - point);
        }
    } else {
        out += QChar(digits[0]);
        if (n > 1) {
            out += separator;
            out += QString::fromLatin1(digits.data() + 1, n - 1);
        }
        out += 'E';
        // The exponent is written with no '+' and no padding, e.g. "1E20".
        out += QString::number(exponent);
    }
    return out;
}

} // namespace numfmt
