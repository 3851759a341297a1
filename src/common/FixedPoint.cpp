#include "common/FixedPoint.h"

#include "common/NumberFormat.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

// n ÷ d rounded to the nearest integer, halves to even; d ≠ 0. Saturates at the 64-bit limits.
std::int64_t divideHalfEven(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d; // same sign as n
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (n < 0) ? -1 : 1;
    constexpr __int128 max = std::numeric_limits<std::int64_t>::max();
    constexpr __int128 min = std::numeric_limits<std::int64_t>::min();
    if (q > max)
        return std::numeric_limits<std::int64_t>::max();
    if (q < min)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(q);
}

} // namespace

std::optional<FixedPoint> FixedPoint::fromDouble(double value)
{
    // A whole number well inside the range is exact as it is (most figures are); any other value
    // goes through its shortest decimal, rounded half to even.
    if (std::fabs(value) < 1e11 && std::trunc(value) == value)
        return FixedPoint(static_cast<std::int64_t>(value) * Scale);
    const auto scaled = numfmt::scaledRoundHalfEven(value, 4);
    if (!scaled)
        return std::nullopt;
    return FixedPoint(*scaled);
}

FixedPoint FixedPoint::fromDoubleOrZero(double value)
{
    return fromDouble(value).value_or(FixedPoint());
}

std::optional<FixedPoint> FixedPoint::fromText(const QString& text, QChar separator)
{
    const auto value = numfmt::toNumber(text, separator);
    if (!value)
        return std::nullopt;
    return fromDouble(*value);
}

QString FixedPoint::toString(const QLocale& locale) const
{
    return toString(numfmt::decimalSeparator(locale));
}

QString FixedPoint::toString(QChar separator) const
{
    return numfmt::formatGeneral(toDouble(), separator);
}

FixedPoint FixedPoint::multiply(FixedPoint a, FixedPoint b)
{
    return FixedPoint(divideHalfEven(static_cast<__int128>(a.m_raw) * b.m_raw, Scale));
}

std::optional<FixedPoint> FixedPoint::checkedAdd(FixedPoint a, FixedPoint b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &sum))
        return std::nullopt;
    return FixedPoint(sum);
}

std::optional<FixedPoint> FixedPoint::checkedSubtract(FixedPoint a, FixedPoint b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &difference))
        return std::nullopt;
    return FixedPoint(difference);
}

std::optional<FixedPoint> FixedPoint::checkedMultiply(FixedPoint a, FixedPoint b)
{
    const __int128 exact = static_cast<__int128>(a.m_raw) * b.m_raw;
    const std::int64_t rounded = divideHalfEven(exact, Scale);
    // divideHalfEven saturates: a result at either limit did not fit (or only just did).
    if (rounded == std::numeric_limits<std::int64_t>::max() ||
        rounded == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return FixedPoint(rounded);
}

FixedPoint FixedPoint::divide(FixedPoint a, FixedPoint b)
{
    if (b.m_raw == 0)
        throw std::domain_error("FixedPoint::divide by zero");
    return FixedPoint(divideHalfEven(static_cast<__int128>(a.m_raw) * Scale, b.m_raw));
}
