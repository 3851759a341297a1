// An exact decimal number as the database stores NUMERIC and DECIMAL values: a 64-bit integer of
// units and the number of digits after the decimal point (1234 with scale 2 is 12.34).
#pragma once

#include "common/DecimalNumber.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {

class Decimal
{
public:
    Decimal() = default;
    Decimal(qint64 units, int scale) : m_units(units), m_scale(scale) {}

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }

    // The same value with another scale; digits that fall off are rounded half away from zero.
    Decimal rescaled(int scale) const;
    // Whole part, rounded half away from zero.
    qint64 toInt64() const { return rescaled(0).units(); }
    double toDouble() const;
    // Plain text with '.' and exactly scale() digits after it: "-12.50", "7".
    QString toString() const;

    // Reads "12", "-12.5", "12,50" (either separator); the scale is the number of digits given.
    static std::optional<Decimal> parse(const QString& text);
    // A decimal number at the given scale, rounded half away from zero; nothing when the result has
    // more than precision digits in all (NUMERIC(18,4) holds at most 99999999999999.9999).
    static std::optional<Decimal> fromNumber(const DecimalNumber& value, int scale, int precision = 18);
    // The same value as decimal digits.
    DecimalNumber toNumber() const { return DecimalNumber::fromScaled(m_units, m_scale); }
    // Rounds a double to the given number of digits after the point, half away from zero, working on
    // the shortest decimal of the double (99999999999999.0 gives exactly 99999999999999.0000, never
    // ...0016; 1.00005 gives 1.0001). The value must fit (see fromDoubleInRange); an
    // infinite, NaN or too large value throws std::out_of_range.
    static Decimal fromDouble(double value, int scale);
    // The same, or nothing when the value is not finite or the result has more than precision
    // digits in all (NUMERIC(18,4) holds at most 99999999999999.9999).
    static std::optional<Decimal> fromDoubleInRange(double value, int scale, int precision = 18);

    // Numeric equality: 1.50 (scale 2) equals 1.5 (scale 1).
    friend bool operator==(const Decimal& a, const Decimal& b);

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

} // namespace db
