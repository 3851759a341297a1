// Control run speed on a synthetic region: an in-form control (kind 0) of one form carrying 1000
// rules, and the in-form control of every form (kind 5), each for one institution, through the
// same ControlRunner the program uses, each the best of three runs (the first run's time beside it).
// Reported as rules per second beside the baseline measured in the same run: one select reading all of that
// institution's figures for the year; and beside the raw fetch of the same rows straight through the client's
// object interface, values read by position (bench/common), what the engine itself does on this machine.
//
//     control_run_bench [--institutions N] [--keep PATH]
#include "control/ControlRunner.h"
#include "control/ControlSheetModel.h"
#include "control/RuleSelection.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include "RawFirebird.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

namespace {

double seconds(QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Processor time of this thread (the embedded engine works in it), which the other jobs of a shared
// machine do not inflate.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments();
    int institutions = 40;
    QString keep;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--institutions")
            institutions = args[++i].toInt();
        else if (args[i] == "--keep")
            keep = args[++i];
    }
    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath("bench.fdb") : keep;
    QFile::remove(path);
    const int current = QDate::currentDate().year();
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
    out << "synthetic region: " << counts.institutions << " institutions, " << counts.tables << " tables, "
        << counts.figureRows << " figure rows, built in " << seconds(build) << " s\n";

    db::Transaction tr(database);
    int lpu = 0;
    {
        db::Statement st(tr, "select first 1 id_lpu from data_obl where yeary = :y and id_lpu > 1000 "
                             "group by id_lpu order by count(*) desc");
        st.set("y", year);
        lpu = st.scalar().toInt();
    }
    int forma = 0;
    int layoutYear = 0;
    QString formName;
    {
        db::Statement st(tr, "select first 1 t.forma, t.name_short, t.yeary from data_obl d join tables t on "
                             "t.id_tabl = d.id_tabl where d.yeary = :y and d.id_lpu = :l "
                             "group by t.forma, t.name_short, t.yeary order by count(*) desc");
        st.set("y", year);
        st.set("l", lpu);
        st.execute();
        st.next();
        forma = st.value(0).toInt();
        formName = st.value(1).toString();
        layoutYear = st.value(2).toInt();
        st.close();
    }
    // The form's tables with their rows in display order and first data column.
    struct Table
    {
        int tabl;
        int column;
        QList<int> rows;
    };
    QList<Table> tables;
    {
        db::Statement st(
            tr, "select t.tabl, t.id_tabl, (select min(g.ncol) from grafs g where g.id_tabl = t.id_tabl "
                "and g.ncol > 0) from tables t where t.forma = :f and t.yeary = :y and t.tabl > 0 "
                "order by t.tabl");
        st.set("f", forma);
        st.set("y", layoutYear);
        st.execute();
        QList<QPair<int, int>> keys;
        while (st.next()) {
            tables.append({st.value(0).toInt(), qMax(1, st.value(2).toInt()), {}});
            keys.append({st.value(1).toInt(), int(tables.size()) - 1});
        }
        for (const auto& [key, index] : keys) {
            db::Statement rows(tr, "select nstr from stroki where id_tabl = :t order by rang, nstr");
            rows.set("t", key);
            rows.execute();
            while (rows.next())
                tables[index].rows.append(rows.value(0).toInt());
        }
    }
    // 1000 rules of three shapes over the form's cells.
    const QString fff = QStringLiteral("%1").arg(forma, 3, 10, QLatin1Char('0'));
    {
        db::Statement del(tr,
                          "delete from uslov where yeary = :y and cast(kod as varchar(20)) starting with :k");
        del.set("y", layoutYear);
        del.set("k", "1" + fff + fff);
        del.execute();
        db::Statement ins(tr, "insert into uslov (yeary, kod, leftusl, usl, rightusl, text) "
                              "values (:y, :k, :l, :u, :r, 'bench <>')");
        int made = 0;
        for (int i = 0; made < 1000; ++i) {
            const Table& t = tables[i % tables.size()];
            if (t.rows.size() < 3)
                continue;
            const int a = t.rows[i % t.rows.size()];
            const int b = t.rows[(i + 2) % t.rows.size()];
            const QString cell = QStringLiteral("%1,%2,%3,%4").arg(forma).arg(t.tabl).arg(a).arg(t.column);
            QString left = cell, sign = ">=", right = "\"0\"";
            if (i % 3 == 1) {
                left = QStringLiteral("%1,%2,%3S%4,%5")
                           .arg(forma)
                           .arg(t.tabl)
                           .arg(t.rows.first())
                           .arg(t.rows.last())
                           .arg(t.column);
                right = cell;
            } else if (i % 3 == 2) {
                sign = "<=";
                right =
                    cell + "+" + QStringLiteral("%1,%2,%3,%4").arg(forma).arg(t.tabl).arg(b).arg(t.column);
            }
            ins.set("y", layoutYear);
            ins.set("k",
                    QString("1" + fff + fff + QStringLiteral("%1").arg(made + 1, 4, 10, QLatin1Char('0')))
                        .toLongLong());
            ins.set("l", left);
            ins.set("u", sign);
            ins.set("r", right);
            ins.execute();
            ++made;
        }
    }
    tr.commitRetaining();

    // Baseline: one select of all of the institution's figures for the year.
    double baseline = 1e9, baselineCpu = 1e9;
    qint64 figureRows = 0;
    for (int pass = 0; pass < 5; ++pass) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuSeconds();
        db::Statement st(tr, "select * from data_obl where yeary = :y and id_lpu = :l");
        st.set("y", year);
        st.set("l", lpu);
        st.execute();
        figureRows = 0;
        double sum = 0;
        while (st.next()) {
            ++figureRows;
            for (int k = 1; k <= 25; ++k)
                sum += st.value(QStringLiteral("data_%1").arg(k)).toDouble();
        }
        baseline = qMin(baseline, seconds(t));
        baselineCpu = qMin(baselineCpu, cpuSeconds() - cpu);
        (void)sum;
    }
    out << "baseline: one select of institution " << lpu << "'s " << figureRows
        << " figure rows: " << baseline * 1000 << " ms (cpu " << baselineCpu * 1000 << " ms)\n";
    // The raw fetch of the same rows (best of five, as the baseline).
    double raw = 1e9, rawCpu = 1e9;
    for (int pass = 0; pass < 5; ++pass) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuSeconds();
        const bench::raw::Fetched fetched =
            bench::raw::fetch(tr, "select * from data_obl where yeary = ? and id_lpu = ?", {year, lpu});
        raw = qMin(raw, seconds(t));
        rawCpu = qMin(rawCpu, cpuSeconds() - cpu);
        (void)fetched;
    }
    out << "raw fetch: the same rows: " << raw * 1000 << " ms (cpu " << rawCpu * 1000 << " ms), "
        << raw / baseline << " x the baseline (cpu " << rawCpu / baselineCpu << " x)\n";

    ui::UnattendedPrompter prompter(nullptr, ui::Answer::No);
    ui::NullProgress progress;
    control::ControlSheetModel sheet;
    control::ControlRunner runner(tr, prompter, progress, sheet);
    const auto measure = [&](control::ControlKind kind, const QString& label) {
        control::ControlRequest r;
        r.kind = kind;
        r.idLpu = lpu;
        r.year = year;
        r.form = formName;
        control::RuleSelection selection(tr);
        control::AnnualSelection s;
        s.kind = kind;
        s.year = year;
        s.form = formName;
        s.forms = selection.formsUpTo(year);
        const auto rules = selection.annual(s);
        // The best of three runs, as the baselines take their best pass; the first run beside it.
        double sec = 1e9, first = 0, cpuSec = 1e9;
        control::RunResult result;
        for (int pass = 0; pass < 3; ++pass) {
            QElapsedTimer t;
            t.start();
            const double cpu = cpuSeconds();
            result = runner.run(r);
            const double took = seconds(t);
            cpuSec = qMin(cpuSec, cpuSeconds() - cpu);
            if (pass == 0)
                first = took;
            sec = qMin(sec, took);
        }
        out << label << ": " << rules.size() << " rules in " << sec * 1000 << " ms (best of 3; first run "
            << first * 1000 << " ms, " << first / baseline << " x; cpu " << cpuSec * 1000 << " ms), "
            << qRound(rules.size() / sec) << " rules/s, " << result.failures << " failures; "
            << sec / baseline << " x the baseline (cpu " << cpuSec / baselineCpu << " x), " << sec / raw
            << " x the raw fetch (cpu " << cpuSec / rawCpu << " x)\n";
    };
    measure(control::ControlKind::InForm, "kind 0, form " + formName);
    measure(control::ControlKind::InFormAllForms, "kind 5, every form");
    return 0;
}
