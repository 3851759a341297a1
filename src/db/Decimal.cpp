/*
 * Implements the arithmetic of Decimal, a 64-bit count of units with a scale. It covers rescaling
 * with rounding half away from zero, conversion to double and to text, and parsing of typed text.
 * It also builds a Decimal from a double through the shortest DecimalNumber of that double.
 * Equality compares two values after rescaling both to the larger scale.
 */
#include "db/Decimal.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace db {
namespace {

// 10^0 to 10^18, looked up: a load converts every figure it stores (25 a row).
constexpr auto kPowersOfTen = [] {
    // Filled at compile time; 10^18 is the largest power of ten a qint64 holds.
    std::array<qint64, 19> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// Exponents 0 to 18 come from the table; larger ones are multiplied out. A negative n gives 1, but
// every caller here passes a non-negative difference.
qint64 power10(int n)
{
    if (n >= 0 && n < int(kPowersOfTen.size()))
        return kPowersOfTen[size_t(n)];
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

Decimal Decimal::rescaled(int scale) const
{
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return Decimal(m_units * power10(scale - m_scale), scale);
    // C++ division truncates toward zero, so the remainder decides the rounding. 1235 at scale 3
    // to scale 1: divisor 100, q 12, r 35, 70 < 100, result 12 (1.2). 1250: r 50, 100 >= 100,
    // result 13 (1.3). -1250: q -12, r -50, result -13.
    const qint64 divisor = power10(m_scale - scale);
    qint64 q = m_units / divisor;
    const qint64 r = m_units % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += m_units < 0 ? -1 : 1;
    return Decimal(q, scale);
}

double Decimal::toDouble() const
{
    // Units below 2^53 and a power of ten up to 10^22 are both exact doubles, so their quotient is
    // the double nearest to the decimal (0.1 comes out as the double nearest to 0.1). Larger values
    // go through text, which gives the nearest double too.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr qint64 kExact = qint64(1) << 53;
    if (m_scale >= 0 && m_scale <= 22 && m_units > -kExact && m_units < kExact)
        return double(m_units) / kPowers[m_scale];
    return toString().toDouble();
}

QString Decimal::toString() const
{
    // A zero or negative scale has no fractional digits: 12 at scale -2 prints "1200".
    if (m_scale <= 0)
        return QString::number(m_units * power10(-m_scale));
    const bool negative = m_units < 0;
    // Magnitude as unsigned so that the smallest int64 does not overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(m_units) : quint64(m_units);
    QString digits = QString::number(magnitude);
    // Pads so that at least one digit stays before the point: 5 at scale 3 becomes "0005" and then
    // "0.005".
    if (digits.size() <= m_scale)
        digits = QString(m_scale - digits.size() + 1, QLatin1Char('0')) + digits;
    digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

// "-12,50" gives units 1250, scale 2, negated to -1250. "1.2.3", "-", ".", "1e3" and empty text
// give nothing.
std::optional<Decimal> Decimal::parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    qint64 units = 0;
    int scale = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return std::nullopt;
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Checked before multiplying: anything above (max - 9) / 10 could overflow on the next
            // digit, so overlong input is refused.
            if (units > (std::numeric_limits<qint64>::max() - 9) / 10)
                return std::nullopt;
            units = units * 10 + (c.unicode() - '0');
            anyDigit = true;
            if (point)
                ++scale;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

// fromDoubleInRange with the default precision of 18; nothing from it becomes the exception.
Decimal Decimal::fromDouble(double value, int scale)
{
    const std::optional<Decimal> d = fromDoubleInRange(value, scale);
    if (!d)
        throw std::out_of_range("the value does not fit a NUMERIC(18) figure");
    return *d;
}

std::optional<Decimal> Decimal::fromDoubleInRange(double value, int scale, int precision)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return fromNumber(DecimalNumber::shortest(value), scale, precision);
}

std::optional<Decimal> Decimal::fromNumber(const DecimalNumber& value, int scale, int precision)
{
    // Precision outside 1 to 18 or a negative scale is refused. DecimalNumber rounds to the scale,
    // and scaled refuses a result with more than precision digits.
    if (precision < 1 || precision > 18 || scale < 0)
        return std::nullopt;
    const std::optional<qint64> units = value.rounded(scale).scaled(scale, precision);
    if (!units)
        return std::nullopt;
    return Decimal(*units, scale);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    // Rescaling to the larger scale only multiplies, so no digit is rounded away: 1.5 (15, scale
    // 1) becomes 150 and equals 1.50.
    const int scale = std::max(a.m_scale, b.m_scale);
    return a.rescaled(scale).m_units == b.rescaled(scale).m_units;
}

} // namespace db
