// Rule evaluation speed. A database of its own holds one large form (200 rows shown in an order
// that differs from their numbers, 12 columns), the figures of one institution and 400 rules of
// every kind (single cells, row ranges, "." groups, column lists, constants, brackets). The figure
// reported is rules per second, and the time of a whole pass beside the baseline measured in the
// same run: one select that reads all of that institution's figures for the year. Three passes:
// through the server procedures (one call per row), through CachingFigureSource, and through
// PrefetchingFigureSource (whole tables at a time).
//
//     control_bench [--rules N] [--keep PATH]
//
// The faster passes must give exactly the values of the first one; the program fails otherwise.
#include "control/CachingFigureSource.h"
#include "control/DbFigureSource.h"
#include "control/PrefetchingFigureSource.h"
#include "control/RuleChecker.h"
#include "db/Database.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/UnattendedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int Forma = 900;
constexpr int Tabl = 1000;
constexpr int Rows = 200;
constexpr int FirstColumn = 3;
constexpr int Columns = 12;
constexpr int Year = 2024;
constexpr int Lpu = 5001;

// Builds the bench database. It runs every .sql script of the report schema, then in one
// transaction adds one table, its 12 columns, 200 rows in a shuffled display order and one row of
// random figures for each line.
void createDatabase(db::Database& database, const QString& path)
{
    db::ConnectOptions options;
    options.forcedWrites = false;
    database.create(path, options);
    const QDir scripts(QStringLiteral(GRANEL_SOURCE_DIR "/database/report"));
    // The scripts run in file-name order (QDir::Name), so a script that needs another one must
    // sort after it.
    for (const QString& name : scripts.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        db::ScriptRunner(database).runFile(scripts.filePath(name));

    db::Transaction tr(database);
    db::Statement(
        tr, QStringLiteral("insert into tables (id_tabl, yeary, forma, tabl, name) values (1, 2020, %1, %2, "
                           "'bench')")
                .arg(Forma)
                .arg(Tabl))
        .execute();
    // Rang is set equal to ncol, so the columns keep their numeric display order and only the rows
    // are shuffled.
    db::Statement col(tr, QStringLiteral("insert into grafs (id_tabl, ncol, rang) values (1, :ncol, :ncol)"));
    for (int c = FirstColumn; c < FirstColumn + Columns; ++c) {
        col.set(QStringLiteral("ncol"), c);
        col.execute();
    }
    // Display order: the rows in reverse in blocks of ten (10, 9, ..., 1, 20, 19, ...).
    db::Statement row(tr,
                      QStringLiteral("insert into stroki (id_tabl, nstr, rang) values (1, :nstr, :rang)"));
    for (int n = 1; n <= Rows; ++n) {
        row.set(QStringLiteral("nstr"), n);
        // Each block of ten is reversed. For example, n=1 gives 0 + (10 - 0) = 10, n=10 gives 0 +
        // (10 - 9) = 1, and n=11 gives 10 + 10 = 20. A range read in display order therefore
        // covers different rows than the same numbers read in row order.
        row.set(QStringLiteral("rang"), ((n - 1) / 10) * 10 + (10 - (n - 1) % 10));
        row.execute();
    }
    // The column names and parameter names are built in step, so data_i pairs with :di. There are
    // 15 bound parameters in all, and id_tabl is the literal 1.
    QString sql = QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr");
    QString values = QStringLiteral(") values (:yeary, :id_lpu, 1, :nstr");
    for (int i = 1; i <= Columns; ++i) {
        sql += QStringLiteral(", data_%1").arg(i);
        values += QStringLiteral(", :d%1").arg(i);
    }
    db::Statement data(tr, sql + values + ')');
    // The fixed seed 42 gives the same figures in every run. bounded(100000) / 100 yields values
    // from 0.00 to 999.99 with two decimals.
    QRandomGenerator random(42);
    for (int n = 1; n <= Rows; ++n) {
        data.set(QStringLiteral("yeary"), Year);
        data.set(QStringLiteral("id_lpu"), Lpu);
        data.set(QStringLiteral("nstr"), n);
        for (int i = 1; i <= Columns; ++i)
            data.set(QStringLiteral("d%1").arg(i), double(random.bounded(100000)) / 100);
        data.execute();
    }
    tr.commit();
}

// The shape is chosen by i % 8 and the sign by i % 6, so the default 400 rules give 50 rules of
// each shape.
QList<control::ControlRule> makeRules(int count)
{
    QList<control::ControlRule> rules;
    const QString f = QStringLiteral("%1,%2,").arg(Forma).arg(Tabl);
    const char* signs[] = {"=", ">=", "<=", ">", "<", "<>"};
    for (int i = 0; i < count; ++i) {
        // r stays within 1..180 (Rows - 20). This keeps the largest reference, r + 19 = 199,
        // inside the 200 rows.
        const int r = 1 + (i * 7) % (Rows - 20);
        // c cycles through columns 3..14, and c2 is the next column, wrapping from 14 back to 3.
        const int c = FirstColumn + i % Columns;
        const int c2 = FirstColumn + (i + 1) % Columns;
        control::ControlRule rule;
        // Both %1 placeholders take the form number and %2 takes i padded to three digits. For
        // example, i=7 gives "1900900007".
        rule.kod = QStringLiteral("1%1%1%2").arg(Forma).arg(i, 3, 10, QChar('0'));
        rule.sign = QString::fromLatin1(signs[i % 6]);
        rule.text = QStringLiteral("rule %1 <>").arg(i);
        switch (i % 8) {
        // For example, i=0 gives r=1 and c=3, so the rule compares cell 900,1000,1,3 with
        // 900,1000,2S16,3.
        case 0: // a total against a range in display order
            rule.left = f + QStringLiteral("%1,%2").arg(r).arg(c);
            rule.right = f + QStringLiteral("%1S%2,%3").arg(r + 1).arg(r + 15).arg(c);
            break;
        case 1: // sums of single cells, left to right with a constant
            rule.left = f + QStringLiteral("%1,%2+").arg(r).arg(c) + f +
                        QStringLiteral("%1,%2*\"2\"").arg(r + 1).arg(c);
            rule.right = f + QStringLiteral("%1,%2").arg(r + 2).arg(c2);
            break;
        case 2: // groups: a list against a list
            rule.left = f + QStringLiteral("%1.%2.%3.%4,%5").arg(r).arg(r + 1).arg(r + 2).arg(r + 3).arg(c);
            rule.right = f + QStringLiteral("%1.%2.%3.%4,%5").arg(r).arg(r + 1).arg(r + 2).arg(r + 3).arg(c2);
            break;
        case 3: // a column list against a column list
            rule.left =
                f + QStringLiteral("%1+%2,%3.%4.%5").arg(r).arg(r + 1).arg(c).arg(c2).arg(FirstColumn);
            rule.right =
                f + QStringLiteral("%1:%2,%3.%4.%5").arg(r).arg(r + 5).arg(c).arg(c2).arg(FirstColumn);
            break;
        case 4: // brackets
            rule.left = QStringLiteral("(") + f + QStringLiteral("%1,%2+").arg(r).arg(c) + f +
                        QStringLiteral("%1,%2)/(").arg(r + 1).arg(c) + f +
                        QStringLiteral("%1,%2+\"1\")").arg(r + 2).arg(c);
            rule.right = QStringLiteral("'100'");
            break;
        case 5: // a long range against its parts
            rule.left = f + QStringLiteral("%1S%2,%3").arg(r).arg(r + 19).arg(c);
            rule.right = f + QStringLiteral("%1S%2,%3+").arg(r).arg(r + 9).arg(c) + f +
                         QStringLiteral("%1S%2,%3").arg(r + 10).arg(r + 19).arg(c);
            break;
        case 6: // a list against a single value
            rule.left = f + QStringLiteral("%1.%2.%3,%4").arg(r).arg(r + 4).arg(r + 8).arg(c);
            rule.right = f + QStringLiteral("%1,%2").arg(r + 12).arg(c);
            break;
        // This is the i % 8 == 7 case. Here i % 12 only takes the values 7, 3 and 11, so all these
        // rules share just three columns (10, 6 and 14) and repeat the same references.
        default: // the same cells asked by many rules
            rule.left = f + QStringLiteral("1,%1").arg(c);
            rule.right = f + QStringLiteral("2S10,%1").arg(c);
            break;
        }
        rules.append(rule);
    }
    return rules;
}

// Pass holds one timed run: its elapsed nanoseconds and its results in rule order, which
// sameResults compares position by position.
struct Pass
{
    qint64 nanoseconds = 0;
    QList<control::RuleCheckResult> results;
};

// Evaluates each rule once against the given source, all under one scope for the institution's
// year. Only the check loop is timed; building the prompter, evaluator and checker is not. The
// prompter is built with a fixed Answer::No.
Pass runRules(control::FigureSource& source, const QList<control::ControlRule>& rules)
{
    ui::UnattendedPrompter prompter(nullptr, ui::Answer::No);
    control::RuleEvaluator evaluator(source, prompter);
    control::RuleChecker checker(evaluator, prompter);
    const control::EvalScope scope{Lpu, control::ReportMode::Year, Year, 0};
    Pass pass;
    QElapsedTimer timer;
    timer.start();
    for (const control::ControlRule& rule : rules)
        pass.results.append(checker.check(rule, scope));
    pass.nanoseconds = timer.nsecsElapsed();
    return pass;
}

// Two passes match when they have the same size and, rule by rule, equal left and right values and
// lists, the same number of pairs and the same failed() verdict. Pair contents are not compared.
bool sameResults(const Pass& a, const Pass& b)
{
    if (a.results.size() != b.results.size())
        return false;
    for (int i = 0; i < a.results.size(); ++i) {
        const auto& x = a.results[i];
        const auto& y = b.results[i];
        if (x.left.value != y.left.value || x.left.list != y.left.list || x.right.value != y.right.value ||
            x.right.list != y.right.list || x.pairs.size() != y.pairs.size() || x.failed() != y.failed())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int ruleCount = 400;
    QString keep;
    const QStringList args = app.arguments();
    // Options are read as name-value pairs. The condition i + 1 < size stops a trailing option
    // with no value from reading past the end, and such an option is ignored. toInt gives 0 for
    // text that is not a number, so such a --rules value, like any value below 1, becomes 1.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rules"))
            ruleCount = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    // Without --keep, the database sits in a QTemporaryDir that is removed when dir goes out of
    // scope. With --keep, it is written to the given path and stays there.
    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath(QStringLiteral("bench.fdb")) : keep;
    db::Database database;
    createDatabase(database, path);
    const QList<control::ControlRule> rules = makeRules(ruleCount);

    // One read transaction serves the baseline and all three passes, so every pass reads the same
    // committed data.
    db::Transaction tr(database, db::Transaction::readParameters());

    // Baseline: every figure of the institution for the year in one select.
    QElapsedTimer timer;
    timer.start();
    int rowsRead = 0;
    {
        // The baseline fetches all 200 rows of the institution for the year. The rows are only
        // counted; no values are read from them.
        db::Statement all(tr, QStringLiteral("select * from data_obl where yeary = :y and id_lpu = :l"));
        all.set(QStringLiteral("y"), Year);
        all.set(QStringLiteral("l"), Lpu);
        all.execute();
        while (all.next())
            ++rowsRead;
    }
    const qint64 baseline = timer.nsecsElapsed();

    control::DbFigureSource direct(tr);
    const Pass uncached = runRules(direct, rules);
    // The cache wraps a DbFigureSource of its own, not the one the first pass used.
    control::DbFigureSource behindCache(tr);
    control::CachingFigureSource cache(behindCache);
    const Pass cached = runRules(cache, rules);
    control::PrefetchingFigureSource prefetching(tr);
    const Pass prefetched = runRules(prefetching, rules);

    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    // For example, 400 rules in 80,000,000 ns (0.08 s) give 400 / 0.08 = 5000 rules/s.
    const auto perSecond = [&](qint64 ns) { return double(rules.size()) / (double(ns) / 1e9); };
    out << QStringLiteral("baseline: one select of %1 rows          %2 ms\n")
               .arg(rowsRead)
               .arg(ms(baseline), 0, 'f', 2);
    out << QStringLiteral(
               "rules through the server procedures: %1 rules in %2 ms, %3 rules/s, %4 x baseline\n")
               .arg(rules.size())
               .arg(ms(uncached.nanoseconds), 0, 'f', 1)
               .arg(perSecond(uncached.nanoseconds), 0, 'f', 0)
               .arg(double(uncached.nanoseconds) / double(baseline), 0, 'f', 1);
    out << QStringLiteral(
               "rules through the cache:             %1 rules in %2 ms, %3 rules/s, %4 x baseline\n")
               .arg(rules.size())
               .arg(ms(cached.nanoseconds), 0, 'f', 1)
               .arg(perSecond(cached.nanoseconds), 0, 'f', 0)
               .arg(double(cached.nanoseconds) / double(baseline), 0, 'f', 1);
    out << QStringLiteral(
               "rules reading whole tables:          %1 rules in %2 ms, %3 rules/s, %4 x baseline\n")
               .arg(rules.size())
               .arg(ms(prefetched.nanoseconds), 0, 'f', 1)
               .arg(perSecond(prefetched.nanoseconds), 0, 'f', 0)
               .arg(double(prefetched.nanoseconds) / double(baseline), 0, 'f', 1);
    out.flush();
    // The comparison comes after the timings are printed, so they appear even when the program
    // then exits with code 1. The pass through the server procedures is the reference for both
    // faster passes.
    if (!sameResults(uncached, cached) || !sameResults(uncached, prefetched)) {
        std::fprintf(stderr,
                     "control_bench: a faster pass differs from the one through the server procedures\n");
        return 1;
    }
    return 0;
}
