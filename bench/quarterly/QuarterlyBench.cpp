// Opening and saving the largest quarterly table of a synthetic region through the quarterly table
// logic (quarter 1: the three quarters of the year and quarter 1 of the year before), beside a
// baseline in the same run: the same four sets read by one select each and the quarter's rows
// written by one prepared update per row; every figure is the best of three runs.
//
//     quarterly_bench [--institutions N]
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "granelctl/SyntheticRegion.h"
#include "quarterly/QuarterlyTable.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double ms(qint64 ns)
{
    return ns / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int institutions = 30;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--institutions"))
            institutions = args[++i].toInt();
    QTemporaryDir dir;
    db::Database database;
    reportdb::ReportDatabaseBuilder::createFile(database, dir.filePath("bench.fdb"), false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    const int current = QDate::currentDate().year();
    reportdb::SyntheticRegion::Options options;
    options.institutions = institutions;
    options.forms = 4;
    options.formsPerInstitution = 1;
    options.currentYear = current;
    const auto counts = reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);
    const int year = current - 1;
    const int lpu = 1000000;
    const int key = reportdb::SyntheticRegion::LargestQuarterlyTable;
    int rows = 0;
    int columns = 0;
    {
        db::Transaction tr(database);
        db::Statement st(tr, "select count(*) from stroki_kvartal where id_tabl = :t");
        st.set("t", key);
        rows = st.scalar().toInt();
        db::Statement c(tr, "select count(*) from grafs_kvartal where id_tabl = :t and ncol > 0");
        c.set("t", key);
        columns = c.scalar().toInt();
    }
    QString lpuName;
    {
        db::Transaction tr(database);
        db::Statement st(tr, "select name_lpu from lpu_kvartal where id_lpu = :l");
        st.set("l", lpu);
        lpuName = st.scalar().toString();
    }

    // Baseline: the four sets by one select each, then one prepared update per row of quarter 1.
    // Every figure is the best of three runs, so that a busy machine disturbs the ratios less.
    constexpr int Runs = 3;
    QElapsedTimer timer;
    qint64 plainRead = 0;
    for (int run = 0; run < Runs; ++run) {
        timer.restart();
        {
            db::Transaction tr(database);
            QString sql = "select nstr";
            for (int k = 1; k <= 25; ++k)
                sql += QString(", data_%1").arg(k);
            sql += " from data_kvartal where yeary = :y and kvartal = :q and id_lpu = :l and id_tabl = :t";
            db::Statement st(tr, sql);
            double sum = 0;
            for (const auto& [y, q] :
                 {std::pair{year, 1}, std::pair{year, 2}, std::pair{year, 3}, std::pair{year - 1, 1}}) {
                st.set("y", y);
                st.set("q", q);
                st.set("l", lpu);
                st.set("t", key);
                st.execute();
                while (st.next())
                    for (int k = 1; k <= 25; ++k)
                        sum += st.value(k).toDouble();
            }
            if (sum < 0)
                std::puts("");
        }
        const qint64 t = timer.nsecsElapsed();
        plainRead = run == 0 ? t : std::min(plainRead, t);
    }
    qint64 plainWrite = 0;
    for (int run = 0; run < Runs; ++run) {
        timer.restart();
        {
            db::Transaction tr(database);
            QString sets;
            for (int k = 1; k <= 25; ++k)
                sets += QString("%1data_%2 = :d%2").arg(k == 1 ? "" : ", ").arg(k);
            db::Statement st(tr,
                             "update data_kvartal set " + sets +
                                 ", update_time = :ut where yeary = :y and kvartal = 1 and id_lpu = :l and "
                                 "id_tabl = :t and nstr = :n");
            st.set("y", year);
            st.set("l", lpu);
            st.set("t", key);
            st.set("ut", QString("01.04.2026 09:00:00"));
            for (int n = 1; n <= rows; ++n) {
                st.set("n", n);
                for (int k = 1; k <= 25; ++k)
                    st.set(QString("d%1").arg(k), db::Decimal::fromDouble(k <= columns ? n + k : 0, 4));
                st.execute();
                tr.commitRetaining(); // the table commits after every row as well
            }
            tr.commit();
        }
        const qint64 t = timer.nsecsElapsed();
        plainWrite = run == 0 ? t : std::min(plainWrite, t);
    }

    db::Transaction shared(database);
    ui::UnattendedPrompter prompter(nullptr, ui::Answer::Ok);
    ui::NullProgress progress;
    sheet::Workbook book;
    quarterly::QuarterlyTable table(shared, prompter, progress, book, "Bench");
    qint64 open = 0;
    qint64 save = 0;
    bool opened = true;
    bool saved = true;
    for (int run = 0; run < Runs && opened && saved; ++run) {
        timer.restart();
        opened = table.openTable({year, "1", lpuName, reportdb::SyntheticRegion::quarterlyTableName(0)});
        const qint64 o = timer.nsecsElapsed();
        timer.restart();
        saved = opened && table.saveQuarter();
        const qint64 w = timer.nsecsElapsed();
        open = run == 0 ? o : std::min(open, o);
        save = run == 0 ? w : std::min(save, w);
        table.closeTable(); // the lock goes, so that the next run opens the table again
    }
    if (!opened || !saved) {
        std::fprintf(stderr, "quarterly bench: the table could not be opened or saved\n");
        return 1;
    }
    std::printf("synthetic region: %d institutions, %d quarterly tables, %lld quarterly figure rows\n",
                counts.institutions, counts.quarterlyTables,
                static_cast<long long>(counts.quarterlyFigureRows));
    std::printf("quarterly table %d rows x %d columns, quarter 1 with the year before (4 periods)\n", rows,
                columns);
    std::printf("  open  %8.1f ms   plain read of the 4 periods %8.1f ms   ratio %6.1f\n", ms(open),
                ms(plainRead), double(open) / plainRead);
    std::printf("  save  %8.1f ms   plain prepared updates      %8.1f ms   ratio %6.1f\n", ms(save),
                ms(plainWrite), double(save) / plainWrite);
    return 0;
}
