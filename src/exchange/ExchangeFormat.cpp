// Field layouts and names of exchange files.
#include "exchange/ExchangeFormat.h"

#include "common/DateText.h"

namespace exchange {

using dbase::DbfField;

// Annual files have 30 fields and quarterly files 31: the year, UPDATE_T and, for quarterly files
// only, KVARTAL, then the three keys and DATA_1 to DATA_25.
QList<DbfField> ExchangeFormat::figureFields(Report report)
{
    QList<DbfField> fields;
    if (report == Report::Annual) {
        fields << DbfField::numeric(QStringLiteral("YEAR"), 4)
               << DbfField::character(QStringLiteral("UPDATE_T"), 50);
    } else {
        fields << DbfField::numeric(QStringLiteral("YEARKV"), 4)
               << DbfField::character(QStringLiteral("UPDATE_T"), 50)
               << DbfField::numeric(QStringLiteral("KVARTAL"), 5);
    }
    // The keys follow the report-specific fields, so their position differs by one between the two
    // layouts.
    fields << DbfField::numeric(QStringLiteral("ID_LPU"), 15)
           << DbfField::numeric(QStringLiteral("ID_TABL"), 15)
           << DbfField::numeric(QStringLiteral("NSTR"), 15);
    for (int i = 1; i <= 25; ++i)
        fields << DbfField::numeric(QStringLiteral("DATA_%1").arg(i), 15, 2);
    return fields;
}

QList<DbfField> ExchangeFormat::registrationFields(Report report)
{
    QList<DbfField> fields{
        DbfField::numeric(QStringLiteral("ID_LPU"), 15),
        DbfField::character(QStringLiteral("NAME_LPU"), 254),
        DbfField::character(QStringLiteral("PUNKT"), 50),
        DbfField::numeric(QStringLiteral("INDEX"), 6),
        DbfField::character(QStringLiteral("GLAVVR"), 100),
        DbfField::character(QStringLiteral("STAT"), 100),
        DbfField::character(QStringLiteral("T_GLAVVR"), 50),
        DbfField::character(QStringLiteral("T_STAT"), 50),
        DbfField::character(QStringLiteral("E_MAIL"), 50),
        DbfField::numeric(QStringLiteral("OMS"), 1),
        DbfField::character(QStringLiteral("SWOD"), 254),
        DbfField::character(QStringLiteral("OPEN_CL"), 254),
    };
    // The twelve shared fields are followed by one FORM field for annual files, or by four fields,
    // FORM2004 to FORM2007, for quarterly ones.
    if (report == Report::Annual) {
        fields << DbfField::character(QStringLiteral("FORM"), 254);
    } else {
        for (int year = 2004; year <= 2007; ++year)
            fields << DbfField::character(QStringLiteral("FORM%1").arg(year), 254);
    }
    return fields;
}

QString ExchangeFormat::figureFile(Report report)
{
    return report == Report::Annual ? QStringLiteral("data.dbf") : QStringLiteral("kvartal.dbf");
}

QString ExchangeFormat::registrationFile(Report report)
{
    return report == Report::Annual ? QStringLiteral("reglpu.dbf") : QStringLiteral("regkvartal.dbf");
}

QString ExchangeFormat::archiveName(Report report, int key)
{
    // Annual key 35 gives year35.zip, and quarterly key 35 gives kvartal35.zip.
    return (report == Report::Annual ? QStringLiteral("year") : QStringLiteral("kvartal")) +
           QString::number(key) + QStringLiteral(".zip");
}

int ExchangeFormat::exchangeKey(int idLpu, const QString& swod)
{
    // The search runs from 43 down, so the highest marker wins: a swod of :21:35: gives 35. With
    // no marker from 20 to 43, the institution's own id is the key.
    for (int k = 43; k >= 20; --k) {
        if (swod.contains(QLatin1Char(':') + QString::number(k) + QLatin1Char(':')))
            return k;
    }
    return idLpu;
}

bool ExchangeFormat::isExcludedFromAllForms(int idTabl)
{
    // Bounds are inclusive; 300712 lies between two ranges and is not excluded.
    static constexpr int ranges[][2] = {{300575, 300711}, {300714, 300715}, {300718, 300719},
                                        {300722, 300723}, {300726, 300727}, {300730, 300731},
                                        {300734, 300737}, {300742, 300754}};
    for (const auto& range : ranges) {
        if (idTabl >= range[0] && idTabl <= range[1])
            return true;
    }
    return false;
}

QString ExchangeFormat::dateTimeText(const QDateTime& moment)
{
    // Delegates to common::storedDateTime, so the files carry moments in the form that function
    // gives.
    return common::storedDateTime(moment);
}

int ExchangeFormat::quarterFromText(const QString& text)
{
    static const QStringList quarters{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4")};
    // Only the exact texts 1 to 4 match: "3" gives 3, while "5" or " 3" gives 0.
    const qsizetype index = quarters.indexOf(text);
    return index < 0 ? 0 : int(index) + 1;
}

} // namespace exchange
