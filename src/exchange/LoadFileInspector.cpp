// Inspection of an exchange archive: first record, institution name, forms of its tables.
#include "exchange/LoadFileInspector.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "dbase/Error.h"
#include "dbase/ZipArchive.h"

#include <QDir>
#include <QSet>

#include <cmath>

namespace exchange {

// Only the figures and registration tables are unpacked, and only the figures are read. The year
// and institution come from the first record alone, so a file that mixes institutions is summed up
// under whichever one comes first.
LoadFileSummary LoadFileInspector::inspect(db::Database& database, const QString& archivePath,
                                           const QString& tempFolder)
{
    dbase::ZipArchive::unpack(archivePath, {QStringLiteral("data.dbf"), QStringLiteral("reglpu.dbf")},
                              tempFolder);
    const dbase::DbfTable figures(QDir(tempFolder).filePath(QStringLiteral("data.dbf")));
    LoadFileSummary summary;
    // With no records there is no first record to take the year and key from, so an empty table
    // throws instead.
    if (figures.recordCount() == 0)
        throw dbase::Error(QStringLiteral("В файле ") + dbase::displayPath(figures.path()) +
                           QStringLiteral(" нет записей"));
    const int fYear = figures.requireField("YEAR");
    const int fLpu = figures.requireField("ID_LPU");
    const int fTabl = figures.requireField("ID_TABL");
    // A blank YEAR or ID_LPU in the first record gives 0 through value_or; a fractional one is
    // rounded to the nearest whole number.
    summary.year = int(std::llround(figures.record(0).number(fYear).value_or(0)));
    summary.idLpu = int(std::llround(figures.record(0).number(fLpu).value_or(0)));

    QString tableList;
    QSet<qint64> seen;
    // Each distinct table key is kept once, in first-seen order, as a comma-terminated list. For
    // example, keys 300501, 300501, 300502 give "300501,300502,". Records with a blank ID_TABL add
    // nothing.
    for (const dbase::DbfRecord record : figures) {
        const std::optional<double> tabl = record.number(fTabl);
        if (!tabl)
            continue;
        const qint64 key = std::llround(*tabl);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        tableList += QString::number(key) + QLatin1Char(',');
    }

    // Both queries run in one read transaction. It is committed only after the form list has been
    // read, so an exception leaves it uncommitted.
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement name(tr, QStringLiteral("select l.name_lpu from lpu l where l.id_lpu = :id"));
    name.set(QStringLiteral("id"), summary.idLpu);
    summary.lpuName = name.scalar().toString().trimmed();
    db::Statement forms(tr, QStringLiteral("select form_name_short as forma, form_year as yeary "
                                           "from get_form_list_from_load(:id_t)"));
    // The whole comma-terminated key list goes to get_form_list_from_load as a single text
    // parameter.
    forms.set(QStringLiteral("id_t"), tableList);
    forms.execute();
    while (forms.next())
        summary.forms.push_back({forms.value(QStringLiteral("forma")).toString().trimmed(),
                                 forms.value(QStringLiteral("yeary")).toInt()});
    tr.commit();
    return summary;
}

} // namespace exchange
