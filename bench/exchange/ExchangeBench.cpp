// Exchange file speed on a synthetic region: ten institutions are gathered into district 25 so
// that one year of the district holds over 100,000 figure rows. Reported in rows per second:
//  - the unload of the district (query, data.dbf and reglpu.dbf, archive);
//  - the load of that archive into a copy of the database without that year's rows (server
//    procedures per row, catalogue rows created per table);
//  - the baseline, measured in the same run: the same rows inserted into another such copy through
//    one prepared insert in one transaction;
//  - the raw insert: the same again into a third copy straight through the client's object
//    interface, values written by position into one message (bench/common), what the engine
//    itself does on this machine;
//  - the cost of the journal of figure changes: the same load into a fourth copy whose journal
//    triggers are switched off, beside the load with them.
//
//     exchange_bench [--forms N] [--keep FOLDER]
#include "RegionBenchOptions.h"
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

#include "RawFirebird.h"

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

// Switches the journal's triggers off, as in a database made before the journal.
void withoutJournal(const QString& path)
{
    db::Database database;
    database.attach(path);
    for (const char* trigger : {"data_obl_history", "data_kvartal_history"}) {
        db::Transaction tr(database);
        db::Statement(tr, QStringLiteral("alter trigger %1 inactive").arg(QLatin1String(trigger))).execute();
        tr.commit();
    }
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
    QTemporaryDir temp;
    const bench::RegionBenchOptions run = bench::RegionBenchOptions::parse(args, temp);
    const int forms = run.forms;
    const QString& folder = run.folder;
    const QString source = QDir(folder).filePath(QStringLiteral("source.fdb"));
    const QString loadCopy = QDir(folder).filePath(QStringLiteral("load.fdb"));
    const QString insertCopy = QDir(folder).filePath(QStringLiteral("insert.fdb"));
    const QString rawCopy = QDir(folder).filePath(QStringLiteral("raw.fdb"));
    const QString unjournalledCopy = QDir(folder).filePath(QStringLiteral("unjournalled.fdb"));
    for (const QString& f : {source, loadCopy, insertCopy, rawCopy, unjournalledCopy})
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
    QFile::copy(source, rawCopy);
    QFile::copy(source, unjournalledCopy);
    withoutYear(loadCopy);
    withoutYear(insertCopy);
    withoutYear(rawCopy);
    withoutYear(unjournalledCopy);
    withoutJournal(unjournalledCopy);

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
    qint64 unloadMs = 0, loadMs = 0, insertMs = 0, rawMs = 0;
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

    // The raw insert: the same rows, values by position straight into the client's message.
    {
        db::Database database;
        database.attach(rawCopy);
        QByteArray cols, marks;
        std::vector<bench::raw::Insert::Parameter> parameters{{0}, {0}, {0}, {0}, {0, true}};
        for (int k = 1; k <= 25; ++k) {
            cols += ", data_" + QByteArray::number(k);
            marks += ", ?";
            parameters.push_back({4});
        }
        const int fLpu = data.requireField("ID_LPU"), fTabl = data.requireField("ID_TABL"),
                  fNstr = data.requireField("NSTR"), fTime = data.requireField("UPDATE_T"),
                  fData = data.requireField("DATA_1");
        timer.restart();
        db::Transaction tr(database);
        bench::raw::Insert insert(tr,
                                  "insert into data_obl (yeary, id_lpu, id_tabl, nstr, update_time" + cols +
                                      ") values (?, ?, ?, ?, ?" + marks + ")",
                                  parameters);
        insert.setNumber(0, Year);
        for (const dbase::DbfRecord record : data) {
            insert.setNumber(1, std::llround(record.number(fLpu).value_or(0)));
            insert.setNumber(2, std::llround(record.number(fTabl).value_or(0)));
            insert.setNumber(3, std::llround(record.number(fNstr).value_or(0)));
            insert.setText(4, record.text(fTime).toLatin1());
            for (int k = 0; k < 25; ++k) {
                const auto v = record.number(fData + k);
                if (v)
                    insert.setNumber(unsigned(5 + k), std::llround(*v * 10000));
                else
                    insert.setNull(unsigned(5 + k));
            }
            insert.execute();
        }
        tr.commit();
        rawMs = timer.elapsed();
    }

    request.folder = QDir(folder).filePath(QStringLiteral("target"));
    const auto load = [&](const QString& path, qint64& ms) {
        db::Database database;
        database.attach(path);
        db::Transaction tr(database);
        timer.restart();
        const exchange::LoadResult loaded = exchange::Loader(tr, prompter, progress).run(request);
        ms = timer.elapsed();
        if (!loaded.done || loaded.loaded != unloaded.figureRows) {
            std::fprintf(stderr, "load failed: %lld of %lld rows; %s\n", loaded.loaded, unloaded.figureRows,
                         qPrintable(prompter.messages().join(QLatin1Char('\n'))));
            return false;
        }
        return true;
    };
    qint64 unjournalledMs = 0;
    if (!load(unjournalledCopy, unjournalledMs) || !load(loadCopy, loadMs))
        return 1;

    const qint64 rows = unloaded.figureRows;
    const double baseline = perSecond(rows, insertMs);
    const double raw = perSecond(rows, rawMs);
    // A figure per line: its time, its rate and that rate beside the baseline and the raw insert.
    const auto line = [&](const char* label, qint64 ms) {
        out << QStringLiteral("%1 %2 ms, %3 rows/s, %4 x baseline, %5 x raw insert\n")
                   .arg(QLatin1StringView(label))
                   .arg(ms)
                   .arg(perSecond(rows, ms), 0, 'f', 0)
                   .arg(perSecond(rows, ms) / baseline, 0, 'f', 2)
                   .arg(perSecond(rows, ms) / raw, 0, 'f', 2);
    };
    out << "district " << District << ", year " << Year << ": " << rows << " figure rows\n";
    line("baseline insert:", insertMs);
    line("raw insert:     ", rawMs);
    line("unload:         ", unloadMs);
    line("load:           ", loadMs);
    line("load, no journal:", unjournalledMs);
    out << QStringLiteral("journal: load %1 x the load without it\n")
               .arg(unjournalledMs > 0 ? double(loadMs) / double(unjournalledMs) : 0, 0, 'f', 2);
    return 0;
}
