// Number display and number reading for sheets.
//
// Display formats: "" / "General" / "All" show up to 15 significant digits with no trailing zeros;
// patterns of "0", "#", ".", "," (grouping), "%" and quoted or backslash-escaped literals give fixed
// decimals ("0" whole, "0.0" one, "0.00" two decimals; halves round away from zero, as on screen).
// A second section after ";" is used for negative numbers. The decimal and group separators are the
// given locale's (the user's locale by default).
#pragma once

#include <QLocale>
#include <QString>

namespace sheet {

bool isGeneralNumberFormat(const QString& format);
QString formatNumber(double value, const QString& format, const QLocale& locale = QLocale());
// Reads a typed number: first with the locale's decimal separator, then once more with the other
// one ("." or ","). Blanks (also no-break spaces used as group separators) are ignored.
bool parseNumber(const QString& text, double& value, const QLocale& locale = QLocale());

} // namespace sheet
