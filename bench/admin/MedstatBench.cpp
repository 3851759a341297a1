// The Medstat folder on the synthetic region, each figure beside a baseline measured in the same run:
//  - the export of every form of the region consolidation (key 9) into a medctat.dbf that already
//    holds 200,000 records of other territories (read, backed up, written back, index rebuilt),
//    in records of the final table per second, beside writing as many records with the plain
//    dBase writer;
//  - building medctat.cdx over the final table's keys, beside sorting the same keys in memory.
//
//     medstat_bench [--institutions N] [--records N] [--keep FOLDER]
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/CdxIndex.h"
#include "dbase/DbfTable.h"
#include "dbase/DbfWriter.h"
#include "form47/Medstat.h"
#include "form47/MedstatCodes.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace {

// Year is the reporting year exported, one before the region's current year.
constexpr int CurrentYear = 2025;
constexpr int Year = 2024;

// count records of other territories, each with 25 values; the same writer serves as baseline.
void writeRecords(const QString& path, qint64 count, const QString& territoryPrefix)
{
    // The medctat field layout is used here, so baseline.dbf has the same records as the exported
    // table.
    dbase::DbfWriter w(path, form47::medctatFields());
    const QString yy = form47::twoDigitYear(Year);
    for (qint64 i = 0; i < count; ++i) {
        w.setText(0, yy);
        // Each block of 20000 records shares a territory. With prefix "00", record 45000 gets "00"
        // + 45000/20000 = "002".
        w.setText(1, territoryPrefix + QString::number(i / 20000));
        w.setText(2,
                  QStringLiteral("0%1").arg(i % 90 + 100, 3, 10, QLatin1Char('0')) + QStringLiteral("000"));
        // Record 45000 gives 45 % 20 * 100 = 500, padded to "000500".
        w.setText(3, QStringLiteral("%1").arg(i / 1000 % 20 * 100, 6, 10, QLatin1Char('0')));
        w.setText(4, QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
        w.setText(5, QStringLiteral("Строка %1").arg(i));
        w.setInteger(6, 1);
        w.setInteger(7, 25);
        for (int c = 0; c < 25; ++c)
            w.setNumber(8 + c, double((i * 31 + c) % 100000) / 4);
        w.appendRecord();
    }
    w.close();
}

// str.dbf naming every row of every table of the forms, coded by position.
void writeStr(db::Database& database, const QString& path, const QStringList& forms)
{
    dbase::DbfWriter w(path, {dbase::DbfField::character(QStringLiteral("GT"), 2),
                              dbase::DbfField::character(QStringLiteral("A1"), 12),
                              dbase::DbfField::character(QStringLiteral("A2"), 60)});
    db::Transaction tr(database, db::Transaction::readParameters());
    // The statement is prepared once and reused for each table: set, execute, read the rows,
    // close.
    db::Statement rows(tr, QStringLiteral("select nstr from stroki where id_tabl = :t order by rang"));
    for (const QString& form : forms)
        for (const form47::Medstat::Table& t : form47::Medstat::tablesOfForm(database, Year, form)) {
            rows.set(QStringLiteral("t"), t.idTabl);
            rows.execute();
            // Rows are numbered by their position in rang order, starting at 1, not by nstr.
            int n = 0;
            while (rows.next()) {
                ++n;
                w.setText(0, form47::twoDigitYear(Year));
                // A1 is the first three characters of the form code, then the table code, then the
                // row position in three digits; the seventh row ends in "007".
                w.setText(1, form47::medstatFormCode(t.forma).left(3) +
                                 form47::medstatTableCode(t.forma, t.tabl) +
                                 QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
                w.setText(2, QStringLiteral("Строка %1").arg(n));
                w.appendRecord();
            }
            // The cursor is closed before the statement is executed again for the next table.
            rows.close();
        }
    tr.commit();
    w.close();
}

double perSecond(qint64 n, qint64 ms)
{
    return ms > 0 ? n * 1000.0 / double(ms) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    reportdb::SyntheticRegion::Options options;
    options.currentYear = CurrentYear;
    options.institutions = 100;
    qint64 records = 200000;
    QString keep;
    // An option counts only when a value follows it, so a flag given last is ignored. A value that
    // is not a number reads as 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--institutions"))
            options.institutions = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--records"))
            records = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    QTemporaryDir temp;
    // With --keep, the files stay in that folder; otherwise they live in the temporary folder.
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(folder);
    const QDir dir(folder);
    const QString path = dir.filePath(QStringLiteral("medstat.fdb"));
    QFile::remove(path);

    db::Database database;
    QElapsedTimer timer;
    timer.start();
    reportdb::ReportDatabaseBuilder::createFile(database, path, false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    const auto counts = reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);
    {
        // The region consolidation: every institution's figures summed by one statement.
        QString cols, sums;
        // Builds ", data_1" through ", data_25" and the matching ", sum(data_1)" through ",
        // sum(data_25)".
        for (int k = 1; k <= 25; ++k) {
            cols += QStringLiteral(", data_%1").arg(k);
            sums += QStringLiteral(", sum(data_%1)").arg(k);
        }
        db::Transaction tr(database);
        // Any rows already under key 9 are cleared, so the sum below is the only consolidation
        // under that key.
        db::Statement(tr, QStringLiteral("delete from data_obl where id_lpu = 9")).execute();
        // The figures of the year are summed by table and row over institutions with keys above
        // 1000 and stored under key 9. Key 9 itself is never added into its own sum.
        db::Statement sum(tr, QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) select "
                                             ":y, 9, id_tabl, nstr%2 from data_obl where yeary = :y and "
                                             "id_lpu > 1000 group by id_tabl, nstr")
                                  .arg(cols, sums));
        sum.set(QStringLiteral("y"), Year);
        sum.execute();
        tr.commit();
    }
    // This time covers building the region and the consolidation.
    out << "synthetic region: " << counts.institutions << " institutions, " << counts.tables << " tables, "
        << counts.figureRows << " figure rows in " << timer.elapsed() << " ms\n";

    const QString medstatFolder = dir.filePath(QStringLiteral("Медстат"));
    QDir().mkpath(medstatFolder);
    const QDir medstatDir(medstatFolder);
    // The same form list drives str.dbf, the recoding and the export.
    const QStringList forms = form47::Medstat::formsOfYear(database, Year);
    // str.dbf is in the Medstat folder before buildRecoding is called with that folder.
    writeStr(database, medstatDir.filePath(QStringLiteral("str.dbf")), forms);
    // Every question is answered Yes, and messages go to stderr.
    ui::UnattendedPrompter prompter(&err, ui::Answer::Yes);
    ui::NullProgress progress;
    form47::Medstat medstat(database, prompter, progress);
    if (!medstat.buildRecoding(medstatFolder, Year, forms))
        return 1;
    const QString medctat = medstatDir.filePath(QStringLiteral("medctat.dbf"));
    // The table is filled beforehand with records of territories starting "00" (200000 by
    // default), and the export then works on top of them.
    writeRecords(medctat, records, QStringLiteral("00"));

    timer.restart();
    const auto result =
        medstat.exportFigures({medstatFolder, Year, 9, forms, false, {}, QStringLiteral("6900")});
    const qint64 exportMs = timer.elapsed();
    if (!result)
        return 1;
    // The table is read back after the export. Its final record count is the figure both rates are
    // computed from.
    const dbase::DbfTable table(medctat);
    const qint64 total = table.recordCount();

    timer.restart();
    // The same writer writes as many records as the exported table holds, so the ratio compares
    // the full export with a plain write of equal size.
    writeRecords(dir.filePath(QStringLiteral("baseline.dbf")), total, QStringLiteral("00"));
    const qint64 writerMs = timer.elapsed();
    out << "export of " << forms.size() << " forms (" << result->records
        << " region rows) into medctat.dbf of " << total << " records: " << exportMs << " ms, "
        << qint64(perSecond(total, exportMs)) << " records/s; plain dBase writer, same count: " << writerMs
        << " ms, " << qint64(perSecond(total, writerMs)) << " records/s; ratio "
        << QString::number(writerMs > 0 ? double(exportMs) / double(writerMs) : 0, 'f', 2) << "\n";

    // The keys are gathered before the timer starts, so only writing the index file is timed.
    const dbase::CdxTag tag =
        dbase::cdxTagOf(table, QStringLiteral("MDI"),
                        {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A4"),
                         QStringLiteral("A5"), QStringLiteral("A6")});
    timer.restart();
    dbase::writeCdx(dir.filePath(QStringLiteral("bench.cdx")), {tag});
    // Nanoseconds are converted to fractional milliseconds, because these steps can take under a
    // millisecond.
    const double cdxMs = double(timer.nsecsElapsed()) / 1e6;
    // The keys are copied, so sorting leaves the tag's own keys as they were written.
    QList<dbase::CdxKey> keys = tag.keys;
    timer.restart();
    // Keys are compared byte by byte over their common length. On a tie the shorter key comes
    // first, then the lower record number; for example, "AB" sorts before "ABC", and equal keys
    // keep record order.
    std::sort(keys.begin(), keys.end(), [](const dbase::CdxKey& a, const dbase::CdxKey& b) {
        const int c =
            std::memcmp(a.key.constData(), b.key.constData(), size_t(qMin(a.key.size(), b.key.size())));
        return c != 0 ? c < 0
                      : (a.key.size() != b.key.size() ? a.key.size() < b.key.size() : a.recno < b.recno);
    });
    const double sortMs = double(timer.nsecsElapsed()) / 1e6;
    out << "medctat.cdx of " << tag.keys.size() << " keys: " << QString::number(cdxMs, 'f', 1)
        << " ms; in-memory sort of the keys: " << QString::number(sortMs, 'f', 1) << " ms; ratio "
        << QString::number(cdxMs / sortMs, 'f', 2) << "\n";
    return 0;
}
