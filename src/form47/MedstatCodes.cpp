// Form and table codes of the Medstat data folder.
#include "form47/MedstatCodes.h"

#include <QHash>

namespace form47 {

// Pads the form number to three digits and looks that text up among the special codes; any other
// number gets "0000" appended. So 30 gives "030" and then "0300000", while 120 gives "0120100". A
// number of four or more digits is not cut, so 1000 gives the eight characters "10000000".
QString medstatFormCode(int forma)
{
    static const QHash<QString, QString> special = {
        {QStringLiteral("120"), QStringLiteral("0120100")},
        {QStringLiteral("101"), QStringLiteral("1000000")},
        {QStringLiteral("001"), QStringLiteral("1310000")},
        {QStringLiteral("541"), QStringLiteral("0540100")},
        {QStringLiteral("542"), QStringLiteral("0540200")},
        {QStringLiteral("411"), QStringLiteral("0410100")},
        {QStringLiteral("412"), QStringLiteral("0410200")},
        {QStringLiteral("004"), QStringLiteral("0000000")},
    };
    const QString padded = QString::number(forma).rightJustified(3, QLatin1Char('0'));
    return special.value(padded, padded + QStringLiteral("0000"));
}

// Form 14's tables 2010, 2020 and 4010 keep their first two digits followed by "00", so 2010
// becomes "2000". Every code is then left-padded with zeros to six characters, e.g. 3100 gives
// "003100" and 2010 of form 14 gives "002000".
QString medstatTableCode(int forma, int tabl)
{
    QString code = QString::number(tabl);
    if (forma == 14 && (tabl == 2010 || tabl == 2020 || tabl == 4010))
        code = code.left(2) + QStringLiteral("00");
    return code.rightJustified(6, QLatin1Char('0'));
}

QString backupStamp(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd-MM-yy hh.mm.ss"));
}

QString twoDigitYear(int year)
{
    // Only the last two digits are kept, zero-padded: 2024 gives "24", 2005 gives "05".
    return QString::number(year % 100).rightJustified(2, QLatin1Char('0'));
}

QList<dbase::DbfField> medctatFields(int valueWidth)
{
    QList<dbase::DbfField> fields = {dbase::DbfField::character(QStringLiteral("A1"), 2),
                                     dbase::DbfField::character(QStringLiteral("A2"), 4),
                                     dbase::DbfField::character(QStringLiteral("A4"), 7),
                                     dbase::DbfField::character(QStringLiteral("A5"), 6),
                                     dbase::DbfField::character(QStringLiteral("A6"), 3),
                                     dbase::DbfField::character(QStringLiteral("SRT"), 25),
                                     dbase::DbfField::numeric(QStringLiteral("N1"), 3),
                                     dbase::DbfField::numeric(QStringLiteral("N2"), 3)};
    // The thirty figure fields follow the eight code fields in order A81, A82, … A830, each
    // numeric of valueWidth with two decimals.
    for (int c = 1; c <= 30; ++c)
        fields << dbase::DbfField::numeric(QStringLiteral("A8%1").arg(c), valueWidth, 2);
    return fields;
}

} // namespace form47
