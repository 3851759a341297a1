// Date texts used in file names, documents and stored rows. File-name stamps and stored date-time
// texts have fixed formats, whatever the locale of the machine.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace common {

struct DateParts
{
    QString day;   // without leading zero
    QString month; // without leading zero
    QString year;
};

DateParts dateParts(const QDate& date);

// The date stamp of file names: day, month and the year's last two digits joined by "_":
// 05.03.2015 gives 05_03_15.
QString shortDateStamp(const QDate& date);

// The date and time stored with saved rows and written into exchange files: 14.02.2026 10:30:00.
QString storedDateTime(const QDateTime& moment);

} // namespace common
