// The value type of the rule evaluator: a signed 64-bit integer scaled by 10000 (four decimals).
// Conversions from real numbers round to the nearest step, halves to the even neighbour; products and
// quotients are computed exactly and rounded the same way. Printed in the general number format.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

class FixedPoint
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr FixedPoint() = default;
    static constexpr FixedPoint fromRaw(std::int64_t raw) { return FixedPoint(raw); }
    static constexpr FixedPoint fromInt(std::int64_t whole) { return FixedPoint(whole * Scale); }

    // value × 10000 rounded half to even (decided on the shortest decimal form of value); nothing
    // when value is not finite or does not fit.
    static std::optional<FixedPoint> fromDouble(double value);
    // As fromDouble, 0 when the value does not fit.
    static FixedPoint fromDoubleOrZero(double value);

    // A number written with the given decimal separator (numfmt::toNumber), rounded as fromDouble.
    static std::optional<FixedPoint> fromText(const QString& text, QChar separator);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    // The value in the general number format ("12,5", "-3", "0,0001").
    QString toString(const QLocale& locale = QLocale()) const;
    QString toString(QChar separator) const;

    friend constexpr FixedPoint operator+(FixedPoint a, FixedPoint b)
    {
        return FixedPoint(a.m_raw + b.m_raw);
    }
    friend constexpr FixedPoint operator-(FixedPoint a, FixedPoint b)
    {
        return FixedPoint(a.m_raw - b.m_raw);
    }
    constexpr FixedPoint operator-() const { return FixedPoint(-m_raw); }
    FixedPoint& operator+=(FixedPoint b)
    {
        m_raw += b.m_raw;
        return *this;
    }
    FixedPoint& operator-=(FixedPoint b)
    {
        m_raw -= b.m_raw;
        return *this;
    }

    // a × b, rounded half to even to four decimals (saturating at the 64-bit limits).
    static FixedPoint multiply(FixedPoint a, FixedPoint b);

    // The same operations, nothing when the result does not fit in 64 bits.
    static std::optional<FixedPoint> checkedAdd(FixedPoint a, FixedPoint b);
    static std::optional<FixedPoint> checkedSubtract(FixedPoint a, FixedPoint b);
    static std::optional<FixedPoint> checkedMultiply(FixedPoint a, FixedPoint b);
    // a ÷ b, rounded half to even to four decimals; b must not be 0.
    static FixedPoint divide(FixedPoint a, FixedPoint b);

    friend constexpr auto operator<=>(FixedPoint a, FixedPoint b) = default;

private:
    constexpr explicit FixedPoint(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};
