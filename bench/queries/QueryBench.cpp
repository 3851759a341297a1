// Query sheet computation speed on a synthetic region: a layout-1 header of 40 institutions by 100
// cells (10 rows by 10 columns) of one annual table, computed as "Выполнить запрос" does. Reported as
// cells per second beside the baseline measured in the same run: one select of those figures.
//
//     query_bench [--institutions N] [--keep PATH] [--repeat N]
//
// --repeat computes the sheet N more times after the measured run (for a profiler).
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "queries/QueryHeader.h"
#include "queries/QuerySheetRun.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Converts the timer's elapsed nanoseconds to seconds without stopping it.
double seconds(QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

// Builds the synthetic database, picks one annual table, times one select of its figures and one
// computation of a query sheet over it; exit code 1 means no suitable table or some failed cells.
int main(int argc, char** argv)
{
    // The sheet measures row heights with the fonts of a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    int institutions = 200; // about 40 of them fill each table
    QString keep;
    int repeat = 0;
    // A flag is read only when a value follows it; unknown arguments are skipped and toInt turns a
    // non-number into 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--institutions")
            institutions = args[++i].toInt();
        else if (args[i] == "--keep")
            keep = args[++i];
        else if (args[i] == "--repeat")
            repeat = args[++i].toInt();
    }
    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath("bench.fdb") : keep;
    // Removes any file left at the path so that createFile starts from nothing.
    QFile::remove(path);
    const int current = QDate::currentDate().year();
    const int year = current - 1;

    db::Database database;
    reportdb::ReportDatabaseBuilder::createFile(database, path, false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    reportdb::SyntheticRegion::Options options;
    options.institutions = institutions;
    options.currentYear = current;
    const auto counts = reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);

    // The annual table most institutions fill, with at least 10 rows and 10 columns.
    queries::HeaderRequest request;
    // The header asks for annual figures of the year before the current one, institutions down the
    // sheet.
    request.mode = queries::QueryMode::AnnualFigures;
    request.layout = queries::QueryLayout::InstitutionsDown;
    request.year = year;
    int idTabl = 0;
    {
        db::Transaction tr(database, db::Transaction::readParameters());
        // Groups the year's figures by table and counts distinct institutions above 1000, among
        // tables with at least 10 rows and 10 columns numbered above 0; ordering by that count
        // descending puts the most filled table first.
        db::Statement pick(tr,
                           "select d.id_tabl, t.forma, t.tabl, count(distinct d.id_lpu) from data_obl d join "
                           "tables t on t.id_tabl = d.id_tabl where d.yeary = :y and d.id_lpu > 1000 and "
                           "(select count(*) from stroki s where s.id_tabl = d.id_tabl) >= 10 and (select "
                           "count(*) from grafs g where g.id_tabl = d.id_tabl and g.ncol > 0) >= 10 group by "
                           "1, 2, 3 order by 4 desc");
        pick.set("y", year);
        pick.execute();
        if (!pick.next()) {
            out << "the synthetic region has no table of 10 rows and 10 columns\n";
            return 1;
        }
        idTabl = pick.value(0).toInt();
        request.forma = pick.value(1).toInt();
        request.tabl = pick.value(2).toString();
        // Only the first row is used; the rest of the result is discarded.
        pick.close();
        // The first 10 rows by rang give the header rows as (number, name).
        db::Statement rows(tr, "select first 10 nstr, stroka from stroki where id_tabl = :k order by rang");
        rows.set("k", idTabl);
        rows.execute();
        while (rows.next())
            request.rows.append({rows.value(0).toString(), rows.value(1).toString()});
        db::Statement cols(
            tr, "select first 10 ncol, grafa from grafs where id_tabl = :k and ncol > 0 order by rang");
        cols.set("k", idTabl);
        cols.execute();
        while (cols.next())
            request.cols.append({cols.value(0).toString(), cols.value(1).toString()});
        db::Statement lpu(
            tr, "select first 40 distinct id_lpu from data_obl where yeary = :y and id_tabl = :k and "
                "id_lpu > 1000 order by 1");
        lpu.set("y", year);
        lpu.set("k", idTabl);
        lpu.execute();
        while (lpu.next())
            request.institutions.append(
                {lpu.value(0).toInt(), QStringLiteral("ЛПУ %1").arg(lpu.value(0).toInt())});
    }
    // Institution keys for the baseline's IN list.
    QStringList keys;
    for (const auto& i : request.institutions)
        keys << QString::number(i.key);
    // Cells are rows × columns, for example 10 × 10 = 100.
    out << "synthetic region: " << counts.institutions << " institutions, " << counts.figureRows
        << " figure rows; header: form " << request.forma << " table " << request.tabl << ", "
        << request.institutions.size() << " institutions x " << request.rows.size() * request.cols.size()
        << " cells\n";

    // Baseline: one select of those figures.
    QElapsedTimer base;
    base.start();
    qint64 baseRows = 0;
    {
        db::Transaction tr(database, db::Transaction::readParameters());
        // Selects every column of the year's rows of the table for those institutions, with no
        // filter on rows or columns.
        db::Statement st(
            tr, QStringLiteral("select d.* from data_obl d where d.yeary = :y and d.id_tabl = :k and "
                               "d.id_lpu in (%1)")
                    .arg(keys.join(',')));
        st.set("y", year);
        st.set("k", idTabl);
        st.execute();
        while (st.next())
            ++baseRows;
    }
    const double baseSeconds = seconds(base);

    sheet::Workbook book;
    queries::HeaderState state;
    ui::UnattendedPrompter prompter;
    // Writes the header for the request into the workbook; computeQuerySheet then computes the
    // current sheet that it filled.
    queries::QueryHeader::writeNew(book, request, state, prompter);
    ui::NullProgress progress;
    QElapsedTimer run;
    run.start();
    const auto summary = queries::computeQuerySheet(database, book.currentSheet(), request.layout, progress);
    const double runSeconds = seconds(run);
    // Cells count both computed and failed cells.
    const int cells = summary.computed + summary.failed;
    // Extra runs are neither timed nor kept.
    for (int i = 0; i < repeat; ++i)
        queries::computeQuerySheet(database, book.currentSheet(), request.layout, progress);

    out << "baseline: one select of " << baseRows << " figure rows in " << baseSeconds * 1000 << " ms\n";
    out << "query sheet: " << cells << " cells (" << summary.failed << " Err) in " << runSeconds * 1000
        << " ms, " << qint64(cells / std::max(runSeconds, 1e-9)) << " cells/s\n";
    out << "ratio (query sheet / one select): " << runSeconds / std::max(baseSeconds, 1e-9) << "\n";
    // The exit code is 0 only when no cell failed.
    return summary.failed == 0 ? 0 : 1;
}
