/*
 * Turns dates into texts: unpadded day, month and year numbers, and fixed-pattern stamps. The
 * stamps use the QDate and QDateTime format strings, which do not depend on the machine's locale.
 */
#include "common/DateText.h"

namespace common {

DateParts dateParts(const QDate& date)
{
    return {QString::number(date.day()), QString::number(date.month()), QString::number(date.year())};
}

QString shortDateStamp(const QDate& date)
{
    return date.toString(QStringLiteral("dd_MM_yy"));
}

QString storedDateTime(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace common
