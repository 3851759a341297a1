// Recalculation speed on the synthetic region: every form of the region consolidation (key 9, all
// institutions) through sost_swod, one transaction per form as the dialog runs it, beside two
// baselines measured in the same run that sum the same members' figures of the same tables into
// another key: one INSERT ... SELECT ... SUM ... GROUP BY per table, reading that table's figures
// of the year through its index (the ratio is taken against this one), and a single such statement
// over every table. The sums are compared.
//
//     consolidation_bench [--institutions N] [--forms N] [--keep FOLDER] [--reuse]
//
// --reuse takes the database --keep left in FOLDER instead of generating the region again.
#include "consolidation/Membership.h"
#include "consolidation/SwodRecalculation.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Given to the generator as the current year, while Year below is the year every run consolidates.
constexpr int CurrentYear = 2025;
constexpr int Year = 2024;
// The key of the consolidation: its swodToken picks members by their swod, and its rows are the
// recalculation's output compared at the end.
constexpr int Region = 9;
// A key at or below 1000, so the members filter never picks it up; both baselines write their sums
// under it.
constexpr int BaselineKey = 8;

QString baselineSql()
{
    // The 25 figure columns; at k = 1 cols gets ", data_1" and sums ", coalesce(sum(d.data_1),
    // 0)".
    QString cols, sums;
    for (int k = 1; k <= 25; ++k) {
        cols += QStringLiteral(", data_%1").arg(k);
        sums += QStringLiteral(", coalesce(sum(d.data_%1), 0)").arg(k);
    }
    // The v subquery takes each form's latest version at or before the year from its tabl = 0
    // rows, so only the tables of those versions are summed; grouping by table and row gives one
    // output row for each pair.
    return QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) "
                          "select :y, :target, d.id_tabl, d.nstr%2 from lpu l "
                          "join data_obl d on d.yeary = :y and d.id_lpu = l.id_lpu "
                          "join tables t on t.id_tabl = d.id_tabl "
                          "join (select forma, max(yeary) as y from tables where tabl = 0 and yeary <= :y "
                          "group by forma) v on v.forma = t.forma and v.y = t.yeary "
                          "where l.id_lpu > 1000 and l.swod containing :token "
                          "group by d.id_tabl, d.nstr")
        .arg(cols, sums);
}

// The per-table baseline: the table's figures of the year through idx_data_obl_tabl, the members'
// rows kept.
QString perTableSql()
{
    QString cols, sums;
    for (int k = 1; k <= 25; ++k) {
        cols += QStringLiteral(", data_%1").arg(k);
        sums += QStringLiteral(", coalesce(sum(d.data_%1), 0)").arg(k);
    }
    // The per-table form of baselineSql, prepared once and run with :t set to each table in turn.
    return QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) "
                          "select :y, :target, :t, d.nstr%2 from data_obl d "
                          "where d.id_tabl = :t and d.yeary = :y and exists (select 1 from lpu l where "
                          "l.id_lpu = d.id_lpu and l.id_lpu > 1000 and l.swod containing :token) "
                          "group by d.nstr")
        .arg(cols, sums);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    reportdb::SyntheticRegion::Options options;
    options.currentYear = CurrentYear;
    QString keep;
    const bool reuse = args.contains(QLatin1String("--reuse"));
    // Each flag takes the argument after it, and a flag in the last position is ignored; --reuse
    // takes no value and is looked for on its own.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--institutions"))
            options.institutions = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--forms"))
            options.forms = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    QTemporaryDir temp;
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("consolidation.fdb"));
    db::Database database;
    QElapsedTimer timer;
    timer.start();
    reportdb::SyntheticRegion::Counts counts;
    // A reused database is not regenerated, so its counts are read back from the tables instead.
    if (reuse && QFile::exists(path)) {
        database.attach(path);
        db::Transaction tr(database, db::Transaction::readParameters());
        counts.institutions =
            db::Statement(tr, QStringLiteral("select count(*) from lpu where id_lpu > 1000"))
                .scalar()
                .toInt();
        counts.tables = db::Statement(tr, QStringLiteral("select count(*) from tables")).scalar().toInt();
        counts.figureRows =
            db::Statement(tr, QStringLiteral("select count(*) from data_obl")).scalar().toInt64();
    } else {
        QFile::remove(path);
        reportdb::ReportDatabaseBuilder::createFile(database, path, false);
        reportdb::ReportDatabaseBuilder::applySchema(database);
        counts = reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);
    }
    {
        db::Transaction tr(database);
        // Keys at or below 1000 hold only results, including those a kept database carries from an
        // earlier run, so each run starts from the members' figures alone.
        db::Statement(tr, QStringLiteral("delete from data_obl where id_lpu <= 1000")).execute();
        // Gives the baseline key an institution row with an empty swod, so it belongs to no
        // consolidation.
        db::Statement add(tr, QStringLiteral("update or insert into lpu (id_lpu, name_lpu, swod) values (:k, "
                                             "'Сверка', '') matching (id_lpu)"));
        add.set(QStringLiteral("k"), BaselineKey);
        add.execute();
        tr.commit();
        // A later transaction that reads every row of data_obl, so the work left by the delete is
        // done here and not inside a timed step.
        db::Transaction sweep(database);
        db::Statement(sweep, QStringLiteral("select count(*) from data_obl")).scalar();
        sweep.commit();
    }
    out << "synthetic region: " << counts.institutions << " institutions, " << counts.tables << " tables, "
        << counts.figureRows << " figure rows in " << timer.elapsed() << " ms\n";

    QList<consolidation::ListEntry> forms;
    {
        db::Transaction tr(database, db::Transaction::readParameters());
        forms = consolidation::readForms(tr);
    }

    // Baseline: one statement for every table of every form, run before and after the
    // recalculation (the faster run counts, so that a cold cache favours neither side).
    qint64 baselineRows = 0;
    // The clear runs before the timer starts and in the same transaction, so only the INSERT ...
    // SELECT is timed.
    auto baseline = [&] {
        db::Transaction tr(database, db::Transaction::writeParameters());
        db::Statement clear(tr, QStringLiteral("delete from data_obl where id_lpu = :k"));
        clear.set(QStringLiteral("k"), BaselineKey);
        clear.execute();
        QElapsedTimer t;
        t.start();
        db::Statement st(tr, baselineSql());
        st.set(QStringLiteral("y"), Year);
        st.set(QStringLiteral("target"), BaselineKey);
        st.set(QStringLiteral("token"), consolidation::swodToken(Region));
        st.execute();
        baselineRows = st.rowsAffected();
        tr.commit();
        return t.elapsed();
    };
    // The per-table baseline: one statement per table of the forms' versions in force, in one
    // transaction.
    QList<int> tableKeys;
    {
        db::Transaction tr(database, db::Transaction::readParameters());
        // The same choice of form versions as the v subquery, so the per-table baseline covers the
        // same tables as the single statement.
        db::Statement st(tr,
                         QStringLiteral("select t.id_tabl from tables t join (select forma, max(yeary) as y "
                                        "from tables where tabl = 0 and yeary <= :y group by forma) v on "
                                        "v.forma = t.forma and v.y = t.yeary order by t.id_tabl"));
        st.set(QStringLiteral("y"), Year);
        st.execute();
        while (st.next())
            tableKeys.append(st.value(0).toInt());
    }
    qint64 perTableRows = 0;
    // The statement is prepared once and only :t changes per execute; the row counts of all tables
    // add up to perTableRows.
    auto perTable = [&] {
        db::Transaction tr(database, db::Transaction::writeParameters());
        db::Statement clear(tr, QStringLiteral("delete from data_obl where id_lpu = :k"));
        clear.set(QStringLiteral("k"), BaselineKey);
        clear.execute();
        QElapsedTimer t;
        t.start();
        db::Statement st(tr, perTableSql());
        st.set(QStringLiteral("y"), Year);
        st.set(QStringLiteral("target"), BaselineKey);
        st.set(QStringLiteral("token"), consolidation::swodToken(Region));
        perTableRows = 0;
        for (int key : tableKeys) {
            st.set(QStringLiteral("t"), key);
            st.execute();
            perTableRows += st.rowsAffected();
        }
        tr.commit();
        return t.elapsed();
    };
    // Baselines run first, then the recalculation, then both again; the last perTable run leaves
    // its sums under the baseline key for the comparison below.
    qint64 perTableMs = perTable();
    qint64 baselineMs = baseline();
    timer.restart();
    qint64 recalculatedRows = 0;
    for (const consolidation::ListEntry& form : forms)
        recalculatedRows += consolidation::recalculateForm(database, Year, form.key, Region);
    const qint64 recalcMs = timer.elapsed();
    baselineMs = std::min(baselineMs, baseline());
    perTableMs = std::min(perTableMs, perTable());

    qint64 differing = 0;
    {
        db::Transaction tr(database, db::Transaction::readParameters());
        // Pairs each region row of the year with the baseline row of the same table and row, and
        // counts those whose first or last figure differs; a row present on only one side has no
        // pair and is not counted.
        db::Statement st(
            tr, QStringLiteral("select count(*) from data_obl a join data_obl b on b.yeary = a.yeary "
                               "and b.id_tabl = a.id_tabl and b.nstr = a.nstr and b.id_lpu = :b "
                               "where a.yeary = :y and a.id_lpu = :a and (a.data_1 <> b.data_1 or "
                               "a.data_25 <> b.data_25)"));
        st.set(QStringLiteral("a"), Region);
        st.set(QStringLiteral("b"), BaselineKey);
        st.set(QStringLiteral("y"), Year);
        differing = st.scalar().toInt64();
    }

    out << "forms: " << forms.size() << "\n";
    out << "baseline (one INSERT ... SELECT ... GROUP BY): " << baselineRows << " rows in " << baselineMs
        << " ms\n";
    out << "baseline (one INSERT ... SELECT per table):     " << perTableRows << " rows in " << perTableMs
        << " ms\n";
    out << "sost_swod, one transaction per form:           " << recalculatedRows << " rows in " << recalcMs
        << " ms\n";
    // A baseline that took 0 ms gives a ratio of 0 instead of a division by zero.
    out << "ratio recalculation / single statement: "
        << QString::number(baselineMs > 0 ? double(recalcMs) / double(baselineMs) : 0, 'f', 2) << "\n";
    out << "ratio recalculation / statement per table: "
        << QString::number(perTableMs > 0 ? double(recalcMs) / double(perTableMs) : 0, 'f', 2) << "\n";
    out << "rows whose sums differ from the baseline: " << differing << "\n";
    // Any differing row makes the run fail with exit code 1.
    return differing == 0 ? 0 : 1;
}
