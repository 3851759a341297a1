// Codes of the federal statistics program's data folder ("Медстат"): its form and table codes for
// this system's form and table numbers, and the time stamp of the data table's backup copies.
#pragma once

#include "dbase/DbfField.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace form47 {

// The seven-character form code of form number forma ("0120100" for 120, "0300000" for 30).
QString medstatFormCode(int forma);
// The six-character table code of table tabl of form forma (form 14's tables 2010, 2020 and 4010
// are coded by their first two digits and "00").
QString medstatTableCode(int forma, int tabl);
// "dd-MM-yy hh.mm.ss" of a moment, as the backup copies of medctat.dbf are named.
QString backupStamp(const QDateTime& moment);
// The two-digit year of the folder's tables.
QString twoDigitYear(int year);
// The fields of the folder's data table medctat.dbf: the codes A1, A2, A4, A5, A6, the row text SRT,
// N1, N2 and the thirty figures A81…A830 (numbers of valueWidth with two decimals).
QList<dbase::DbfField> medctatFields(int valueWidth = 15);

} // namespace form47
