// Numbers as the person types and reads them: reading a typed number in the locale's notation (with
// one retry in the other decimal notation), rounding to the 0, 1 or 2 decimals of a cell format with
// halves going to the even neighbour, and the general number format used in messages and value
// lists (no superfluous zeros, at most 15 significant digits, the locale's decimal separator).
//
// Rounding works on the shortest decimal form of a double, so a typed "2,675" is the half it looks
// like, not the slightly smaller binary neighbour.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace numfmt {

// The decimal separator of the locale ("," for Russian, "." for C and English).
QChar decimalSeparator(const QLocale& locale = QLocale());

// Reads a number written with the given decimal separator: optional sign, digits with at most one
// separator, optional exponent (E or e). Blanks around are ignored; group separators are not
// accepted. Nothing when the text is not such a number (an empty text included).
std::optional<double> toNumber(const QString& text, QChar separator);

// Reads a number typed into a cell: first with the locale's separator; when that fails, a text
// holding "." is read again with every "." replaced by ",", otherwise a text holding "," is read
// again with every "," replaced by "."; the retry uses the locale's separator as well. An empty or
// blank text is 0. Nothing when neither reading succeeds.
std::optional<double> readNumber(const QString& text, const QLocale& locale = QLocale());

// Decimals of a cell number format: "0" gives 0, "0.0" gives 1, "0.00" gives 2 ("," is accepted in
// place of "."); any other format (empty included) gives nothing, meaning "no rounding".
std::optional<int> formatDecimals(const QString& format);

// value rounded to the given number of decimals (0 or more), halves to the even neighbour.
// Infinities and NaN come back unchanged.
double roundHalfEven(double value, int decimals);

// value rounded as the cell format says (see formatDecimals); unchanged for other formats.
double roundToFormat(double value, const QString& format);

// round(value × 10^decimals), halves to the even neighbour, as an integer; nothing when the value is
// not finite or the result does not fit in 64 bits.
std::optional<std::int64_t> scaledRoundHalfEven(double value, int decimals);

// The general number format: at most 15 significant digits, no trailing zeros, no decimal separator
// for whole numbers, the locale's separator otherwise; exponent notation ("1,5E-7", "1E20") below
// 0.00001 and from 10^15 on. Zero (also negative zero) is "0".
QString formatGeneral(double value, const QLocale& locale = QLocale());
QString formatGeneral(double value, QChar separator);

} // namespace numfmt
