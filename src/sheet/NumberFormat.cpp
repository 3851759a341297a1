// Number display and reading.
#include "sheet/NumberFormat.h"

#include <cmath>

namespace sheet {

bool isGeneralNumberFormat(const QString& format)
{
    // An empty format, "General" or "All", in any letter case, means general display.
    return format.isEmpty() || format.compare(u"General", Qt::CaseInsensitive) == 0 ||
           format.compare(u"All", Qt::CaseInsensitive) == 0;
}

namespace {

QString general(double value, const QLocale& locale)
{
    // Zero, including negative zero, is written as "0". Other values get up to 15 significant
    // digits in 'g' form, with the locale's decimal point in place of "."; 1234.5 in a locale with
    // a comma point gives "1234,5".
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e'))
        return s.replace(u'.', locale.decimalPoint());
    return s.replace(u'.', locale.decimalPoint());
}

struct Section
{
    // prefix and suffix are literal text before and after the digit placeholders. decimals counts
    // placeholders after the point, and minInt counts "0"s before it. grouping is set by a ","
    // between integer placeholders, and percent by a "%".
    QString prefix, suffix;
    int decimals = 0;
    int minInt = 0;
    bool grouping = false;
    bool percent = false;
};

Section parseSection(const QString& f)
{
    // "#,##0.00 \"kg\"" gives grouping, minInt 1, decimals 2 and suffix " kg". Once any literal
    // follows the number, later "0", "#" and "." become literal text of the suffix.
    Section s;
    bool inNumber = false, afterNumber = false, afterPoint = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        QString literal;
        if (c == u'"') {
            qsizetype end = f.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (end < 0)
                end = f.size();
            literal = f.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'\\' && i + 1 < f.size()) {
            literal = f[++i];
        } else if ((c == u'0' || c == u'#') && !afterNumber) {
            inNumber = true;
            if (afterPoint) {
                if (c == u'0')
                    ++s.decimals;
                else
                    ++s.decimals; // "#" decimals are shown as fixed decimals too
            } else if (c == u'0') {
                ++s.minInt;
            }
            continue;
        } else if (c == u'.' && !afterNumber) {
            afterPoint = true;
            inNumber = true;
            continue;
        } else if (c == u',' && inNumber && !afterPoint) {
            s.grouping = true;
            continue;
        } else if (c == u'%') {
            s.percent = true;
            literal = c;
        } else if (c == u'_' || c == u'*') {
            ++i; // spacing and fill characters: skip their argument
            continue;
        } else {
            literal = c;
        }
        if (inNumber) {
            afterNumber = true;
            s.suffix += literal;
        } else {
            s.prefix += literal;
        }
    }
    return s;
}

} // namespace

QString formatNumber(double value, const QString& format, const QLocale& locale)
{
    // Infinite or NaN values are always written in general form, whatever the format.
    if (isGeneralNumberFormat(format) || !std::isfinite(value))
        return general(value, locale);
    return formatNumber(DecimalNumber::fromDouble(value), format, locale);
}

QString formatNumber(const DecimalNumber& value, const QString& format, const QLocale& locale)
{
    if (isGeneralNumberFormat(format)) {
        // Digits a double cannot hold (a figure typed or stored with more than 15) are shown as
        // they are.
        if (value.significantDigits() > 15)
            return value.toString(locale.decimalPoint().front());
        return general(value.toDouble(), locale);
    }
    // The second section, when present, is used for negatives and writes its own sign; further
    // sections are ignored. "0;(0)" shows -5 as "(5)".
    const QStringList sections = format.split(u';');
    const bool negativeSection = value.isNegative() && sections.size() > 1;
    const Section s = parseSection(negativeSection ? sections[1] : sections[0]);
    // A percent is scaled before rounding to the section's decimals.
    const DecimalNumber shown = (s.percent ? value.percent() : value).rounded(s.decimals);
    // A negative section writes its own sign (if any); a value rounded to zero has none.
    const bool negative = shown.isNegative() && !negativeSection;
    QString digits = shown.toFixed(s.decimals, u'.');
    if (digits.startsWith(u'-'))
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf(u'.');
    QString intPart = point < 0 ? digits : digits.left(point);
    const QString fracPart = point < 0 ? QString() : digits.mid(point + 1);
    // Leading zeros are cut down to minInt, keeping at least one digit. A lone "0" with no "0"
    // placeholder before the point is then dropped, so "#.00" shows 0.5 as ".50" (with the
    // locale's point).
    while (intPart.size() > 1 && intPart.startsWith(u'0') && intPart.size() > s.minInt)
        intPart.remove(0, 1);
    if (s.minInt == 0 && intPart == u"0")
        intPart.clear();
    while (intPart.size() < s.minInt)
        intPart.prepend(u'0');
    if (s.grouping) {
        // Separators go in every three digits from the right: "1234567" becomes "1,234,567" with a
        // "," separator.
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, locale.groupSeparator());
    }
    QString out = s.prefix;
    // The minus sign goes before the prefix, so "\"$\"0" shows -5 as "-$5".
    if (negative)
        out.prepend(u'-');
    out += intPart;
    if (s.decimals > 0)
        out += locale.decimalPoint() + fracPart;
    out += s.suffix;
    return out;
}

std::optional<int> displayDecimals(const QString& format)
{
    if (isGeneralNumberFormat(format))
        return std::nullopt;
    const Section s = parseSection(format.section(u';', 0, 0));
    // A percent shows the value times 100, which uses two more decimals: "0.0%" gives 3.
    return s.decimals + (s.percent ? 2 : 0);
}

bool parseNumber(const QString& text, double& value, const QLocale& locale)
{
    QString t = text.trimmed();
    // Ordinary, no-break and narrow no-break spaces are all removed, so "1 234,5" can be read in a
    // comma locale.
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    // First try: the locale as is, with group separators refused, so "1.234" is not read as a
    // grouped thousand where "." groups.
    value = plain.toDouble(t, &ok);
    if (ok)
        return true;
    const QString point = locale.decimalPoint();
    QString other = t;
    // Second try swaps the other mark for the locale's point. In a comma locale, "1.5" failed
    // above and is read here as "1,5", giving 1.5.
    if (point == u",")
        other.replace(u'.', u',');
    else
        other.replace(u',', u'.');
    value = plain.toDouble(other, &ok);
    if (ok)
        return true;
    // Last try: the C locale with "," as ".". False comes back only when all three tries fail.
    value = QLocale::c().toDouble(QString(t).replace(u',', u'.'), &ok);
    return ok;
}

} // namespace sheet
