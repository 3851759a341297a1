// Form-47 computation speed on a synthetic region: a form-47 catalogue of several tables whose
// conditions name lists of the region's institutions and rules over the tables they fill; every
// table computed for one variant through Form47Computation, as the form-47 tab does. Reported as
// cells per second beside the baseline measured in the same run: one select of every figure row
// those rules read.
//
//     form47_bench [--institutions N] [--tables T] [--rows R] [--keep PATH]
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "form47/Form47Computation.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "ui/UnattendedPrompter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <random>

namespace {

// Converts the timer's elapsed nanoseconds to seconds; the timer keeps running, so each call gives
// the time since its start().
double seconds(QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// One stored figure row that the generated rules read, identified by form number, table number and
// row number as selected from data_obl joined to tables.
struct Source
{
    int forma = 0;
    int tabl = 0;
    int nstr = 0;
};

} // namespace

// Builds the synthetic database, adds the form-47 catalogue and its conditions, times the baseline
// select, then times computing every form-47 table of the year; it returns 1 when no figures are
// found or any cell fails.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    int institutions = 120;
    int tables = 6;
    int rows = 20;
    // Fixed number of data columns per form-47 table; each column gets its own condition field
    // usl1..usl8 below, so the condition insert grows with it.
    const int columns = 8;
    QString keep;
    // The loop stops one short of the end so that every flag has a value after it; a trailing flag
    // with no value and any unknown argument are ignored, and toInt turns a non-number into 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--institutions")
            institutions = args[++i].toInt();
        else if (args[i] == "--tables")
            tables = args[++i].toInt();
        else if (args[i] == "--rows")
            rows = args[++i].toInt();
        else if (args[i] == "--keep")
            keep = args[++i];
    }
    // Without --keep the database lives in the temporary directory and goes with it at exit; with
    // --keep the file at PATH stays after the run.
    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath("bench.fdb") : keep;
    // Removes any file left at the path so that createFile starts from nothing.
    QFile::remove(path);
    const int current = QDate::currentDate().year();
    // Figures and conditions are for the year before the current one, while loadSynthetic is given
    // the current year.
    const int year = current - 1;

    db::Database database;
    QElapsedTimer build;
    build.start();
    reportdb::ReportDatabaseBuilder::createFile(database, path, false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    reportdb::SyntheticRegion::Options options;
    options.institutions = institutions;
    options.currentYear = current;
    const auto counts = reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);

    // What the rules read: stored rows (form, table, row) and the institutions that store them.
    QList<Source> sources;
    // Maps each (form, table, row) to the institution keys that store it, in the query's order;
    // the map is ordered by key, so sources come out sorted too.
    QMap<std::tuple<int, int, int>, QList<int>> keysOf;
    {
        db::Transaction tr(database, db::Transaction::readParameters());
        // Only institutions with keys above 1000 and rows 1 to 3 of the computed year are taken.
        db::Statement st(
            tr, "select t.forma, t.tabl, d.nstr, d.id_lpu from data_obl d join tables t on t.id_tabl = "
                "d.id_tabl where d.yeary = :y and d.id_lpu > 1000 and d.nstr <= 3 order by 1, 2, 3, 4");
        st.set("y", year);
        st.execute();
        while (st.next())
            keysOf[{st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()}].append(
                st.value(3).toInt());
        // Only figure rows stored by at least five institutions become sources, so each rule's
        // list can name several holders.
        for (auto it = keysOf.cbegin(); it != keysOf.cend(); ++it)
            if (it.value().size() >= 5)
                sources.append({std::get<0>(it.key()), std::get<1>(it.key()), std::get<2>(it.key())});
    }
    // With no sources the rules would have nothing to draw from, and sources.size() would be a
    // zero divisor in the modulo below.
    if (sources.isEmpty()) {
        out << "the synthetic region has no figures to read\n";
        return 1;
    }

    // The form-47 catalogue and the conditions of variant 47.
    std::mt19937 random(47);
    QSet<std::tuple<int, int, int>> read; // (forma, tabl) pairs and institutions, for the baseline
    // Every institution key named in a condition list; the baseline restricts id_lpu to these.
    QSet<int> readKeys;
    // Every (form, table) pair a condition reads; the baseline ORs one clause per pair.
    QSet<std::pair<int, int>> readTables;
    {
        db::Transaction tr(database);
        // Every catalogue row gets form 47 and the same short name; only key, year, table number
        // and name are bound.
        db::Statement table(
            tr, "insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (:k, :y, "
                "47, :t, :n, 'ф.47')");
        db::Statement col(tr, "insert into grafs (id_tabl, ncol, rang, grafa) values (:k, :c, :c, :g)");
        db::Statement row(tr, "insert into stroki (id_tabl, nstr, rang, stroka) values (:k, :n, :n, :s)");
        // Builds the field list usl1..usl8 and the matching parameters :u1..:u8 so that one
        // prepared insert carries a value for each column.
        QStringList uslParams;
        QStringList uslFields;
        for (int c = 1; c <= columns; ++c) {
            uslFields << QStringLiteral("usl%1").arg(c);
            uslParams << QStringLiteral(":u%1").arg(c);
        }
        db::Statement cond(
            tr, QStringLiteral("insert into uslov_formir47 (kod, upyear, upform, uptabl, upstr, upswod, "
                               "uplpu, %1) values (:kod, :y, 47, :t, :n, 47, :l, %2)")
                    .arg(uslFields.join(", "), uslParams.join(", ")));
        // Key 990000 with table 0 is the form's own row; the year is bound only here, so it and
        // every table row below are stored for year - 5, and tables take keys 990001 onward.
        table.set("k", 990000);
        table.set("y", year - 5);
        table.set("t", 0);
        table.set("n", QStringLiteral("Форма 47"));
        table.execute();
        // Condition codes run 1, 2, 3 and onward over all tables, one per row, ending at tables ×
        // rows.
        int kod = 0;
        for (int t = 1; t <= tables; ++t) {
            const int key = 990000 + t;
            table.set("k", key);
            table.set("t", t);
            table.set("n", QStringLiteral("Таблица %1").arg(t));
            table.execute();
            col.set("k", key);
            // Column 0 holds the row names; data columns 1..columns follow it.
            col.set("c", 0);
            col.set("g", QStringLiteral("Наименование"));
            col.execute();
            for (int c = 1; c <= columns; ++c) {
                col.set("c", c);
                col.set("g", QStringLiteral("Графа %1").arg(c));
                col.execute();
            }
            for (int n = 1; n <= rows; ++n) {
                row.set("k", key);
                row.set("n", n);
                row.set("s", QStringLiteral("Строка %1").arg(n));
                row.execute();
                // Each row draws one source at random, and every column of that row reads the same
                // stored row.
                const Source& s = sources[int(random() % sources.size())];
                const QList<int>& holders = keysOf.value({s.forma, s.tabl, s.nstr});
                QStringList list;
                // Takes min(10, holders) keys drawn with replacement, so a key may repeat: 5
                // holders give 5 draws, 20 holders give 10.
                for (int i = 0; i < std::min<int>(10, int(holders.size())); ++i) {
                    const int k = holders[int(random() % holders.size())];
                    list << QString::number(k);
                    readKeys.insert(k);
                }
                readTables.insert({s.forma, s.tabl});
                cond.set("kod", ++kod);
                cond.set("y", year);
                cond.set("t", t);
                cond.set("n", n);
                // Institution keys are joined with '+', for example "1003+1017+1003".
                cond.set("l", list.join('+'));
                // Each column's value is "form,table,row,k" where k cycles over the columns:
                // columns 1..8 get 1,2,3,1,2,3,1,2.
                for (int c = 1; c <= columns; ++c)
                    cond.set(QStringLiteral("u%1").arg(c), QStringLiteral("%1,%2,%3,%4")
                                                               .arg(s.forma)
                                                               .arg(s.tabl)
                                                               .arg(s.nstr)
                                                               .arg(1 + (c - 1) % 3));
                cond.execute();
            }
        }
        // Commits the whole catalogue and all conditions at once before the timed parts read them.
        tr.commit();
    }
    // The build time covers file creation, schema, synthetic load, the source query and the
    // catalogue inserts.
    out << "synthetic region: " << counts.institutions << " institutions, " << counts.figureRows
        << " figure rows; form 47: " << tables << " tables of " << rows << " rows and " << columns
        << " columns, built in " << seconds(build) << " s\n";

    // Baseline: one select of every figure row the rules read.
    QElapsedTimer base;
    base.start();
    // Only rows are counted and no value is read, so the baseline measures the select and the
    // fetch alone.
    qint64 baseRows = 0;
    {
        QStringList keys;
        for (int k : readKeys)
            keys << QString::number(k);
        QStringList pairs;
        for (const auto& [f, t] : readTables)
            pairs << QStringLiteral("(t.forma = %1 and t.tabl = %2)").arg(f).arg(t);
        db::Transaction tr(database, db::Transaction::readParameters());
        // Keys and pairs are written into the SQL text rather than bound; only the year is a
        // parameter.
        db::Statement st(
            tr, QStringLiteral("select d.* from data_obl d join tables t on t.id_tabl = d.id_tabl where "
                               "d.yeary = :y and d.id_lpu in (%1) and (%2)")
                    .arg(keys.join(','), pairs.join(" or ")));
        st.set("y", year);
        st.execute();
        while (st.next())
            ++baseRows;
    }
    // The baseline time includes building the key and pair strings, since the timer started before
    // them.
    const double baseSeconds = seconds(base);

    ui::UnattendedPrompter prompter;
    form47::Form47Computation computation(database, prompter);
    QElapsedTimer run;
    run.start();
    int cells = 0;
    int failed = 0;
    // Computes each table number returned for the year as form 47, summing computed cells and
    // failures over all of them.
    for (int t : form47::Form47Computation::tablesOfYear(database, year)) {
        const form47::TableComputation r = computation.computeTable(year, 47, t);
        cells += r.computedCells;
        failed += int(r.failures.size());
    }
    const double runSeconds = seconds(run);
    out << "form 47, variant 47: " << cells << " cells (" << failed << " failed) in " << runSeconds
        << " s = " << cells / runSeconds << " cells/s\n";
    out << "baseline, one select of the figures read: " << baseRows << " rows in " << baseSeconds << " s\n";
    // A ratio above 1 means the computation took longer than the baseline select.
    out << "ratio (computation time / baseline time): " << runSeconds / baseSeconds << "\n";
    // The exit code is 0 only when no cell failed.
    return failed == 0 ? 0 : 1;
}
