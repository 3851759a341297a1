// Report document speed.
//  - Workbooks: every form of the synthetic region for 20 institutions (batch documents: catalogue,
//    figures, layout, .xlsx), in files per second; the baseline, measured in the same run, writes
//    the same cells (values and texts, no formats) of each document with plain libxlsxwriter.
//    The synthetic catalogue numbers its data columns from 1, which lays every table out as a
//    sentence; the bench numbers them from 3 as report forms do, so that tables become grids.
//  - Word-processor documents: the form-30 demo template filled for 50 institutions of the demo
//    region, in documents per second, beside copying and re-zipping the template unchanged.
//
//     documents_bench [--forms N] [--keep FOLDER]
#include "RegionBenchOptions.h"
#include "documents/AnnualWorkbook.h"
#include "documents/DocumentCatalog.h"
#include "documents/WordDocument.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "granelctl/ReportDatabaseBuilder.h"
#include "office/DocxDocument.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// CurrentYear is given to the database builders, and Year is the report year asked for in every
// document request.
constexpr int CurrentYear = 2025;
constexpr int Year = 2024;

// For example, 40 files in 500 ms give 80 files/s. Zero milliseconds yields 0 instead of a
// division by zero.
double perSecond(int n, qint64 ms)
{
    return ms > 0 ? n * 1000.0 / double(ms) : 0;
}

// The same cells written plainly: every value of every sheet, nothing else.
void writePlain(const sheet::Workbook& book, const QString& path)
{
    // sheet::Workbook counts sheets, rows and columns from 1, while libxlsxwriter counts from 0,
    // hence row - 1 and col - 1. Numbers are written as numbers and other non-empty cells as UTF-8
    // text; empty cells are skipped.
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    for (int i = 1; i <= book.numSheets(); ++i) {
        const sheet::Sheet& s = book.sheet(i);
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        s.forEachCell([&](int row, int col) {
            const sheet::CellValue v = s.value(row, col);
            if (v.isNumber())
                worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), v.number, nullptr);
            else if (!s.isEmpty(row, col))
                worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1),
                                       s.text(row, col).toUtf8().constData(), nullptr);
        });
    }
    // workbook_close writes the file to disk; its return status is not checked.
    workbook_close(wb);
}

// Builds a fresh synthetic region with 20 institutions and the requested number of forms. It then
// times the building and saving of each form's workbook for each institution against writing the
// same cells plainly.
void workbooks(const QString& folder, int forms, QTextStream& out)
{
    const QString path = QDir(folder).filePath(QStringLiteral("synthetic.fdb"));
    // Any earlier database at this path is removed first, so createFile starts from an empty file.
    QFile::remove(path);
    db::Database database;
    reportdb::ReportDatabaseBuilder::createFile(database, path, false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    reportdb::SyntheticRegion::Options options;
    options.institutions = 20;
    options.forms = forms;
    options.formsPerInstitution = forms;
    options.currentYear = CurrentYear;
    reportdb::ReportDatabaseBuilder::loadSynthetic(database, options);
    {
        db::Transaction tr(database);
        // The two updates shift positive column numbers up by two, passing through values above
        // 1000. For example, 1 becomes 1001 and then 3, and 2 becomes 1002 and then 4. Columns
        // numbered 0 or below are left unchanged.
        db::Statement(tr, QStringLiteral("update grafs set ncol = ncol + 1000 where ncol > 0")).execute();
        db::Statement(tr, QStringLiteral("update grafs set ncol = ncol - 998 where ncol > 1000")).execute();
        tr.commit();
    }
    QStringList shortNames;
    QList<QPair<int, QString>> institutions;
    {
        db::Transaction tr(database);
        // Takes one short name per form from its tabl = 0 row, in form order.
        db::Statement f(tr, QStringLiteral("select name_short from tables where tabl = 0 order by forma"));
        f.execute();
        while (f.next())
            shortNames << f.value(0).toString().trimmed();
        db::Statement l(
            tr, QStringLiteral("select id_lpu, name_lpu from lpu where id_lpu > 1000 order by id_lpu"));
        l.execute();
        while (l.next())
            institutions.append({l.value(0).toInt(), l.value(1).toString().trimmed()});
    }
    const QString ours = QDir(folder).filePath(QStringLiteral("ours"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain"));
    QDir().mkpath(ours);
    QDir().mkpath(plain);
    ui::UnattendedPrompter prompter(nullptr, ui::Answer::No);
    ui::NullProgress progress;
    // Saved workbooks go into ours, and the plain copies go into plain.
    documents::AnnualWorkbook builder(database, prompter, progress, {ours, {}, {}});
    qint64 oursMs = 0, plainMs = 0;
    int files = 0;
    QElapsedTimer timer;
    for (const QString& form : shortNames) {
        int layoutYear = 0;
        {
            db::Transaction tr(database, db::Transaction::readParameters());
            // The layout year is looked up once per form, in a read transaction of its own, and
            // reused for every institution.
            layoutYear = documents::DocumentCatalog(tr).layoutYear(form, Year);
        }
        for (const auto& [key, name] : institutions) {
            documents::AnnualDocumentRequest r;
            r.formShort = form;
            r.notify = false;
            r.institution = name;
            r.year = Year;
            r.idLpu = key;
            r.layoutYear = layoutYear;
            sheet::Workbook book;
            // Only buildAnnualWorkbook is timed on our side, and only writePlain on the plain
            // side.
            timer.restart();
            const documents::WorkbookResult result = builder.buildAnnualWorkbook(book, r);
            oursMs += timer.elapsed();
            // When savedPath is empty, the document is reported on stderr and left out of both
            // files and the plain pass. Its build time still stays in oursMs.
            if (result.savedPath.isEmpty()) {
                std::fprintf(stderr, "document of %s for %d not written\n", qPrintable(form), key);
                continue;
            }
            ++files;
            timer.restart();
            // Plain files are named by the running count (1.xlsx, 2.xlsx, ...), because each saved
            // document gets one.
            writePlain(book, QDir(plain).filePath(QStringLiteral("%1.xlsx").arg(files)));
            plainMs += timer.elapsed();
        }
    }
    // The printed ratio p / o equals oursMs / plainMs. For example, 2000 ms against 500 ms prints
    // 4.00. It is 0 when either rate is 0.
    const double o = perSecond(files, oursMs), p = perSecond(files, plainMs);
    out << "workbooks: " << files << " files (" << shortNames.size() << " forms x " << institutions.size()
        << " institutions)\n"
        << "  documents built and saved:        " << QString::number(o, 'f', 1) << " files/s (" << oursMs
        << " ms)\n"
        << "  same cells, plain libxlsxwriter:  " << QString::number(p, 'f', 1) << " files/s (" << plainMs
        << " ms)\n"
        << "  ratio (time ours / time plain):   " << QString::number(p > 0 && o > 0 ? p / o : 0, 'f', 2)
        << "\n";
}

// Builds the demo database and places the form-30 template under a name carrying the layout year.
// It then times filling the template 50 times against re-zipping it unchanged 50 times.
void wordDocuments(const QString& folder, QTextStream& out)
{
    const QString path = QDir(folder).filePath(QStringLiteral("demo.fdb"));
    QFile::remove(path);
    db::Database database;
    reportdb::ReportDatabaseBuilder::createFile(database, path, false);
    reportdb::ReportDatabaseBuilder::applySchema(database);
    reportdb::ReportDatabaseBuilder::loadDemo(database, CurrentYear);
    QList<QPair<int, QString>> institutions;
    int layoutYear = 0;
    {
        db::Transaction tr(database);
        layoutYear = documents::DocumentCatalog(tr).layoutYear(QStringLiteral("ф.30"), Year);
        db::Statement l(
            tr, QStringLiteral("select id_lpu, name_lpu from lpu where id_lpu > 1000 order by id_lpu"));
        l.execute();
        while (l.next())
            institutions.append({l.value(0).toInt(), l.value(1).toString().trimmed()});
    }
    const QString templates = QDir(folder).filePath(QStringLiteral("Template"));
    QDir().mkpath(templates);
    const QString source = QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/files/template_30.dotx");
    // The copy is named after the layout year, for example 30_2024.dotx when the layout year is
    // 2024.
    const QString templateFile = QDir(templates).filePath(QStringLiteral("30_%1.dotx").arg(layoutYear));
    // QFile::copy does not overwrite a file that already exists, and its result is not checked
    // here.
    QFile::copy(source, templateFile);
    const QString docs = QDir(folder).filePath(QStringLiteral("docs"));
    const QString copies = QDir(folder).filePath(QStringLiteral("copies"));
    QDir().mkpath(docs);
    QDir().mkpath(copies);

    constexpr int Count = 50;
    ui::UnattendedPrompter prompter(nullptr, ui::Answer::No);
    ui::NullProgress progress;
    documents::WordDocument builder(database, prompter, progress, {docs, {}, templates});
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    for (int i = 0; i < Count; ++i) {
        // Institutions are taken in turn by i % size, so the same institution is used again once
        // the list runs out.
        const auto& [key, name] = institutions[i % institutions.size()];
        documents::WordDocumentRequest r;
        r.formShort = QStringLiteral("ф.30");
        r.notify = false;
        r.institution = QStringLiteral("%1 %2").arg(name).arg(i); // one file each
        r.year = Year;
        r.idLpu = key;
        r.layoutYear = layoutYear;
        // Only documents reporting built count in made, but fillMs covers every attempt.
        if (builder.buildWordDocument(r).built)
            ++made;
    }
    const qint64 fillMs = timer.elapsed();
    timer.restart();
    // The copy baseline only reads the template's zip parts and writes them unchanged, with no
    // database work.
    for (int i = 0; i < Count; ++i)
        office::writeZipParts(office::readZipParts(templateFile),
                              QDir(copies).filePath(QStringLiteral("%1.docx").arg(i)));
    const qint64 copyMs = timer.elapsed();
    // The fill rate divides by made, while the copy rate divides by Count.
    const double f = perSecond(made, fillMs), c = perSecond(Count, copyMs);
    out << "word-processor documents: " << made << " of " << Count << " filled from the form-30 template\n"
        << "  filled and saved:                 " << QString::number(f, 'f', 1) << " documents/s (" << fillMs
        << " ms)\n"
        << "  template copied and re-zipped:    " << QString::number(c, 'f', 1) << " documents/s (" << copyMs
        << " ms)\n"
        << "  ratio (time filled / time copy):  " << QString::number(c > 0 && f > 0 ? c / f : 0, 'f', 2)
        << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // text measuring needs the fonts
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QTemporaryDir temp;
    const bench::RegionBenchOptions run = bench::RegionBenchOptions::parse(args, temp);
    const int forms = run.forms;
    const QString& folder = run.folder;
    // The stream is flushed after the workbook figures, so they are printed before the
    // word-processor phase starts.
    workbooks(folder, forms, out);
    out.flush();
    wordDocuments(folder, out);
    return 0;
}
