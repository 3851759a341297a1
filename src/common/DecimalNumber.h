// A number as decimal digits: exactly as typed, or as the decimal a double stands for. Figures typed
// into tables reach the database through it, never through a binary double (99999999999999 stays
// 99999999999999, not ...0016), and sheets round what they show through it, so that what a cell shows
// and what is stored follow one rule: halves away from zero (12,345 under "0.00" is 12,35).
//
//     auto typed = DecimalNumber::read("12,345");          // 12.345 exactly
//     typed->rounded(2).toString(',');                      // "12,35"
//     typed->rounded(2).scaled(4);                          // 123500: NUMERIC(18,4) units
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class DecimalNumber
{
public:
    DecimalNumber() = default; // zero

    // Reads an optional sign, digits with at most one decimal separator ("," or "."), and an
    // optional exponent (E or e); blanks anywhere (also no-break spaces) are ignored. Nothing when
    // the text is not such a number (an empty text included).
    static std::optional<DecimalNumber> read(const QString& text);
    // The decimal of at most 15 significant digits nearest to a finite double (the digits a double
    // holds for certain; 0.1 + 0.2 is 0,3). Zero for infinities and NaN.
    static DecimalNumber fromDouble(double value);
    // The shortest decimal that reads back as the same finite double (up to 17 significant digits:
    // a number read from text comes back as written). Zero for infinities and NaN.
    static DecimalNumber shortest(double value);
    // units × 10^-scale.
    static DecimalNumber fromScaled(std::int64_t units, int scale);

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_negative; }
    // Number of significant digits (0 for zero).
    int significantDigits() const { return int(m_digits.size()); }
    // Digits after the decimal point needed to write the value (0 for whole numbers).
    int decimals() const { return m_exponent < 0 ? -m_exponent : 0; }

    // The value rounded to the given number of decimals (0 or more), halves away from zero.
    DecimalNumber rounded(int decimals) const;
    // The value × 10^scale when that is a whole number of fewer than `precision` digits (at most 18:
    // NUMERIC(18,4) holds 99999999999999.9999); nothing otherwise.
    std::optional<std::int64_t> scaled(int scale, int precision = 18) const;
    // The value × 100.
    DecimalNumber percent() const;
    // The nearest double.
    double toDouble() const;
    // Plain notation without exponent: "-12.345", "0.5", "100", "0".
    QString toString(QChar separator = QLatin1Char('.')) const;
    // The same value written with exactly `decimals` digits after the separator (which is left out
    // for 0), without rounding: the value must have no more decimals than that.
    QString toFixed(int decimals, QChar separator) const;

    friend bool operator==(const DecimalNumber& a, const DecimalNumber& b)
    {
        return a.m_negative == b.m_negative && a.m_exponent == b.m_exponent && a.m_digits == b.m_digits;
    }

private:
    DecimalNumber(bool negative, std::string digits, int exponent);
    void normalise();

    bool m_negative = false;
    std::string m_digits; // significant digits, no leading or trailing zeros; empty for zero
    int m_exponent = 0;   // value = ±digits × 10^exponent
};
