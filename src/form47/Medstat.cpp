// The recoding directory and the export into the Medstat data folder.
#include "form47/Medstat.h"

#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/CdxIndex.h"
#include "dbase/DbfLock.h"
#include "dbase/DbfTable.h"
#include "dbase/DbfUpdater.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "dbase/FileReplacement.h"
#include "form47/MedstatCodes.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace form47 {

namespace {

const QString kNoFolder = QStringLiteral("Каталог Медстата не выбран!");
const QString kWrongYear = QStringLiteral("Выбранный год не соответствует году в базе Медстата!");
// Subquery that maps a short form name (:formName) to its form number through the form's header
// row, the one with tabl = 0. It is spliced into every query here that filters by form.
const QString kFormOfName =
    QStringLiteral("(select distinct(forma) from tables where name_short = :formName and "
                   "tabl = 0)");

// Returns the full path of the first file in the folder whose name matches case-insensitively, or
// an empty string. Callers treat the empty string as "absent", and directories never match.
QString fileIn(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// Trims every part and joins the parts with '|', so {"24 ", "47"} gives "24|47". The recoding and
// medctat keys are built and looked up with this, so both sides must pass their parts in the same
// order.
QString joinedKey(const QStringList& parts)
{
    QStringList trimmed;
    for (const QString& p : parts)
        trimmed << p.trimmed();
    return trimmed.join(QLatin1Char('|'));
}

// Removes one trailing separator only, so "47,100; 47,200; " becomes "47,100; 47,200".
QString cutSeparator(QString text, const QString& separator)
{
    if (text.endsWith(separator))
        text.chop(separator.size());
    return text;
}

} // namespace

Medstat::Medstat(db::Database& database, ui::Prompter& prompter, ui::Progress& progress)
    : m_database(database), m_prompter(prompter), m_progress(progress),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

// Cuts the text into chunks of width characters joined by CRLF, so 120 characters at width 50 give
// lines of 50, 50 and 20. Empty text gives an empty string. The width must be positive, because
// the loop advances by it.
QString Medstat::wrapped(const QString& text, int width)
{
    QString out;
    for (int i = 0; i < text.size(); i += width) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        out += text.mid(i, width);
    }
    return out;
}

// For each form, takes the header row of its latest version with tables in force in the year:
// yeary at most the year and max_yeary unset or not before it. Returns the trimmed short names
// ordered by form number.
QStringList Medstat::formsOfYear(db::Database& database, int year)
{
    QStringList out;
    // A read-only snapshot transaction that does not wait on locks.
    db::Transaction tr(database, QStringLiteral("read isc_tpb_nowait concurrency rec_version"));
    db::Statement st(
        tr,
        QStringLiteral("select yeary, forma, name_short from tables right join (select max(yeary) as maxY, "
                       "forma as maxF from tables where tabl <> 0 and yeary <= :year and (max_yeary >= :year "
                       "or max_yeary is null) group by forma) maxT on (tables.yeary = maxT.maxY and "
                       "tables.forma = maxT.maxF) where tabl = 0 order by forma"));
    st.set(QStringLiteral("year"), year);
    st.execute();
    while (st.next())
        out << st.value(QStringLiteral("name_short")).toString().trimmed();
    return out;
}

QList<Medstat::Table> Medstat::tablesOfForm(db::Database& database, int year, const QString& form)
{
    QList<Table> out;
    db::Transaction tr(database, QStringLiteral("read isc_tpb_nowait concurrency rec_version"));
    // Only the version of each table in force in the year.
    db::Statement st(
        tr, QStringLiteral("select t.forma, t.tabl, t.id_tabl from tables t where t.yeary <= :year and "
                           "t.forma = ") +
                kFormOfName +
                QStringLiteral(" and t.tabl <> 0 and (t.max_yeary >= :year or t.max_yeary is null) and "
                               "t.yeary = (select max(v.yeary) from tables v where v.forma = t.forma and "
                               "v.tabl = t.tabl and v.yeary <= :year) order by t.tabl"));
    st.set(QStringLiteral("year"), year);
    st.set(QStringLiteral("formName"), form);
    st.execute();
    while (st.next())
        out.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()});
    return out;
}

// ---------- recoding directory ----------

namespace {

// The eight character fields of convert.dbf.
QList<dbase::DbfField> convertFields()
{
    // Each text field is a name, the type C, a width and zero decimals. The widths bound what
    // fits, and buildRecoding turns on truncation for longer text.
    return {dbase::DbfField::parse(u"YEAR;C;2;0"),   dbase::DbfField::parse(u"FORM_y;C;3;0"),
            dbase::DbfField::parse(u"TABL_y;C;6;0"), dbase::DbfField::parse(u"NSTR_y;C;6;0"),
            dbase::DbfField::parse(u"FORM_m;C;7;0"), dbase::DbfField::parse(u"TABL_m;C;6;0"),
            dbase::DbfField::parse(u"NSTR_m;C;3;0"), dbase::DbfField::parse(u"STR_m;C;25;0")};
}

// Rows of the version of each table of a form in force in the year (older versions still without
// an end year would otherwise pair their rows too), in rank order.
QString recodingRowsSql()
{
    // The left join keeps a table with no rows as one result row with a null nstr. readFormTables
    // turns that row into a table with an empty row list.
    return QStringLiteral("select t.forma, t.tabl, t.id_tabl, s.nstr from tables t left join "
                          "(select rang, nstr, id_tabl from stroki) s on t.id_tabl = s.id_tabl "
                          "where t.yeary <= :year and t.forma = ") +
           kFormOfName +
           QStringLiteral(" and t.tabl <> 0 and (t.max_yeary >= :year or t.max_yeary is null) and t.yeary = "
                          "(select max(v.yeary) from tables v where v.forma = t.forma and "
                          "v.tabl = t.tabl and v.yeary <= :year) order by t.tabl, s.rang");
}

using FormTable = std::tuple<int, int, QList<int>>; // forma, tabl, rows in rank order

// Groups consecutive result rows by tabl, so it relies on the query ordering by table. Rows
// (47,100,·,1), (47,100,·,2), (47,200,·,null) give [(47,100,[1,2]), (47,200,[])].
QList<FormTable> readFormTables(db::Statement& rows)
{
    rows.execute();
    QList<FormTable> tables;
    while (rows.next()) {
        const int forma = rows.value(0).toInt();
        const int tabl = rows.value(1).toInt();
        if (tables.isEmpty() || std::get<1>(tables.last()) != tabl)
            tables.append({forma, tabl, {}});
        if (!rows.value(3).isNull())
            std::get<2>(tables.last()).append(rows.value(3).toInt());
    }
    return tables;
}

// convert.cdx with the tag "MDI" over year, form, table and row.
void writeConvertIndex(const QString& folder, const QString& convertPath)
{
    // Reads back the convert.dbf just renamed into place, so the index is built from the records
    // actually written.
    const dbase::DbfTable written(convertPath);
    dbase::writeCdx(QDir(folder).filePath(QStringLiteral("convert.cdx")),
                    {dbase::cdxTagOf(written, QStringLiteral("MDI"),
                                     {QStringLiteral("YEAR"), QStringLiteral("FORM_y"),
                                      QStringLiteral("TABL_y"), QStringLiteral("NSTR_y")})});
}

// The records of str.dbf by the codes their A1 starts with, read once: form (3 characters) and
// form with table (9 characters), the records in file order.
struct StrIndex
{
    // forms holds the three-character prefixes of A1. tables maps nine-character prefixes to
    // record numbers in file order, which writeRecodingRecords pairs with our rows by position.
    QSet<QString> forms;
    QHash<QString, QList<qint64>> tables;
};

StrIndex indexStr(const dbase::DbfTable& str, int a1)
{
    StrIndex index;
    for (qint64 r = 0; r < str.recordCount(); ++r) {
        const QString code = str.text(r, a1);
        // A code shorter than three characters is ignored; one of three to eight characters counts
        // only as a form.
        if (code.size() >= 3)
            index.forms.insert(code.left(3));
        if (code.size() >= 9)
            index.tables[code.left(9)].append(r);
    }
    return index;
}

// str.dbf of the Medstat folder, checked to be of the year, once the person agreed to build the
// recoding again if there is one; nothing (message shown) otherwise.
std::optional<dbase::DbfTable> openStrOfYear(const QString& folder, int year, ui::Prompter& prompter)
{
    // A blank folder name and a path that is not a directory get the same message.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        prompter.message(kNoFolder);
        return std::nullopt;
    }
    const QString strPath = fileIn(folder, QStringLiteral("str.dbf"));
    if (strPath.isEmpty()) {
        prompter.message(QStringLiteral("Выбранный каталог не содержит базы строк Медстата!"));
        return std::nullopt;
    }
    // An existing convert.dbf needs an explicit Yes. No, the default, returns nothing without any
    // further message.
    if (!fileIn(folder, QStringLiteral("convert.dbf")).isEmpty() &&
        prompter.question(
            QStringLiteral("Справочник перекодировки уже построен!\r\nВы уверены, что хотите его "
                           "переформировать?"),
            {}, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return std::nullopt;
    std::optional<dbase::DbfTable> str;
    try {
        str.emplace(strPath);
        // The year check reads the GT field of the first record only, and an empty file counts as
        // the wrong year. requireField throws when GT is absent, and the catch below turns that
        // into a message.
        if (str->recordCount() == 0 ||
            str->text(0, str->requireField("GT")).trimmed() != twoDigitYear(year)) {
            prompter.message(kWrongYear);
            return std::nullopt;
        }
        // A1 and A2 are required here so that the fieldIndex calls in writeRecodingRecords find
        // them later.
        str->requireField("A1");
        str->requireField("A2");
    } catch (const dbase::Error& e) {
        prompter.message(e.message(), {}, ui::MessageKind::Error);
        return std::nullopt;
    }
    return str;
}

// The forms str.dbf does not know and the tables it has no rows for, told at the end.
struct RecodingGaps
{
    QStringList missingForms;
    // Each entry is appended with its trailing "; ", and text() cuts the last one.
    QString mismatched; // "forma,tabl; " each

    QString text() const
    {
        QStringList parts;
        if (!missingForms.isEmpty())
            parts << QStringLiteral("Формы, отсутствующие в медстате: ") +
                         missingForms.join(QStringLiteral(", "));
        if (!mismatched.isEmpty())
            parts << QStringLiteral("Таблицы с несовпадениями: ") +
                         cutSeparator(mismatched, QStringLiteral("; "));
        // Empty when there are no gaps, so buildRecoding shows nothing extra.
        return parts.join(QStringLiteral("\r\n"));
    }
};

// One convert.dbf record per row of every table of the forms: our row beside the Medstat row of the
// same rank (blank when Medstat's table has fewer rows).
void writeRecodingRecords(dbase::DbfWriter& out, db::Statement& rows, const dbase::DbfTable& str, int year,
                          const QStringList& forms, ui::Progress& progress, RecodingGaps& gaps)
{
    const QString yy = twoDigitYear(year);
    const int a1 = str.fieldIndex("A1");
    const int a2 = str.fieldIndex("A2");
    // str.dbf is scanned once for all forms, not once per form.
    const StrIndex index = indexStr(str, a1);
    progress.setRange(0, int(forms.size()));
    for (int f = 0; f < forms.size(); ++f) {
        progress.setMemo(QStringLiteral("  ") + forms[f]);
        progress.setPosition(f + 1);
        // The same statement is bound again and executed again for each form.
        rows.set(QStringLiteral("year"), year);
        rows.set(QStringLiteral("formName"), forms[f]);
        const QList<FormTable> tables = readFormTables(rows);
        // A form with no tables in force writes no record and is not reported as a gap.
        if (tables.isEmpty())
            continue;
        const int forma = std::get<0>(tables.first());
        // The form code comes from the first table's forma; every row shares one form because the
        // query filters on a single form name.
        const QString F = medstatFormCode(forma);
        // Only the first three characters of the Medstat form code are matched against the A1
        // prefixes.
        if (!index.forms.contains(F.left(3))) {
            gaps.missingForms << forms[f];
            continue;
        }
        for (const auto& [tf, tabl, nstrs] : tables) {
            const QString T = medstatTableCode(forma, tabl);
            // The lookup key is F's first three characters followed by T, matched against the
            // nine-character A1 prefixes.
            const QList<qint64> medstatRows = index.tables.value(F.left(3) + T);
            // A table that Medstat has no rows for is listed as mismatched, and none of its rows
            // get records, not even with blank Medstat fields.
            if (medstatRows.isEmpty()) {
                gaps.mismatched += QStringLiteral("%1,%2; ").arg(forma).arg(tabl);
                continue;
            }
            // Pairs by rank: our i-th row goes with the i-th Medstat record. With five rows of
            // ours and three of Medstat's, rows 4 and 5 get only the four _y fields, and extra
            // Medstat rows are left unused.
            for (int i = 0; i < nstrs.size(); ++i) {
                out.setText("YEAR", yy);
                out.setText("FORM_y", QString::number(forma));
                out.setText("TABL_y", QString::number(tabl));
                out.setText("NSTR_y", QString::number(nstrs[i]));
                if (i < medstatRows.size()) {
                    out.setText("FORM_m", F);
                    out.setText("TABL_m", T);
                    // The Medstat row number is the three characters of A1 that follow the
                    // nine-character form-and-table prefix.
                    out.setText("NSTR_m", str.text(medstatRows[i], a1).mid(9, 3));
                    out.setText("STR_m", str.text(medstatRows[i], a2));
                }
                out.appendRecord();
            }
        }
    }
}

} // namespace

// Writes into convert.dbf.new, then replaces convert.dbf with it and builds convert.cdx. Every
// path that shows a message returns false.
bool Medstat::buildRecoding(const QString& folder, int year, const QStringList& forms)
{
    std::optional<dbase::DbfTable> str = openStrOfYear(folder, year, m_prompter);
    if (!str)
        return false;
    const QString convertPath = QDir(folder).filePath(QStringLiteral("convert.dbf"));
    const QString tempPath = convertPath + QStringLiteral(".new");
    RecodingGaps gaps;
    try {
        dbase::DbfWriteOptions options;
        options.truncateLongText = true;
        std::optional<dbase::DbfWriter> out;
        try {
            // Only a failure to create the file gets this message; any later error goes to the
            // general handler below.
            out.emplace(tempPath, convertFields(), options);
        } catch (const dbase::Error&) {
            m_prompter.message(QStringLiteral("Не удалось создать файл перекодировки!"));
            return false;
        }
        db::Transaction tr(m_database, QStringLiteral("read isc_tpb_nowait concurrency rec_version"));
        db::Statement rows(tr, recodingRowsSql());
        writeRecodingRecords(*out, rows, *str, year, forms, m_progress, gaps);
        out->close();
        // QFile::rename does not overwrite an existing file, so the old convert.dbf is removed
        // first.
        QFile::remove(convertPath);
        if (!QFile::rename(tempPath, convertPath))
            throw dbase::Error(QStringLiteral("Не удалось создать файл перекодировки!"));
        // The index is written after the rename so that it reads the final file.
        writeConvertIndex(folder, convertPath);
    } catch (const std::exception& e) {
        QFile::remove(tempPath);
        m_progress.setPosition(0);
        // The message comes from whichever of the two error types this is; any other exception
        // shows what().
        const auto* dbaseError = dynamic_cast<const dbase::Error*>(&e);
        const auto* dbError = dynamic_cast<const db::Error*>(&e);
        m_prompter.message(dbaseError ? dbaseError->message()
                                      : (dbError ? dbError->message() : QString::fromUtf8(e.what())),
                           {}, ui::MessageKind::Error);
        return false;
    }
    m_progress.setPosition(0);
    m_progress.setMemo(QStringLiteral("  Справочник соответствия построен"));
    // Gaps are shown only after a successful build, as a plain message.
    if (const QString text = gaps.text(); !text.isEmpty())
        m_prompter.message(text);
    return true;
}

// ---------- export ----------

bool Medstat::checkFolderForExport(const MedstatExportRequest& request)
{
    // An institution code of zero means none was chosen.
    if (request.lpu == 0) {
        m_prompter.message(QStringLiteral("Не выбрано учреждение для выгрузки!"));
        return false;
    }
    if (request.folder.trimmed().isEmpty() || !QFileInfo(request.folder).isDir()) {
        m_prompter.message(kNoFolder);
        return false;
    }
    if (fileIn(request.folder, QStringLiteral("medctat.dbf")).isEmpty()) {
        m_prompter.message(QStringLiteral("Выбранный каталог не содержит базы Медстата!"));
        return false;
    }
    if (fileIn(request.folder, QStringLiteral("convert.dbf")).isEmpty()) {
        m_prompter.message(QStringLiteral("Выбранный каталог не содержит справочника перекодировки,\r\nперед "
                                          "выгрузкой его необходимо построить!"));
        return false;
    }
    // When the folder path does not contain the two-digit year text, the person must confirm the
    // year; Yes is the default.
    if (!request.folder.contains(twoDigitYear(request.year)) &&
        m_prompter.question(QStringLiteral("Выгрузить данные за %1 год?").arg(request.year), {},
                            ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes)
        return false;
    return true;
}

namespace {

// Copies medctat.dbf into the backups folder before anything is written.
void backUpMedctat(const QDir& dir, const QString& medctatPath, const QString& stamp)
{
    // Creates the backups subfolder when it is missing, and stops the export when it cannot.
    if (!dir.exists(QStringLiteral("backups")) && !dir.mkdir(QStringLiteral("backups")))
        throw dbase::Error(QStringLiteral("Не удалось создать папку ") +
                           dbase::displayPath(dir.filePath(QStringLiteral("backups"))));
    const QString backup = dir.filePath(QStringLiteral("backups/medctat(") + stamp + QStringLiteral(").dbf"));
    // QFile::copy does not overwrite, so an older backup with the same stamp is removed first.
    QFile::remove(backup);
    if (!QFile::copy(medctatPath, backup))
        throw dbase::Error(QStringLiteral("Не удалось сохранить копию ") + dbase::displayPath(backup));
}

// Recoding: (year, form, table, row) -> the Medstat codes and row name.
QHash<QString, QStringList> readRecoding(const dbase::DbfTable& convert)
{
    // Deleted records are skipped, and a later record with the same key replaces an earlier one.
    // The values are FORM_m, TABL_m, NSTR_m and STR_m in that order, and exportFigures reads them
    // by index.
    QHash<QString, QStringList> recoding;
    const int fy = convert.requireField("YEAR"), ff = convert.requireField("FORM_y"),
              ft = convert.requireField("TABL_y"), fn = convert.requireField("NSTR_y"),
              mf = convert.requireField("FORM_m"), mt = convert.requireField("TABL_m"),
              mn = convert.requireField("NSTR_m"), ms = convert.requireField("STR_m");
    for (qint64 r = 0; r < convert.recordCount(); ++r)
        if (!convert.isDeleted(r))
            recoding.insert(
                joinedKey(
                    {convert.text(r, fy), convert.text(r, ff), convert.text(r, ft), convert.text(r, fn)}),
                {convert.text(r, mf), convert.text(r, mt), convert.text(r, mn), convert.text(r, ms)});
    return recoding;
}

// The figures of one form of an institution in a year, rows in rank order; tableKeys >= 0 limits
// them to that many table keys (parameters :k0, :k1, ...).
QString figuresSql(int tableKeys)
{
    // A count of -1 adds no table limit. Zero gives "id_tabl in (null)", which matches nothing,
    // and 2 gives "id_tabl in (:k0,:k1)".
    QString keys;
    if (tableKeys >= 0) {
        QStringList keyParams;
        for (int i = 0; i < tableKeys; ++i)
            keyParams << QStringLiteral(":k%1").arg(i);
        if (keyParams.isEmpty())
            keyParams << QStringLiteral("null");
        keys = QStringLiteral(" and id_tabl in (") + keyParams.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QStringList fields;
    for (int k = 1; k <= 25; ++k)
        fields << QStringLiteral("d.data_%1").arg(k);
    // The columns are forma, tabl, id_tabl and nstr, then data_1 to data_25, so value(3 + k) reads
    // data_k. exportFigures and writeValues read these by position.
    return QStringLiteral("select ids.forma, ids.tabl, d.id_tabl, d.nstr, ") +
           fields.join(QStringLiteral(", ")) +
           QStringLiteral(" from data_obl d join (select forma, tabl, id_tabl as id_tab from tables "
                          "where yeary <= :year and forma = ") +
           kFormOfName + QStringLiteral(" and tabl <> 0") + keys +
           QStringLiteral(" and (max_yeary >= :year or max_yeary is null)) ids on d.id_tabl = ids.id_tab "
                          "left join (select rang, nstr as nstrs, id_tabl as id_tabs from stroki) s on "
                          "(ids.id_tab = s.id_tabs and d.nstr = s.nstrs) where d.yeary = :year and "
                          "d.id_lpu = :lpu order by ids.tabl, s.rang");
}

// Values 1 to 25 of the figure row into the record's fields "A8" + column (up to column 28
// before 2016). A figure too wide for its field stops the whole export, named by form, table, row
// and column.
void writeValues(dbase::DbfUpdater& medctat, qint64 record, const db::Statement& figures, int nmin, int year,
                 const QString& form)
{
    for (int k = 1; k <= 25; ++k) {
        // The Medstat column number is offset by the table's first column, so with nmin 3 the
        // value k = 1 goes to field A83.
        const int c = k + nmin - 1;
        // For two-digit years below 16, columns past 28 are dropped; 2015 gives 15 and stops
        // there, 2016 does not.
        if (c > 28 && year % 100 < 16)
            break;
        const int field = medctat.table().fieldIndex(QStringLiteral("A8%1").arg(c));
        // A column with no matching field in medctat.dbf is skipped without a message.
        if (field < 0)
            continue;
        const db::Value v = figures.value(3 + k);
        try {
            // A null figure is stored as an empty number, not as zero.
            medctat.setNumber(record, field, v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
        } catch (const dbase::Error& e) {
            // Rethrown with the form, table, row and column attached; exportFigures catches it as
            // dbase::Error and abandons the whole export.
            throw dbase::Error(QStringLiteral("%1, таблица %2, строка %3, графа %4: %5")
                                   .arg(form, figures.value(1).toString(), figures.value(3).toString(),
                                        QString::number(c), e.message()));
        }
    }
}

// A failed replacement of medctat.dbf and medctat.cdx: normally both are as they were; should a
// file not have got its old content back, the message says which and where the backup is.
QString replaceFailure(const dbase::ReplaceError& e)
{
    // An empty leftReplaced list means neither file kept new content.
    if (e.leftReplaced().isEmpty())
        return QStringLiteral("Выгрузка не выполнена, база Медстата не изменена (medctat.dbf и medctat.cdx "
                              "прежние): ") +
               e.message();
    QStringList names;
    for (const QString& path : e.leftReplaced())
        names << dbase::displayPath(path);
    return QStringLiteral("Выгрузка не выполнена: ") + e.message() +
           QStringLiteral("\nВНИМАНИЕ: файлы %1 уже заменены новыми, а остальные остались прежними, "
                          "индекс не соответствует базе. Прежняя база Медстата сохранена в папке backups.")
               .arg(names.join(QStringLiteral(", ")));
}

// The result label: the forms added to and changed in medctat.dbf.
QString resultLabel(const MedstatExportResult& result)
{
    // Each list is joined with commas and wrapped at 50 characters per line.
    QString label = QStringLiteral("Результат:");
    if (!result.added.isEmpty())
        label += QStringLiteral("\r\n - Добавлены: ") +
                 Medstat::wrapped(result.added.join(QStringLiteral(", ")), 50);
    if (!result.changed.isEmpty())
        label += QStringLiteral("\r\n - Изменены: ") +
                 Medstat::wrapped(result.changed.join(QStringLiteral(", ")), 50);
    return label;
}

// The live records of the table by their key fields joined.
QHash<QString, qint64> liveRecordsByKey(const dbase::DbfTable& t, const QList<int>& keyFields)
{
    // Deleted records are skipped; when two live records share a key, the later record number
    // wins.
    QHash<QString, qint64> records;
    for (qint64 r = 0; r < t.recordCount(); ++r) {
        if (t.isDeleted(r))
            continue;
        QStringList key;
        for (int field : keyFields)
            key << t.text(r, field);
        records.insert(joinedKey(key), r);
    }
    return records;
}

} // namespace

// Returns nothing after any refused check or error, once a message is shown. Otherwise it returns
// the record count, the added and changed forms and the label.
std::optional<MedstatExportResult> Medstat::exportFigures(const MedstatExportRequest& request)
{
    if (!checkFolderForExport(request))
        return std::nullopt;
    const QString medctatPath = fileIn(request.folder, QStringLiteral("medctat.dbf"));
    const QString yy = twoDigitYear(request.year);
    MedstatExportResult result;
    try {
        // The other program is kept out of the table until the new one is in place; the whole
        // table is read and checked before anything is copied or written.
        const dbase::DbfTableLock lock(medctatPath, m_lockWaitMs);
        dbase::DbfUpdater medctat(medctatPath);
        const dbase::DbfTable convert(fileIn(request.folder, QStringLiteral("convert.dbf")));
        const QDir dir(request.folder);
        // The backup is taken before any record changes and stays in place even when the export
        // later fails.
        backUpMedctat(dir, medctatPath, backupStamp(m_clock()));
        const QHash<QString, QStringList> recoding = readRecoding(convert);
        const dbase::DbfTable& t = medctat.table();
        const int a1 = t.requireField("A1"), a2 = t.requireField("A2"), a4 = t.requireField("A4"),
                  a5 = t.requireField("A5"), a6 = t.requireField("A6"), srt = t.requireField("SRT"),
                  n1 = t.requireField("N1"), n2 = t.requireField("N2");
        // The key fields are year, territory, form, table and row code, the same order as the key
        // built for each figure below.
        QHash<QString, qint64> records = liveRecordsByKey(t, {a1, a2, a4, a5, a6});

        db::Transaction tr(m_database, QStringLiteral("read isc_tpb_nowait concurrency rec_version"));
        db::Statement columns(
            tr, QStringLiteral("select min(ncol), max(ncol) from grafs where id_tabl = :idtabl and "
                               "ncol <> 0"));
        m_progress.setRange(0, int(request.forms.size()));
        for (int f = 0; f < request.forms.size(); ++f) {
            const QString& form = request.forms[f];
            m_progress.setMemo(QStringLiteral("   Выгрузка формы ") + form);
            // With perTable set, the query is limited to request.tableKeys, bound as :k0, :k1 and
            // so on; otherwise it covers all tables of the form.
            db::Statement figures(tr, figuresSql(request.perTable ? int(request.tableKeys.size()) : -1));
            figures.set(QStringLiteral("year"), request.year);
            figures.set(QStringLiteral("formName"), form);
            figures.set(QStringLiteral("lpu"), request.lpu);
            if (request.perTable)
                for (int i = 0; i < request.tableKeys.size(); ++i)
                    figures.set(QStringLiteral("k%1").arg(i), request.tableKeys[i]);
            figures.execute();
            int currentTable = -1;
            int nmin = 1;
            int nmax = 1;
            enum class Last { None, Added, Changed } last = Last::None;
            while (figures.next()) {
                const int idTabl = figures.value(2).toInt();
                // The column range is read again only when id_tabl changes; the rows come ordered
                // by table, so this happens once per table.
                if (idTabl != currentTable) {
                    currentTable = idTabl;
                    columns.set(QStringLiteral("idtabl"), idTabl);
                    columns.execute();
                    columns.next();
                    // A table without nonzero columns in grafs gives nmin = nmax = 1.
                    nmin = columns.value(0).isNull() ? 1 : columns.value(0).toInt();
                    nmax = columns.value(1).isNull() ? 1 : columns.value(1).toInt();
                    // Closed so the statement can be executed again for the next table.
                    columns.close();
                }
                const auto code =
                    recoding.constFind(joinedKey({yy, figures.value(0).toString(),
                                                  figures.value(1).toString(), figures.value(3).toString()}));
                // A figure row with no recoding entry or with a blank Medstat form code is skipped
                // and not counted.
                if (code == recoding.constEnd() || code->value(0).trimmed().isEmpty())
                    continue;
                const QString key =
                    joinedKey({yy, request.territory, code->value(0), code->value(1), code->value(2)});
                qint64 record = records.value(key, -1);
                if (record >= 0) {
                    last = Last::Changed;
                } else {
                    record = medctat.appendRecord();
                    // The new record goes into the key map, so a later figure row with the same
                    // key updates it instead of appending another.
                    records.insert(key, record);
                    medctat.setText(record, a1, yy);
                    medctat.setText(record, a2, request.territory);
                    medctat.setText(record, a4, code->value(0));
                    medctat.setText(record, a5, code->value(1));
                    medctat.setText(record, a6, code->value(2));
                    medctat.setText(record, srt, code->value(3));
                    // N1 and N2, the column range, are set only on new records.
                    medctat.setInteger(record, n1, nmin);
                    medctat.setInteger(record, n2, nmax);
                    last = Last::Added;
                }
                writeValues(medctat, record, figures, nmin, request.year, form);
                // After the values are written, an existing record's N2 is set to nmax when it is
                // empty or below nmin; an N2 of 2 with nmin 3 becomes nmax.
                const std::optional<double> n2Value = t.number(record, n2);
                if (!n2Value || *n2Value < nmin)
                    medctat.setInteger(record, n2, nmax);
                ++result.records;
            }
            // last reflects only the final row written for the form. A form with both new and
            // existing records is listed as added or as changed by whichever came last, and a form
            // with no matched rows is in neither list.
            if (last == Last::Added)
                result.added << form;
            else if (last == Last::Changed)
                result.changed << form;
            m_progress.setPosition(f + 1);
        }
        // The table and its index change together or not at all.
        const dbase::CdxTag index =
            dbase::cdxTagOf(medctat.table(), QStringLiteral("MDI"),
                            {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A4"),
                             QStringLiteral("A5"), QStringLiteral("A6")});
        // Both files are handed over together; a failure here comes as ReplaceError, naming the
        // files already replaced.
        dbase::replaceFilesTogether(
            {{medctatPath, medctat.fileContent()},
             {dir.filePath(QStringLiteral("medctat.cdx")), dbase::cdxContent({index})}});
    } catch (const dbase::ReplaceError& e) {
        m_progress.setPosition(0);
        m_prompter.message(replaceFailure(e), {}, ui::MessageKind::Error);
        return std::nullopt;
    } catch (const dbase::Error& e) {
        m_progress.setPosition(0);
        m_prompter.message(QStringLiteral("Выгрузка не выполнена, база Медстата не изменена: ") + e.message(),
                           {}, ui::MessageKind::Error);
        return std::nullopt;
    } catch (const db::Error& e) {
        m_progress.setPosition(0);
        m_prompter.message(QStringLiteral("Выгрузка не выполнена, база Медстата не изменена: ") + e.message(),
                           {}, ui::MessageKind::Error);
        return std::nullopt;
    }
    m_progress.setPosition(0);
    // The memo is set to a single space rather than emptied.
    m_progress.setMemo(QStringLiteral(" "));
    result.label = resultLabel(result);
    return result;
}

} // namespace form47
