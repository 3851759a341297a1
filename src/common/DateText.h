// Date texts used in file names and documents.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace common {

struct DateParts
{
    QString day;   // without leading zero
    QString month; // without leading zero
    QString year;
};

DateParts dateParts(const QDate& date);

// The locale's short date with its 7th and 8th characters removed and "." replaced by "_":
// 05.03.2015 gives 05_03_15.
QString shortDateStamp(const QDate& date, const QLocale& locale = QLocale());

} // namespace common
