// Exchange file speed on a synthetic region: ten institutions are gathered into district 25 so
// that one year of the district holds over 100,000 figure rows. Reported in rows per second:
//  - the unload of the district (query, data.dbf and reglpu.dbf, archive);
//  - the load of that archive into a copy of the database without that year's rows (server
//    procedures per row, catalogue rows created per table);
//  - the baseline, measured in the same run: the same rows inserted into another such copy through
//    one prepared insert in one transaction.
//
//     exchange_bench [--forms N] [--keep FOLDER]
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "exchange/Loader.h"
#include "exchange/Unloader.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

constexpr int CurrentYear = 2025;
constexpr int Year = 2024;
constexpr int District = 25;

void withoutYear(const QString& path)
{
    db::Database database;
    database.attach(path);
    db::Transaction tr(database);
    db::Statement(tr, QStringLiteral("delete from data_obl where yeary = %1").arg(Year)).execute();
    tr.commit();
    db::Transaction sweep(database);
    db::Statement(sweep, QStringLiteral("select count(*) from data_obl")).scalar(); // collects the garbage
    sweep.commit();
}

double perSecond(qint64 rows, qint64 ms)
{
    return ms > 0 ? rows * 1000.0 / double(ms) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    int forms = 40;
    QString keep;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--forms"))
            forms = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    QTemporaryDir temp;
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(folder);
    const QString source = QDir(folder).filePath(QStringLiteral("source.fdb"));
    const QString loadCopy = QDir(folder).filePath(QStringLiteral("load.fdb"));
    const QString insertCopy = QDir(folder).filePath(QStringLiteral("insert.fdb"));
    for (const QString& f : {source, loadCopy, insertCopy})
        QFile::remove(f);

    QElapsedTimer timer;
    timer.start();
    {
        db::Database database;
        reportdb::ReportDatabaseBuilder::createFile(database, source, false);
        reportdb::ReportDatabaseBuilder::applySchema(database);
        reportdb::SyntheticRegion::Options options;
        options.institutions = 12;
        options.forms = forms;
        options.formsPerInstitution = forms;
        options.currentYear = CurrentYear;
        const auto counts = reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);
        db::Transaction tr(database);
        db::Statement(
            tr, QStringLiteral("update lpu set swod = ':4:9:%1:' where id_lpu between 1000000 and 1000900")
                    .arg(District))
            .execute();
        tr.commit();
        out << "synthetic region: " << counts.figureRows << " figure rows in " << timer.elapsed() << " ms\n";
    }
    QFile::copy(source, loadCopy);
    QFile::copy(source, insertCopy);
    withoutYear(loadCopy);
    withoutYear(insertCopy);

    exchange::ExchangeRequest request;
    request.year = Year;
    request.institutionKey = 1000000;
    request.allForms = true;
    request.workFolder = folder;
    request.folder = QDir(folder).filePath(QStringLiteral("target"));
    request.login = QStringLiteral("BENCH");
    QDir().mkpath(request.folder);

    ui::UnattendedPrompter prompter(nullptr, ui::Answer::No);
    ui::NullProgress progress;
    qint64 unloadMs = 0, loadMs = 0, insertMs = 0;
    exchange::UnloadResult unloaded;
    {
        db::Database database;
        database.attach(source);
        timer.restart();
        unloaded = exchange::Unloader(database, prompter, progress).run(request);
        unloadMs = timer.elapsed();
    }
    if (!unloaded.done) {
        std::fprintf(stderr, "unload failed: %s\n", qPrintable(prompter.messages().join(QLatin1Char('\n'))));
        return 1;
    }

    // Baseline: the rows of the file through one prepared insert in one transaction.
    const dbase::DbfTable data(QDir(folder).filePath(QStringLiteral("out/data.dbf")));
    {
        db::Database database;
        database.attach(insertCopy);
        QString cols, vals;
        for (int k = 1; k <= 25; ++k) {
            cols += QStringLiteral(", data_%1").arg(k);
            vals += QStringLiteral(", :d%1").arg(k);
        }
        timer.restart();
        db::Transaction tr(database);
        db::Statement insert(
            tr, QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr, update_time%1) "
                               "values (:y, :l, :t, :n, :u%2)")
                    .arg(cols, vals));
        const int fLpu = data.requireField("ID_LPU"), fTabl = data.requireField("ID_TABL"),
                  fNstr = data.requireField("NSTR"), fTime = data.requireField("UPDATE_T"),
                  fData = data.requireField("DATA_1");
        QStringList names;
        for (int k = 1; k <= 25; ++k)
            names << QStringLiteral("d%1").arg(k);
        for (const dbase::DbfRecord record : data) {
            insert.set(QStringLiteral("y"), Year);
            insert.set(QStringLiteral("l"), qint64(std::llround(record.number(fLpu).value_or(0))));
            insert.set(QStringLiteral("t"), qint64(std::llround(record.number(fTabl).value_or(0))));
            insert.set(QStringLiteral("n"), qint64(std::llround(record.number(fNstr).value_or(0))));
            insert.set(QStringLiteral("u"), record.text(fTime));
            for (int k = 0; k < 25; ++k) {
                const auto v = record.number(fData + k);
                insert.set(names[k], v ? db::Value(db::Decimal::fromDouble(*v, 4)) : db::Value());
            }
            insert.execute();
        }
        tr.commit();
        insertMs = timer.elapsed();
    }

    exchange::LoadResult loaded;
    {
        db::Database database;
        database.attach(loadCopy);
        db::Transaction tr(database);
        request.folder = QDir(folder).filePath(QStringLiteral("target"));
        timer.restart();
        loaded = exchange::Loader(tr, prompter, progress).run(request);
        loadMs = timer.elapsed();
    }
    if (!loaded.done || loaded.loaded != unloaded.figureRows) {
        std::fprintf(stderr, "load failed: %lld of %lld rows; %s\n", loaded.loaded, unloaded.figureRows,
                     qPrintable(prompter.messages().join(QLatin1Char('\n'))));
        return 1;
    }

    const qint64 rows = unloaded.figureRows;
    const double baseline = perSecond(rows, insertMs);
    out << "district " << District << ", year " << Year << ": " << rows << " figure rows\n";
    out << QStringLiteral("baseline insert: %1 ms, %2 rows/s\n").arg(insertMs).arg(baseline, 0, 'f', 0);
    out << QStringLiteral("unload:          %1 ms, %2 rows/s, %3 x baseline\n")
               .arg(unloadMs)
               .arg(perSecond(rows, unloadMs), 0, 'f', 0)
               .arg(perSecond(rows, unloadMs) / baseline, 0, 'f', 2);
    out << QStringLiteral("load:            %1 ms, %2 rows/s, %3 x baseline\n")
               .arg(loadMs)
               .arg(perSecond(rows, loadMs), 0, 'f', 0)
               .arg(perSecond(rows, loadMs) / baseline, 0, 'f', 2);
    return 0;
}
