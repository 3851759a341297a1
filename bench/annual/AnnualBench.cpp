// annual_bench [rounds]
//
// Opening and saving a large annual table (300 rows by 25 columns, figures of both years) through
// the annual table logic, beside a baseline in the same run: the same figures read by one select
// per year and written by one prepared update per row, and the same rows fetched straight through
// the client's object interface (values by position, no conversion) to show what the engine costs:
// by the same selects, and through the server procedure read_data the open reads them with.
// Last, the cost of the journal of figure changes: a save that changes every figure of the table,
// in a database with the journal and in one whose journal triggers are switched off.
#include "RawFirebird.h"
#include "annual/AnnualTable.h"
#include "common/Platform.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

constexpr int Rows = 300;
constexpr int Cols = 25;
constexpr int Year = 2024;
constexpr int Lpu = 150100;

void fill(db::Database& database)
{
    db::Transaction tr(database);
    for (int id : {1, 2}) {
        db::Statement t(tr, "insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values "
                            "(:i, :y, 30, 1000, 'bench', 'ф.30')");
        t.set("i", id);
        t.set("y", Year - 2 + id);
        t.execute();
        db::Statement g(tr, "insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values "
                            "(:i, :c, :c, :g, :fc, '0')");
        g.set("i", id);
        for (int c = 0; c <= Cols; ++c) {
            g.set("c", c);
            g.set("g",
                  c == 0 ? QString("Наименование") : QString("Раздел %1//Графа %2").arg((c + 1) / 2).arg(c));
            g.set("fc", c % 2 == 1 && c < Cols ? QString("(2,1)//(1,1)//") : QString("(1,1)//(1,1)//"));
            g.execute();
        }
        db::Statement s(
            tr, "insert into stroki (id_tabl, nstr, rang, stroka, format) values (:i, :n, :n, :s, '0')");
        s.set("i", id);
        for (int n = 1; n <= Rows; ++n) {
            s.set("n", n);
            s.set("s", QString("Показатель строки %1 с довольно длинным наименованием").arg(n));
            s.execute();
        }
    }
    QString cols, params;
    for (int k = 1; k <= Cols; ++k) {
        cols += QString(", data_%1").arg(k);
        params += QString(", :d%1").arg(k);
    }
    db::Statement d(tr,
                    QString("insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) values (:y, :l, :t, :n%2)")
                        .arg(cols, params));
    d.set("l", Lpu);
    for (int id : {1, 2}) {
        d.set("y", Year - 2 + id);
        d.set("t", id);
        for (int n = 1; n <= Rows; ++n) {
            d.set("n", n);
            for (int k = 1; k <= Cols; ++k)
                d.set(QString("d%1").arg(k), db::Decimal::fromDouble(n * 10 + k + id, 4));
            d.execute();
        }
    }
    tr.commit();
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

// A database of the bench's table opened in the annual sheet, whose save changes every figure of
// the reporting year (each round adds one to each).
struct ChangingSave
{
    ChangingSave(const QString& path, bool journal)
    {
        reportdb::ReportDatabaseBuilder::createFile(database, path, false);
        reportdb::ReportDatabaseBuilder::applySchema(database);
        fill(database);
        if (!journal)
            for (const char* trigger : {"data_obl_history", "data_kvartal_history"}) {
                db::Transaction tr(database);
                db::Statement(tr, QString("alter trigger %1 inactive").arg(trigger)).execute();
                tr.commit();
            }
        session.fio = "Bench";
        session.accessGroup = 2;
    }
    bool open() { return table.openTable({Year, "ф.30", "1000", Lpu, Year, false}); }
    bool changeAndSave()
    {
        sheet::Sheet& s = book.currentSheet();
        ++round;
        for (int row = table.firstDataRow(); row <= table.lastDataRow(); ++row)
            for (int k = 1; k <= Cols; ++k)
                s.setNumber(row, annual::AnnualTable::currColumn(k), row * 100 + k + round);
        table.keyPressed();
        return table.saveTable();
    }

    db::Database database;
    db::Transaction shared{database};
    shell::Session session;
    ui::UnattendedPrompter prompter{nullptr, ui::Answer::Ok};
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    annual::AnnualTable table{database, shared, session, prompter, progress, platform, book};
    int round = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    db::Database database;
    reportdb::ReportDatabaseBuilder::createFile(database, dir.filePath("bench.fdb"), false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    fill(database);

    // Baselines: the figures of both years by one select each, the same selects fetched raw (the
    // engine and the client library, nothing of ours), and one prepared update per row.
    auto plainRead = [&] {
        db::Transaction tr(database);
        QString sql = "select nstr";
        for (int k = 1; k <= Cols; ++k)
            sql += QString(", data_%1").arg(k);
        sql += " from data_obl where yeary = :y and id_lpu = :l and id_tabl = :t order by nstr";
        double sum = 0;
        for (int id : {1, 2}) {
            db::Statement st(tr, sql);
            st.set("y", Year - 2 + id);
            st.set("l", Lpu);
            st.set("t", id);
            st.execute();
            while (st.next())
                for (int k = 1; k <= Cols; ++k)
                    sum += st.value(k).toDouble();
        }
        return sum >= 0;
    };
    auto rawRead = [&] {
        db::Transaction tr(database);
        QByteArray sql = "select nstr";
        for (int k = 1; k <= Cols; ++k)
            sql += ", data_" + QByteArray::number(k);
        sql += " from data_obl where yeary = ? and id_lpu = ? and id_tabl = ? order by nstr";
        double sum = 0;
        for (int id : {1, 2})
            sum += bench::raw::fetch(tr, sql, {Year - 2 + id, Lpu, id}).sum;
        return sum >= 0;
    };
    // The same rows through the server procedure the open reads them with.
    auto rawProcedure = [&] {
        db::Transaction tr(database);
        QByteArray sql = "select nstr";
        for (int k = 1; k <= Cols; ++k)
            sql += ", data_" + QByteArray::number(k);
        sql += " from read_data(?, ?, ?)";
        double sum = 0;
        for (int id : {1, 2})
            sum += bench::raw::fetch(tr, sql, {Year - 2 + id, Lpu, id}).sum;
        return sum >= 0;
    };
    // What the engine alone spends on the reads an open must make: the table keys of both years, the
    // rows and columns of the catalogue and the figures of both years through read_data, each fetched
    // raw. The lock, the commits and the open's sheet work come on top of this floor.
    auto rawOpenReads = [&] {
        db::Transaction tr(database);
        QByteArray figures = "select nstr";
        for (int k = 1; k <= Cols; ++k)
            figures += ", data_" + QByteArray::number(k);
        figures += " from read_data(?, ?, ?)";
        double sum = 0;
        for (int id : {1, 2})
            sum += bench::raw::fetch(
                       tr, "select id_tabl from tables where yeary = ? and forma = 30 and tabl = 1000",
                       {Year - 2 + id})
                       .sum;
        sum += bench::raw::fetch(tr,
                                 "select nstr, rang, stroka, stroka1, format from stroki where id_tabl = ? "
                                 "order by nstr",
                                 {2})
                   .sum;
        sum += bench::raw::fetch(tr,
                                 "select ncol, grafa, format_col, format from grafs where id_tabl = ? "
                                 "order by id_tabl, rang",
                                 {2})
                   .sum;
        for (int id : {1, 2})
            sum += bench::raw::fetch(tr, figures, {Year - 2 + id, Lpu, id}).sum;
        return sum >= 0;
    };
    auto plainWrite = [&] {
        db::Transaction tr(database);
        QString sets;
        for (int k = 1; k <= Cols; ++k)
            sets += QString("%1data_%2 = :d%2").arg(k == 1 ? "" : ", ").arg(k);
        db::Statement st(tr, "update data_obl set " + sets +
                                 " where yeary = :y and id_lpu = :l and id_tabl = 2 and nstr = :n");
        st.set("y", Year);
        st.set("l", Lpu);
        for (int n = 1; n <= Rows; ++n) {
            st.set("n", n);
            for (int k = 1; k <= Cols; ++k)
                st.set(QString("d%1").arg(k), db::Decimal::fromDouble(n + k, 4));
            st.execute();
        }
        tr.commit();
        return true;
    };

    // The annual table: open (layout, both years, comparison, title heights) and save.
    db::Transaction shared(database);
    shell::Session session;
    session.fio = "Bench";
    session.accessGroup = 2;
    ui::UnattendedPrompter prompter(nullptr, ui::Answer::Ok);
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    annual::AnnualTable table(database, shared, session, prompter, progress, platform, book);
    auto open = [&] {
        const bool opened = table.openTable({Year, "ф.30", "1000", Lpu, Year, false});
        table.showReportingYearOnly();
        return opened;
    };
    auto save = [&] { return table.saveTable(); };

    // Each figure is the best of the rounds; the rounds run every job in turn, so that a busy
    // moment of the machine falls on baselines and jobs alike.
    struct Figure
    {
        std::function<bool()> job;
        qint64 best = std::numeric_limits<qint64>::max();
    };
    Figure figures[] = {{plainRead}, {rawRead}, {rawProcedure}, {plainWrite}, {open}, {save}, {rawOpenReads}};
    for (int round = 0; round < rounds; ++round)
        for (Figure& f : figures) {
            QElapsedTimer timer;
            timer.start();
            if (!f.job()) {
                std::fprintf(stderr, "annual bench: the table could not be opened or saved\n");
                return 1;
            }
            f.best = std::min(f.best, timer.nsecsElapsed());
        }
    const qint64 plainReadNs = figures[0].best, rawReadNs = figures[1].best, rawProcedureNs = figures[2].best,
                 plainWriteNs = figures[3].best, openNs = figures[4].best, saveNs = figures[5].best,
                 rawOpenReadsNs = figures[6].best;

    std::printf("annual table %d rows x %d columns, both years (best of %d rounds)\n", Rows, Cols, rounds);
    std::printf("  open  %8.1f ms   plain read of both years  %8.1f ms   ratio %6.1f\n", ms(openNs),
                ms(plainReadNs), double(openNs) / plainReadNs);
    std::printf("  open  %8.1f ms   raw fetch of both years   %8.1f ms   ratio %6.1f\n", ms(openNs),
                ms(rawReadNs), double(openNs) / rawReadNs);
    std::printf("  open  %8.1f ms   raw fetch via read_data   %8.1f ms   ratio %6.1f\n", ms(openNs),
                ms(rawProcedureNs), double(openNs) / rawProcedureNs);
    std::printf("  open  %8.1f ms   raw reads the open makes  %8.1f ms   ratio %6.1f\n", ms(openNs),
                ms(rawOpenReadsNs), double(openNs) / rawOpenReadsNs);
    std::printf("  save  %8.1f ms   plain prepared updates    %8.1f ms   ratio %6.1f\n", ms(saveNs),
                ms(plainWriteNs), double(saveNs) / plainWriteNs);

    ChangingSave journalled(dir.filePath("journal.fdb"), true);
    ChangingSave unjournalled(dir.filePath("nojournal.fdb"), false);
    if (!journalled.open() || !unjournalled.open()) {
        std::fprintf(stderr, "annual bench: the table could not be opened\n");
        return 1;
    }
    Figure saves[] = {{[&] { return unjournalled.changeAndSave(); }},
                      {[&] { return journalled.changeAndSave(); }}};
    for (int round = 0; round < rounds; ++round)
        for (Figure& f : saves) {
            QElapsedTimer timer;
            timer.start();
            if (!f.job()) {
                std::fprintf(stderr, "annual bench: the table could not be saved\n");
                return 1;
            }
            f.best = std::min(f.best, timer.nsecsElapsed());
        }
    std::printf("  save of %d changed figures: with the journal %8.1f ms, without %8.1f ms, ratio %5.2f\n",
                Rows * Cols, ms(saves[1].best), ms(saves[0].best), double(saves[1].best) / saves[0].best);
    // What the journalled saves wrote: one entry per row and save when every figure changed.
    db::Transaction tr(journalled.database, db::Transaction::readParameters());
    std::printf("  journal entries written by the saves: %lld (%d saves of %d rows)\n",
                db::Statement(tr, "select count(*) from data_history where job = 'save'").scalar().toInt64(),
                rounds, Rows);
    return 0;
}
