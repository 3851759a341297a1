#include "common/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Exponents beyond this are kept at it: such a number fits no figure anyway, and its digits are
// never written out.
constexpr int kExponentLimit = 100000;

// Spaces, tabs and the two no-break space characters count as blanks, so digits grouped with them
// read as one number.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('\t');
}

} // namespace

DecimalNumber::DecimalNumber(bool negative, std::string digits, int exponent)
    : m_negative(negative), m_digits(std::move(digits)), m_exponent(exponent)
{
    normalise();
}

void DecimalNumber::normalise()
{
    // Example: digits "00120" with exponent -3 lose the leading zeros, giving "120". The last
    // non-zero digit is at index 1, so the exponent rises by 1 to -2 and the digits become "12",
    // which is 0.12.
    const std::size_t first = m_digits.find_first_not_of('0');
    // All zeros, or no digits, become the single zero form. The sign is dropped so that -0 equals
    // 0.
    if (first == std::string::npos) {
        m_digits.clear();
        m_negative = false;
        m_exponent = 0;
        return;
    }
    m_digits.erase(0, first);
    const std::size_t last = m_digits.find_last_not_of('0');
    m_exponent += int(m_digits.size() - 1 - last);
    m_digits.resize(last + 1);
}

std::optional<DecimalNumber> DecimalNumber::read(const QString& text)
{
    bool negative = false;
    std::string digits;
    int fraction = 0;
    bool point = false, anyDigit = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Blanks between digits are skipped, but a sign is accepted only before the first digit.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isBlank(c))
            continue;
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // A second separator rejects the text, as in "1.234,5", rather than guessing which one
            // is the decimal point.
            if (point)
                return std::nullopt;
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += char(c.unicode());
            anyDigit = true;
            if (point)
                ++fraction;
        } else {
            // The first other character ends the digits. After that only an exponent and trailing
            // blanks may follow.
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        skipBlanks();
        bool negativeExponent = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativeExponent = text[i] == QLatin1Char('-');
            ++i;
        }
        bool exponentDigit = false;
        for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
            // The value is clamped on each digit, so a long run of exponent digits cannot overflow
            // the long.
            exponent = std::min<long>(exponent * 10 + (text[i].unicode() - '0'), kExponentLimit);
            exponentDigit = true;
        }
        if (!exponentDigit)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    skipBlanks();
    if (i != n)
        return std::nullopt;
    // Digits after the separator lower the exponent: "12,345" gives 12345 with exponent -3, and
    // "1.5e2" gives 15 with exponent 1, which is 150.
    return DecimalNumber(negative, std::move(digits), int(exponent) - fraction);
}

DecimalNumber DecimalNumber::fromDouble(double value)
{
    if (!std::isfinite(value) || value == 0)
        return {};
    // Whole numbers (most figures are) need no rounding: their digits come straight from the integer.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return fromScaled(std::int64_t(value), 0);
    // 15 significant digits, correctly rounded from the binary value.
    char buf[64];
    // Scientific form with 14 decimals gives 15 significant digits. For example,
    // "1.23450000000000e+02" yields those digits and exponent 2 - 14 = -12, which normalise turns
    // into 12345 × 10^-2.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    digits.reserve(15);
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    return DecimalNumber(negative, std::move(digits), exponent - 14);
}

DecimalNumber DecimalNumber::shortest(double value)
{
    if (!std::isfinite(value) || value == 0)
        return {};
    char buf[64];
    // Without a precision, to_chars writes the shortest round-tripping form. "1.5e+02" gives
    // digits "15" and exponent 2 - 2 + 1 = 1, which is 150.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    return DecimalNumber(negative, digits, exponent - int(digits.size()) + 1);
}

DecimalNumber DecimalNumber::fromScaled(std::int64_t units, int scale)
{
    const bool negative = units < 0;
    // The magnitude is negated in unsigned arithmetic, so the most negative int64 still gets a
    // correct magnitude.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    // Example: units 123500 with scale 4 is "123500" × 10^-4, which normalises to 1235 × 10^-2,
    // that is 12.35.
    return DecimalNumber(negative, std::string(buf, res.ptr), -scale);
}

DecimalNumber DecimalNumber::rounded(int decimals) const
{
    // A value with no more decimals than asked for is returned unchanged.
    if (isZero() || m_exponent >= -decimals)
        return *this;
    // Digits that stay: those down to 10^-decimals.
    const long keep = long(m_digits.size()) + m_exponent + decimals;
    // Example: 0.001 at 1 decimal has keep -1, so it is zero. Another: 0.05 at 1 decimal has keep
    // 0, and the dropped '5' rounds an empty string up to "1" × 10^-1.
    if (keep < 0)
        return {};
    std::string kept = m_digits.substr(0, std::size_t(keep));
    // Only the first dropped digit decides. The magnitude is rounded and the sign kept, so halves
    // go away from zero: -12.345 becomes -12.35.
    const bool up = m_digits[std::size_t(keep)] >= '5';
    if (up) {
        long i = long(kept.size()) - 1;
        // The carry runs through trailing nines: 9.96 at 1 decimal keeps "99", which becomes "00"
        // and then "100" × 10^-1, that is 10.
        while (i >= 0 && kept[std::size_t(i)] == '9') {
            kept[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[std::size_t(i)];
    }
    return DecimalNumber(m_negative, std::move(kept), -decimals);
}

std::optional<std::int64_t> DecimalNumber::scaled(int scale, int precision) const
{
    if (isZero())
        return 0;
    // A negative m_exponent + scale means digits below 10^-scale remain, so the scaled value would
    // not be whole.
    if (precision < 1 || precision > 18 || m_exponent + scale < 0)
        return std::nullopt;
    // Example: 12.35 is 1235 × 10^-2, so with scale 4 the length is 4 - 2 + 4 = 6 digits, giving
    // 123500. Values with more than `precision` digits are refused.
    const long length = long(m_digits.size()) + m_exponent + scale; // digits of the whole number
    if (length > precision)
        return std::nullopt;
    // With at most 18 digits the units stay below 10^18 and fit in an int64.
    std::int64_t units = 0;
    for (const char d : m_digits)
        units = units * 10 + (d - '0');
    for (long z = 0; z < long(m_exponent) + scale; ++z)
        units *= 10;
    return m_negative ? -units : units;
}

DecimalNumber DecimalNumber::percent() const
{
    if (isZero())
        return *this;
    // Multiplying by 100 only moves the exponent; the digits stay the same.
    return DecimalNumber(m_negative, m_digits, m_exponent + 2);
}

double DecimalNumber::toDouble() const
{
    if (isZero())
        return 0;
    // Up to 15 digits and a power of ten up to 10^22 are exact doubles, so one multiplication or
    // division gives the nearest double (every stored figure takes this way).
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (m_digits.size() <= 15 && m_exponent >= -22 && m_exponent <= 22) {
        std::int64_t units = 0;
        for (const char d : m_digits)
            units = units * 10 + (d - '0');
        const double whole = double(units);
        // Example: 12.35 is 1235 / 1e2.
        const double value = m_exponent >= 0 ? whole * kPowers[m_exponent] : whole / kPowers[-m_exponent];
        return m_negative ? -value : value;
    }
    // Longer digit strings, or larger powers, go through from_chars on text such as "1235e-2". An
    // out-of-range result becomes infinity for large exponents and 0 for small ones.
    const std::string text = m_digits + 'e' + std::to_string(m_exponent);
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range)
        value = m_exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return m_negative ? -value : value;
}

QString DecimalNumber::toString(QChar separator) const
{
    return toFixed(decimals(), separator);
}

QString DecimalNumber::toFixed(int decimals, QChar separator) const
{
    // Whole digits, then the decimals padded with zeros.
    std::string whole, fraction;
    // Examples: 12345 × 10^-3 has point 2, giving "12" and "345". 5 × 10^-3 has point -2, giving
    // "0" and "005". 12 × 10^2 has point 4, giving "1200". Zero gives "0" with no fraction.
    const long point = long(m_digits.size()) + m_exponent; // digits before the point
    if (point <= 0) {
        whole = "0";
        fraction = std::string(std::size_t(-point), '0') + m_digits;
    } else if (point >= long(m_digits.size())) {
        whole = m_digits + std::string(std::size_t(point - long(m_digits.size())), '0');
    } else {
        whole = m_digits.substr(0, std::size_t(point));
        fraction = m_digits.substr(std::size_t(point));
    }
    if (whole.empty())
        whole = "0";
    // Zeros are only appended, never removed, so `decimals` must not be below decimals().
    if (long(fraction.size()) < decimals)
        fraction.append(std::size_t(decimals - long(fraction.size())), '0');
    QString out;
    out.reserve(int(whole.size() + fraction.size() + 2));
    if (m_negative)
        out += QLatin1Char('-');
    out += QLatin1String(whole.data(), qsizetype(whole.size()));
    if (!fraction.empty()) {
        out += separator;
        out += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    }
    return out;
}
