#include "common/DateText.h"

namespace common {

DateParts dateParts(const QDate& date)
{
    return {QString::number(date.day()), QString::number(date.month()), QString::number(date.year())};
}

QString shortDateStamp(const QDate& date, const QLocale& locale)
{
    // The short date as the office's workstations show it: day and month with two digits and a
    // four-digit year; the locale gives the separator.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QString text = locale.toString(date, format);
    if (text.size() >= 8)
        text.remove(6, 2);
    text.replace(u'.', u'_');
    return text;
}

} // namespace common
