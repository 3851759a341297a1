// granelctl query: writes a query sheet header for one annual or quarterly table and computes it,
// or computes a prepared query sheet, and saves the sheet as a workbook.
//
//   query --database PATH --year Y [--period P] --form F --table T --rows 1,2 --cols 1,3
//         --lpu K1,K2 [--layout 1|2] --out FILE.xlsx [--pdf FILE.pdf]
//   query --database PATH --sheet FILE.xlsx [--layout 1|2] --out FILE2.xlsx
//
// With --period the table is a quarterly table (--table is its name) and P its period (1 to 7).
// Exit code 0 when every cell was computed, 3 when some cells show "Err" or the header had to leave
// items or institutions out (the sheet is 256 columns wide), 2 on bad arguments, 1 on a database or
// file error.
#include "Command.h"
#include "FormArgument.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "queries/QueryCatalog.h"
#include "queries/QueryHeader.h"
#include "queries/QuerySheetRun.h"
#include "sheet/PrintLayout.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QMap>

namespace granelctl {

namespace {

// Printed to err, with exit code 2, when an option is not a "--name value" pair or a required
// option is missing; the second form is the prepared-sheet run.
const char* const kUsage =
    "Использование: granelctl query --database PATH --year Y [--period P] --form F --table T --rows 1,2 "
    "--cols "
    "1,3 "
    "--lpu K1,K2 [--layout 1|2] --out FILE.xlsx [--pdf FILE.pdf]\n"
    "       granelctl query --database PATH --sheet FILE.xlsx [--layout 1|2] --out FILE2.xlsx\n";

// Keeps the items of `all` whose number equals a requested number after trimming, in the order of
// the request. A number matching two items adds both, and a number requested twice is added twice.
// An unmatched number is written to `missing` as given, untrimmed, and a later miss overwrites an
// earlier one. Example: all numbered 1 and 2, numbers "1"," 3" gives [item 1] and missing " 3".
QList<queries::ListItem> picked(const QList<queries::ListItem>& all, const QStringList& numbers,
                                QString& missing)
{
    QList<queries::ListItem> out;
    for (const QString& n : numbers) {
        bool found = false;
        for (const queries::ListItem& item : all)
            if (item.number == n.trimmed()) {
                out.append(item);
                found = true;
            }
        if (!found)
            missing = n;
    }
    return out;
}

// The header request of the options; nothing (with the reason written) when it cannot be built.
std::optional<queries::HeaderRequest> headerRequest(db::Database& database, const QMap<QString, QString>& o,
                                                    QTextStream& err)
{
    queries::HeaderRequest r;
    bool ok = false;
    // Any integer is accepted here; only text that does not parse is refused.
    r.year = o.value(QStringLiteral("year")).toInt(&ok);
    if (!ok) {
        err << "query: --year — число\n";
        return std::nullopt;
    }
    // Only the exact value "2" selects ItemsDown; an absent --layout or any other value gives
    // InstitutionsDown.
    r.layout = o.value(QStringLiteral("layout"), QStringLiteral("1")) == QLatin1String("2")
                   ? queries::QueryLayout::ItemsDown
                   : queries::QueryLayout::InstitutionsDown;
    r.period = o.value(QStringLiteral("period"));
    // The presence of --period alone picks quarterly mode. The period stays text and is not
    // range-checked here.
    const bool quarterly = !r.period.isEmpty();
    r.mode = quarterly ? queries::QueryMode::QuarterlyFigures : queries::QueryMode::AnnualFigures;
    // One read transaction serves the catalogue lookups and the institution names, and it is
    // committed only after every check has passed.
    db::Transaction tr(database, db::Transaction::readParameters());
    queries::QueryCatalog catalog(tr);
    const QString table = o.value(QStringLiteral("table"));
    int key = 0;
    QList<queries::ListItem> rows, cols;
    // In quarterly mode --table is looked up by name and --form is not read. A key of 0 or a
    // missing form/table pair both count as an unknown table.
    if (quarterly) {
        key = catalog.quarterlyTableKey(r.year, table);
        const auto formTable = catalog.quarterlyFormTable(table, r.year);
        if (key == 0 || !formTable) {
            err << "query: Такой таблицы не существует!\n";
            return std::nullopt;
        }
        // Form and table numbers come from the catalogue's pair for that name, not from the
        // command line.
        r.forma = formTable->first;
        r.tabl = formTable->second;
        rows = catalog.quarterlyRows(key);
        cols = catalog.quarterlyColumns(key);
    } else {
        QString form = o.value(QStringLiteral("form"));
        // On false the reason has already been left to resolveFormOption, so only the refusal is
        // returned here.
        if (!resolveFormOption(database, form, r.year, QStringLiteral("query"), err))
            return std::nullopt;
        key = catalog.annualTableKey(r.year, form, table);
        const auto forma = catalog.formNumber(form, r.year);
        if (key == 0 || !forma) {
            err << "query: Такой формы или таблицы не существует!\n";
            return std::nullopt;
        }
        r.forma = *forma;
        // The annual table number is the --table text trimmed; the key lookup above used it
        // untrimmed.
        r.tabl = table.trimmed();
        rows = catalog.annualRows(key);
        cols = catalog.annualColumns(key);
    }
    // Rows and columns share `missing`, so a missing column replaces a missing row in the message.
    // An empty --rows or --cols list passes without complaint.
    QString missing;
    r.rows =
        picked(rows, o.value(QStringLiteral("rows")).split(QLatin1Char(','), Qt::SkipEmptyParts), missing);
    r.cols =
        picked(cols, o.value(QStringLiteral("cols")).split(QLatin1Char(','), Qt::SkipEmptyParts), missing);
    if (!missing.isEmpty()) {
        err << "query: в таблице нет строки или графы " << missing << "\n";
        return std::nullopt;
    }
    // The statement is prepared once and re-executed for each key. A key that does not parse
    // becomes 0 and is looked up as 0. A null name refuses the whole request. Institutions keep
    // the order of --lpu.
    db::Statement name(tr, QStringLiteral("select name_lpu from lpu where id_lpu = :k"));
    for (const QString& k : o.value(QStringLiteral("lpu")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        name.set(QStringLiteral("k"), k.trimmed().toInt());
        const db::Value v = name.scalar();
        if (v.isNull()) {
            err << "query: нет учреждения " << k << "\n";
            return std::nullopt;
        }
        r.institutions.append({k.trimmed().toInt(), v.toString().trimmed()});
    }
    // Reached only when every lookup succeeded.
    tr.commit();
    return r;
}

} // namespace

// Options are read strictly in pairs: a token not starting with "--", or an option with no value
// after it, is a usage error. A repeated option keeps its last value, and unknown names are stored
// without complaint.
int runQuery(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QMap<QString, QString> o;
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1String("--")) || i + 1 >= args.size()) {
            err << kUsage;
            return UsageOrRefused;
        }
        o.insert(args[i].mid(2), args[i + 1]);
        ++i;
    }
    // With --sheet the header options (year, table, lpu, form, rows, cols, period) are neither
    // required nor read.
    const bool prepared = o.contains(QStringLiteral("sheet"));
    if (!o.contains(QStringLiteral("database")) || !o.contains(QStringLiteral("out")) ||
        (!prepared && (!o.contains(QStringLiteral("year")) || !o.contains(QStringLiteral("table")) ||
                       !o.contains(QStringLiteral("lpu"))))) {
        err << kUsage;
        return UsageOrRefused;
    }
    try {
        db::Database database;
        database.attach(o.value(QStringLiteral("database")));
        sheet::Workbook book;
        // None marks a sheet with no recognisable header, and it refuses the prepared run.
        queries::QueryLayout layout = queries::QueryLayout::None;
        int leftOut = 0; // items or institutions the header had no column for
        if (prepared) {
            book.read(o.value(QStringLiteral("sheet")));
            // An explicit --layout overrides the layout guessed from the sheet; as for new
            // headers, only "2" means ItemsDown.
            layout = o.contains(QStringLiteral("layout"))
                         ? (o.value(QStringLiteral("layout")) == QLatin1String("2")
                                ? queries::QueryLayout::ItemsDown
                                : queries::QueryLayout::InstitutionsDown)
                         : queries::guessLayout(book.currentSheet());
            if (layout == queries::QueryLayout::None) {
                err << "query: на листе нет заголовка запроса\n";
                return UsageOrRefused;
            }
        } else {
            const auto request = headerRequest(database, o, err);
            if (!request)
                return UsageOrRefused;
            queries::HeaderState state;
            ui::UnattendedPrompter prompter(&err);
            // writeNew returns how many items or institutions found no column within the sheet's
            // width; only new headers can leave any out.
            leftOut = queries::QueryHeader::writeNew(book, *request, state, prompter);
            layout = request->layout;
        }
        ui::NullProgress progress;
        const auto summary = queries::computeQuerySheet(database, book.currentSheet(), layout, progress);
        // The .xlsx is written before the PDF, so a failed PDF still leaves the workbook. The run
        // then exits with 1 without printing the summary.
        book.write(o.value(QStringLiteral("out")));
        if (o.contains(QStringLiteral("pdf"))) {
            // Print settings are applied only when a PDF is asked for, and only after the .xlsx
            // has already been written.
            queries::QueryHeader::applyPrintSettings(book.currentSheet(), layout);
            if (!sheet::PrintLayout(book.currentSheet()).printToPdf(o.value(QStringLiteral("pdf")))) {
                err << "query: не удалось напечатать лист в " << o.value(QStringLiteral("pdf")) << "\n";
                return Failure;
            }
        }
        // Faults are reported but do not change the exit code by themselves.
        for (const QString& fault : summary.faults)
            err << "query: " << fault << "\n";
        out << "вычислено ячеек: " << summary.computed << ", показано Err: " << summary.failed
            << "; записано в " << o.value(QStringLiteral("out")) << "\n";
        if (leftOut > 0)
            err << "query: в листе " << queries::QueryHeader::kMaxColumn
                << " граф: " << (layout == queries::QueryLayout::ItemsDown ? "учреждений" : "показателей")
                << " не вошло в заголовок и не вычислено: " << leftOut << "\n";
        // Exit 3 when any cell shows Err or anything was left out of the header, even though the
        // file was written.
        return summary.failed > 0 || leftOut > 0 ? RuleFailures : Ok;
    } catch (const db::Error& e) {
        // Database errors print message(), while sheet errors print what() converted from UTF-8.
        err << "query: " << e.message() << "\n";
        return Failure;
    } catch (const sheet::SheetError& e) {
        err << "query: " << QString::fromUtf8(e.what()) << "\n";
        return Failure;
    }
}

} // namespace granelctl
