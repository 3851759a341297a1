// Number display and number reading for sheets.
//
// Display formats: "" / "General" / "All" show up to 15 significant digits with no trailing zeros;
// patterns of "0", "#", ".", "," (grouping), "%" and quoted or backslash-escaped literals give fixed
// decimals ("0" whole, "0.0" one, "0.00" two decimals). Rounding works on the decimal a number stands
// for (DecimalNumber), halves away from zero: 12,345 under "0.00" shows 12,35, and figures stored
// from a cell are rounded by the same rule (displayDecimals).
// A second section after ";" is used for negative numbers. The decimal and group separators are the
// given locale's (the user's locale by default).
#pragma once

#include "common/DecimalNumber.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace sheet {

bool isGeneralNumberFormat(const QString& format);
QString formatNumber(double value, const QString& format, const QLocale& locale = QLocale());
QString formatNumber(const DecimalNumber& value, const QString& format, const QLocale& locale = QLocale());
// The decimals a format rounds a number to (a percent format counts the two of the factor 100);
// nothing for the general format, which does not round.
std::optional<int> displayDecimals(const QString& format);
// Reads a typed number: first with the locale's decimal separator, then once more with the other
// one ("." or ","). Blanks (also no-break spaces used as group separators) are ignored.
bool parseNumber(const QString& text, double& value, const QLocale& locale = QLocale());

} // namespace sheet
