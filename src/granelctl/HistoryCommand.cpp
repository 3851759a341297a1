// granelctl history: the journal of figure changes.
//
//   history --database PATH --year Y --lpu K --form F --table T [--kvartal Q] [--row R --col C]
//           [--since DATE] [--out FILE.xlsx]
//     prints the changes of the table (or of one figure: row number R, column C = the table's
//     figure column by its order), newest first, tab-separated; with --out writes them as a
//     workbook instead. --kvartal reads the quarterly figures of quarter Q (F is then the form's
//     number). Exit 0; 1 on a database error; 2 for a wrong command line or a table the
//     catalogue does not know.
//   history --database PATH --purge-before DATE [--yes]
//     removes the entries written before the date, after asking on the terminal unless --yes;
//     exit 2 when not confirmed.
// Dates are YYYY-MM-DD or DD.MM.YYYY.
#include "Command.h"
#include "FormArgument.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "history/FigureHistory.h"
#include "history/HistoryReport.h"
#include "sheet/SheetError.h"

#include <QDate>

#include <cstdio>
#include <optional>

namespace granelctl {

namespace {

// Every option as raw text, checked later; an empty value counts as the option not given.
struct HistoryOptions
{
    QString database;
    QString year, lpu, form, table, kvartal, row, col, since, out, purgeBefore;
    bool yes = false;
};

// Returns the first format that parses: "2024-03-05" and "05.03.2024" give the same day, while
// anything else, or an impossible date such as 31.02.2024, gives nothing.
std::optional<QDate> dateOf(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// Surrounding spaces are allowed; "12a" or an empty text gives nothing.
std::optional<int> numberOf(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

const char* const kUsage =
    "Использование: granelctl history --database PATH --year Y --lpu K --form F --table T [--kvartal Q] "
    "[--row R --col C] [--since DATE] [--out FILE.xlsx]\n"
    "               granelctl history --database PATH --purge-before DATE [--yes]\n";

std::optional<HistoryOptions> takeOptions(const QStringList& args, QTextStream& err)
{
    HistoryOptions o;
    const QList<std::pair<QLatin1String, QString*>> valued = {
        {QLatin1String("--database"), &o.database},
        {QLatin1String("--year"), &o.year},
        {QLatin1String("--lpu"), &o.lpu},
        {QLatin1String("--form"), &o.form},
        {QLatin1String("--table"), &o.table},
        {QLatin1String("--kvartal"), &o.kvartal},
        {QLatin1String("--row"), &o.row},
        {QLatin1String("--col"), &o.col},
        {QLatin1String("--since"), &o.since},
        {QLatin1String("--out"), &o.out},
        {QLatin1String("--purge-before"), &o.purgeBefore}};
    // A valued option takes the following argument whatever it is, and a repeated one keeps its
    // last value; a valued option with nothing after it is reported as an extra argument.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--yes")) {
            o.yes = true;
            continue;
        }
        bool taken = false;
        for (const auto& [name, target] : valued)
            if (a == name && i + 1 < args.size()) {
                *target = args[++i];
                taken = true;
                break;
            }
        if (!taken) {
            err << "history: лишний аргумент " << a << "\n" << kUsage;
            return std::nullopt;
        }
    }
    // The mode is decided by --purge-before against the four table options: giving both modes, or
    // neither, is refused. --kvartal, --row, --col, --since and --out count for neither mode, so
    // with --purge-before they are accepted and not used.
    const bool purge = !o.purgeBefore.isEmpty();
    const bool read = !o.year.isEmpty() || !o.lpu.isEmpty() || !o.form.isEmpty() || !o.table.isEmpty();
    // --row and --col come only as a pair, which show relies on when it puts the column into the
    // title.
    if (o.database.isEmpty() || purge == read || (o.row.isEmpty() != o.col.isEmpty()) ||
        (read && (o.year.isEmpty() || o.lpu.isEmpty() || o.form.isEmpty() || o.table.isEmpty()))) {
        err << kUsage;
        return std::nullopt;
    }
    return o;
}

// The catalogue's table of the form numbered tabl in force in the year; 0 when there is none.
int tableKey(db::Database& database, bool quarterly, int forma, int tabl, int year)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    // Quarterly tables have only a first year; annual ones must also not have ended before the
    // year. With annual versions from 2018 and 2022, year 2021 takes the 2018 one if its max_yeary
    // is empty or at least 2021.
    db::Statement st(tr, quarterly
                             ? QStringLiteral("select first 1 id_tabl from tables_kvartal where forma = :f "
                                              "and tabl = :t and yeary <= :y order by yeary desc")
                             : QStringLiteral("select first 1 id_tabl from tables where forma = :f and "
                                              "tabl = :t and yeary <= :y and (max_yeary >= :y or max_yeary "
                                              "is null) order by yeary desc"));
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("t"), tabl);
    st.set(QStringLiteral("y"), year);
    // No matching row gives a null value, read as 0, which show treats as a table the catalogue
    // does not know.
    const db::Value key = st.scalar();
    return key.isNull() ? 0 : key.toInt();
}

int purge(db::Database& database, const HistoryOptions& o, QTextStream& out, QTextStream& err)
{
    // Parsing comes first, so an unreadable date is refused before any write transaction starts.
    const std::optional<QDate> before = dateOf(o.purgeBefore);
    if (!before) {
        err << "history: дата " << o.purgeBefore << " не распознана (ГГГГ-ММ-ДД или ДД.ММ.ГГГГ)\n";
        return UsageOrRefused;
    }
    const QString day = before->toString(QStringLiteral("dd.MM.yyyy"));
    db::Transaction tr(database, db::Transaction::writeParameters());
    // Counting and removing happen in one write transaction, and only a non-zero count reaches the
    // question.
    const qint64 count = history::countEntriesBefore(tr, *before);
    if (count == 0) {
        out << "Записей журнала до " << day << " нет.\n";
        return Ok;
    }
    if (!o.yes) {
        // The question goes to err and is flushed, leaving out for the result; the answer is read
        // from standard input, trimmed and lower-cased, so "Да" or " Y " confirm while an empty
        // line or end of input refuses with exit 2.
        err << "Удалить из журнала изменений " << count << " записей до " << day << "? (да/нет) ";
        err.flush();
        QTextStream in(stdin);
        const QString answer = in.readLine().trimmed().toLower();
        if (answer != QStringLiteral("да") && answer != QStringLiteral("д") &&
            answer != QLatin1String("yes") && answer != QLatin1String("y")) {
            err << "history: журнал не изменён\n";
            return UsageOrRefused;
        }
    }
    // Only a confirmed removal is committed; the count printed is what purgeBefore reports.
    const qint64 removed = history::purgeBefore(tr, *before);
    tr.commit();
    out << "Удалено записей журнала: " << removed << "\n";
    return Ok;
}

int show(db::Database& database, const HistoryOptions& o, QTextStream& out, QTextStream& err)
{
    const std::optional<int> year = numberOf(o.year);
    const std::optional<int> lpu = numberOf(o.lpu);
    const std::optional<int> tabl = numberOf(o.table);
    const std::optional<int> quarter = o.kvartal.isEmpty() ? std::nullopt : numberOf(o.kvartal);
    const std::optional<int> row = o.row.isEmpty() ? std::nullopt : numberOf(o.row);
    const std::optional<int> col = o.col.isEmpty() ? std::nullopt : numberOf(o.col);
    std::optional<QDate> since;
    // since is assigned inside the test, so only a given but unreadable date is refused here.
    if (!o.since.isEmpty() && !(since = dateOf(o.since))) {
        err << "history: дата " << o.since << " не распознана (ГГГГ-ММ-ДД или ДД.ММ.ГГГГ)\n";
        return UsageOrRefused;
    }
    // One message covers all number checks: quarter 1 to 4, column 1 to 25, while a row may be any
    // integer.
    if (!year || !lpu || !tabl || (!o.kvartal.isEmpty() && (!quarter || *quarter < 1 || *quarter > 4)) ||
        (!o.row.isEmpty() && !row) || (!o.col.isEmpty() && (!col || *col < 1 || *col > 25))) {
        err << "history: год, учреждение, таблица, строка — целые числа, квартал от 1 до 4, графа от 1 до "
               "25\n";
        return UsageOrRefused;
    }
    int forma = 0;
    // A quarterly form is taken as a bare number without the catalogue lookup; an annual one may
    // be a number or a short name, resolved for the year.
    if (quarter) {
        const std::optional<int> number = numberOf(o.form);
        if (!number) {
            err << "history: для квартальной таблицы --form — номер формы\n";
            return UsageOrRefused;
        }
        forma = *number;
    } else {
        const auto form = readFormOption(database, o.form, *year, QStringLiteral("history"), err);
        if (!form)
            return UsageOrRefused;
        forma = form->number;
    }
    const int idTabl = tableKey(database, quarter.has_value(), forma, *tabl, *year);
    if (idTabl == 0) {
        // The message repeats --form as typed, not the resolved number.
        err << "history: в каталоге " << *year << " года нет таблицы " << *tabl << " формы " << o.form
            << "\n";
        return UsageOrRefused;
    }
    history::HistoryFilter f;
    f.figures = quarter ? history::Figures::Quarterly : history::Figures::Annual;
    f.year = *year;
    f.quarter = quarter;
    f.idLpu = *lpu;
    f.idTabl = idTabl;
    f.nstr = row;
    f.column = col;
    if (since)
        f.since = QDateTime(*since, QTime(0, 0));
    db::Transaction tr(database, db::Transaction::readParameters());
    const QList<history::FigureChange> changes = history::readChanges(tr, f);
    tr.commit();
    if (o.out.isEmpty()) {
        out << history::reportText(changes);
        return Ok;
    }
    // The title quotes the options as typed; col is set whenever row is, as takeOptions requires
    // both.
    QString title = QStringLiteral("История значений: форма %1, таблица %2, %3 год, учреждение %4")
                        .arg(o.form, o.table, o.year, o.lpu);
    if (quarter)
        title += QStringLiteral(", %1 квартал").arg(*quarter);
    if (row)
        title += QStringLiteral(", строка %1, графа %2").arg(*row).arg(*col);
    history::writeReportWorkbook(changes, title, o.out);
    // Only the workbook's path is printed, as the report itself went to the file.
    out << o.out << "\n";
    return Ok;
}

} // namespace

int runHistory(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const auto options = takeOptions(args, err);
    if (!options)
        return UsageOrRefused;
    try {
        db::Database database;
        database.attach(options->database);
        // A given --purge-before selects purging; takeOptions has already refused mixing it with
        // the table options.
        return options->purgeBefore.isEmpty() ? show(database, *options, out, err)
                                              : purge(database, *options, out, err);
    } catch (const db::Error& e) {
        err << "history: " << e.message() << "\n";
        return Failure;
    } catch (const sheet::SheetError& e) {
        err << "history: " << QString::fromUtf8(e.what()) << "\n";
        return Failure;
    }
}

} // namespace granelctl
