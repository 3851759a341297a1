// Update files on the catalogue and rules of a synthetic region, in records per second:
//  - "Выгрузить всё": rules, rows, columns and tables written to dBase files;
//  - applying those four files to a database with the schema only (one procedure call per record,
//    each file in one transaction);
//  - the baseline, measured in the same run: the records of the same files inserted into another
//    such database through one prepared insert per table in one transaction.
//
//     admin_bench [--forms N] [--keep FOLDER]
#include "RegionBenchOptions.h"
#include "admin/AnnualUpdateKinds.h"
#include "admin/UpdateFileMaker.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

double perSecond(qint64 rows, qint64 ms)
{
    // A run shorter than one millisecond gives 0 rather than dividing by zero. For example, 5000
    // records in 250 ms gives 5000 * 1000 / 250 = 20000 records per second.
    return ms > 0 ? rows * 1000.0 / double(ms) : 0;
}

// Creates a new database file and applies the schema with no data loaded, so the apply and the
// baseline both start from the same empty catalogue.
void emptyDatabase(const QString& path)
{
    db::Database database;
    reportdb::ReportDatabaseBuilder::createFile(database, path, false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
}

// One prepared insert per file: every field of the file into the column of the same name (with the
// few renamed fields mapped), all files in one transaction.
qint64 insertBaseline(const QString& databasePath, const QString& folder)
{
    db::Database database;
    database.attach(databasePath);
    db::Transaction tr(database);
    qint64 rows = 0;
    // The file order is rules, rows, columns, tables. Each file is paired with the table its
    // records go into.
    const QList<std::pair<QString, QString>> files{
        {"uslov.dbf", "uslov"}, {"stroki.dbf", "stroki"}, {"grafs.dbf", "grafs"}, {"tables.dbf", "tables"}};
    for (const auto& [file, table] : files) {
        const dbase::DbfTable dbf(QDir(folder).filePath(file));
        QStringList columns, values;
        for (const auto& f : dbf.fields()) {
            // Field names are lower-cased to match column names. The four fields listed below are
            // named differently from their columns and are mapped by hand. Any other field must
            // already carry its column's name.
            QString column = f.name.toLower();
            if (column == "year")
                column = "yeary";
            else if (column == "str_col")
                column = "str_color";
            else if (column == "name_sho")
                column = "name_short";
            else if (column == "max_y")
                column = "max_yeary";
            // The two lists are kept in field order, so columns[i] belongs to field i in the
            // record loop below. Each parameter is named after its column, for example ":yeary".
            columns << column;
            values << ":" + column;
        }
        // For example, a file with fields YEAR and NAME_SHO gives "insert into tables (yeary,
        // name_short) values (:yeary, :name_short)", prepared once per file.
        db::Statement insert(tr, QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(table, columns.join(", "), values.join(", ")));
        for (qint64 r = 0; r < dbf.recordCount(); ++r) {
            // Numeric dBase fields are bound as integers and all other fields as text.
            for (int i = 0; i < dbf.fields().size(); ++i)
                insert.set(columns[i],
                           admin::readUpdateField(dbf, r, i,
                                                  dbf.fields()[i].isNumber() ? admin::FieldRead::Integer
                                                                             : admin::FieldRead::Text));
            insert.execute();
            // The count covers every file, so it can be set beside the number of records the apply
            // reported.
            ++rows;
        }
    }
    tr.commit();
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QTemporaryDir temp;
    // The temporary folder is declared before any database, so it outlives everything created in
    // the folder.
    const bench::RegionBenchOptions run = bench::RegionBenchOptions::parse(args, temp);
    const int forms = run.forms;
    // folder is a reference into run, which lives until main returns.
    const QString& folder = run.folder;
    const QString source = QDir(folder).filePath("source.fdb");
    const QString applied = QDir(folder).filePath("applied.fdb");
    const QString inserted = QDir(folder).filePath("inserted.fdb");
    // Files left in a kept folder by an earlier run are removed, so createFile starts from
    // nothing.
    for (const QString& f : {source, applied, inserted})
        QFile::remove(f);

    QElapsedTimer timer;
    timer.start();
    {
        db::Database database;
        reportdb::ReportDatabaseBuilder::createFile(database, source, false);
        reportdb::ReportDatabaseBuilder::applySchema(database);
        reportdb::SyntheticRegion::Options options;
        // Two institutions with one form each; only the form count comes from the command line.
        options.institutions = 2;
        options.forms = forms;
        options.formsPerInstitution = 1;
        options.currentYear = 2025;
        reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);
    }
    // Both targets hold the schema only, so the apply and the baseline write into identical
    // databases.
    emptyDatabase(applied);
    emptyDatabase(inserted);
    out << "databases built in " << timer.elapsed() << " ms\n";

    ui::UnattendedPrompter prompter(nullptr, ui::Answer::Ok);
    ui::NullProgress progress;
    // The dump writes into this subfolder, and both the apply and the baseline read from it.
    const QString files = QDir(folder).filePath("Выгрузка");
    qint64 dumpMs = 0, applyMs = 0, records = 0;
    {
        db::Database database;
        database.attach(source);
        // The timer is restarted after attach, so connecting is not counted in the dump time.
        timer.restart();
        // On failure, the prompter's collected messages are printed and the bench exits with 1.
        if (!admin::UpdateFileMaker(database, prompter, progress).dumpAll(files)) {
            std::fprintf(stderr, "dump failed: %s\n", qPrintable(prompter.messages().join('\n')));
            return 1;
        }
        dumpMs = timer.elapsed();
    }
    {
        db::Database database;
        database.attach(applied);
        db::Transaction main(database);
        admin::UpdateFileApplier applier(database, main, prompter, progress, admin::annualUpdateKinds());
        timer.restart();
        const auto results = applier.applyFolder(files, admin::annualFolderMessages());
        // The timer stops before the results are checked, so checking is not counted in the apply
        // time.
        applyMs = timer.elapsed();
        for (const auto& r : results) {
            // The first file not applied stops the bench. Rates are printed only when every file
            // was applied.
            if (r.outcome != admin::UpdateFileResult::Outcome::Applied) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(r.fileName), qPrintable(r.error));
                return 1;
            }
            // The dump rate below also uses this sum, since the dump wrote these same records.
            records += r.records;
        }
    }
    // Unlike the apply, this time includes attaching the database and opening the dBase files.
    timer.restart();
    const qint64 baselineRows = insertBaseline(inserted, files);
    const qint64 insertMs = timer.elapsed();

    out << "records: " << records << " (baseline " << baselineRows << ")\n";
    out << "dump all:  " << dumpMs << " ms, " << qint64(perSecond(records, dumpMs)) << " records/s\n";
    out << "apply:     " << applyMs << " ms, " << qint64(perSecond(records, applyMs)) << " records/s\n";
    out << "baseline:  " << insertMs << " ms, " << qint64(perSecond(baselineRows, insertMs))
        << " records/s (one prepared insert per table, one transaction)\n";
    // A value above 1 means the apply is slower than the baseline. For example, 1200 ms against
    // 400 ms prints 3.
    out << "ratio apply/baseline time: " << (insertMs > 0 ? double(applyMs) / double(insertMs) : 0) << "\n";
    out << "ratio dump/baseline time:  " << (insertMs > 0 ? double(dumpMs) / double(insertMs) : 0) << "\n";
    return 0;
}
