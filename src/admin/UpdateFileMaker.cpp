/*
 * Exports catalogue data from the database into dBase update files in an output folder, for either
 * the annual or the quarterly report kind. Each file is described by a FileLayout: field
 * specifications, database columns under other names, and fields left blank. LayoutWriter copies
 * the rows of executed statements into one such file, creating it only at the first row, and
 * writeSelect ties one select to one writer. make checks the request, opens one transaction and
 * runs the requested makers in a fixed order, stopping at the first that finds nothing or fails;
 * saved records each written file and tells the person. Texts that code page 866 cannot hold as
 * they are are collected and listed in the closing messages.
 */
#include "admin/UpdateFileMaker.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/CodePageTable.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace admin {

namespace {

// The caption of every message shown here.
const QString caption = QStringLiteral("Сообщение");

// The dBase fields of one update file and the database column each is copied from (by default the
// field's own name); fields in leftEmpty are written blank.
struct FileLayout
{
    // Name of the file written in the output folder; also the first item of each change note.
    QString fileName;
    // Field specifications in the text form dbase::DbfField::parse reads ("NAME;N;10;0"), in file
    // order.
    QStringList fields;
    // Keyed by dBase field name; a field not listed is copied from the column of its own name.
    QHash<QString, QString> columnOf;
    // Field names written blank whatever the select returns.
    QSet<QString> leftEmpty;
};

// Builds field specifications with a number in the name, e.g. numbered("USL", 1, 35, ";C;500;0")
// gives "USL1;C;500;0" up to "USL35;C;500;0"; from greater than to gives an empty list.
QStringList numbered(const QString& prefix, int from, int to, const QString& spec)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << prefix + QString::number(i) + spec;
    return list;
}

FileLayout rulesLayout()
{
    return {QStringLiteral("uslov.dbf"),
            {"YEAR;N;4;0", "KOD;N;20;0", "LEFTUSL;C;254;0", "USL;C;2;0", "RIGHTUSL;C;254;0", "TEXT;C;254;0",
             "TIP;N;10;0"},
            {{"YEAR", "yeary"}},
            {}};
}

FileLayout quarterlyRulesLayout()
{
    return {QStringLiteral("kontrol_kvartal.dbf"),
            {"KOD;N;10;0", "ID_TABL;N;10;0", "YEAR;N;4;0", "KVARTAL;N;4;0", "LEFTUSL;C;254;0", "ZNAK;C;5;0",
             "RIGHTUSL;C;254;0", "TEXT;C;254;0", "TIP;N;10;0"},
            {{"YEAR", "yeary"}},
            {}};
}

FileLayout rowsLayout()
{
    return {QStringLiteral("stroki.dbf"),
            {"ID_TABL;N;10;0", "NSTR;N;10;0", "STROKA;C;254;0", "STROKA1;C;254;0", "STR_COL;C;254;0",
             "RANG;N;10;0", "MOSKWA;N;10;0", "PREV_STR;N;10;0", "PREV_GR;N;10;0", "FORMAT;C;5;0"},
            {{"STR_COL", "str_color"}},
            {}};
}

FileLayout quarterlyRowsLayout()
{
    return {QStringLiteral("stroki_kvartal.dbf"),
            {"ID_TABL;N;10;0", "NSTR;N;10;0", "STROKA;C;254;0", "HEIGHT;C;1;0", "STR_COLOR;C;30;0",
             "RANG;N;10;0"},
            {},
            {}};
}

// withRank inserts RANG as the third field, after NCOL; only the full dump asks for it.
FileLayout columnsLayout(bool withRank)
{
    FileLayout l{QStringLiteral("grafs.dbf"),
                 {"ID_TABL;N;10;0", "NCOL;N;10;0", "GRAFA;C;254;0", "FORMAT_COL;C;254;0", "FORMAT;C;5;0"},
                 {},
                 {}};
    if (withRank)
        l.fields.insert(2, QStringLiteral("RANG;N;10;0"));
    return l;
}

FileLayout quarterlyColumnsLayout()
{
    return {QStringLiteral("grafs_kvartal.dbf"),
            {"ID_TABL;N;10;0", "NCOL;N;10;0", "GRAFA;C;254;0", "FORMAT;C;5;0"},
            {},
            {}};
}

// The postal index is written (the loader stores what the file holds, so a blank one would erase
// it at the receiving end) and so is the short name, after the fields other programs know.
FileLayout institutionsLayout()
{
    return {QStringLiteral("lpu.dbf"),
            {"ID_LPU;N;10;0", "NAME_LPU;C;254;0", "SWOD;C;254;0", "FORM;C;254;0", "OPEN_CLOSE;C;254;0",
             "PUNKT;C;50;0", "FIO_GLAVVR;C;50;0", "TELEFON_GL;C;50;0", "FIO_STAT;C;50;0", "TELEFON_ST;C;50;0",
             "INDEX_PUNK;N;10;0", "E_MAIL;C;50;0", "OMS;N;1;0", "NAME_SHORT;C;100;0"},
            {{"TELEFON_GL", "telefon_glavvr"},
             {"TELEFON_ST", "telefon_stat"},
             {"INDEX_PUNK", "index_punkt"},
             {"NAME_SHORT", "name_lpu_short"}},
            {}};
}

// OMS stays in the file but is always written blank; the five FORM2004 to FORM2008 fields follow
// the fixed ones.
FileLayout quarterlyInstitutionsLayout()
{
    FileLayout l{
        QStringLiteral("lpu_kvartal.dbf"),
        {"ID_LPU;N;10;0", "NAME_LPU;C;254;0", "SWOD;C;254;0", "OPEN_CLOSE;C;254;0", "PUNKT;C;50;0",
         "FIO_GLAVVR;C;50;0", "TELEFON_GL;C;50;0", "FIO_STAT;C;50;0", "TELEFON_ST;C;50;0",
         "INDEX_PUNK;N;10;0", "E_MAIL;C;50;0", "OMS;N;1;0"},
        {{"TELEFON_GL", "telefon_glavvr"}, {"TELEFON_ST", "telefon_stat"}, {"INDEX_PUNK", "index_punkt"}},
        {"OMS"}};
    l.fields << numbered(QStringLiteral("FORM"), 2004, 2008, QStringLiteral(";C;254;0"));
    return l;
}

// The MAX_Y mapping only takes effect when withLastYear adds the field, which only the full dump
// does.
FileLayout tablesLayout(bool withLastYear)
{
    FileLayout l{
        QStringLiteral("tables.dbf"),
        {"YEAR;N;10;0", "FORMA;N;10;0", "NAME;C;254;0", "NAME_SHO;C;50;0", "TABL;N;10;0", "ID_TABL;N;10;0"},
        {{"YEAR", "yeary"}, {"NAME_SHO", "name_short"}, {"MAX_Y", "max_yeary"}},
        {}};
    if (withLastYear)
        l.fields << QStringLiteral("MAX_Y;N;6;0");
    return l;
}

FileLayout quarterlyTablesLayout()
{
    return {
        QStringLiteral("tables_kvartal.dbf"),
        {"YEAR;N;10;0", "FORMA;N;10;0", "NAME;C;254;0", "TABL;N;10;0", "ID_TABL;N;10;0", "KVARTAL;N;10;0"},
        {{"YEAR", "yeary"}},
        {}};
}

FileLayout demographyLayout()
{
    return {QStringLiteral("demograf.dbf"),
            {"YEAR;N;10;0", "NAME_RAI;C;254;0", "ID_LPU;N;10;0", "NASELENIE;N;10;0", "GOROD;N;10;0",
             "SELO;N;10;0", "VZROSL;N;10;0", "DETI;N;10;0", "PODROST;N;10;0", "PODROST_M;N;10;0",
             "RABVSEGO;N;10;0", "RABJEN;N;10;0", "RABMUJ;N;10;0", "FERTILN;N;10;0",
             // The loader reads the under-one-year population too: without it the receiving
             // database would lose the figure.
             "DO_GODA;N;10;0"},
            {{"YEAR", "yeary"}, {"NAME_RAI", "name_raion"}},
            {}};
}

// Seven fixed fields followed by the 35 condition fields USL1 to USL35, 42 in all.
FileLayout form47Layout()
{
    FileLayout l{QStringLiteral("uslov_formir47.dbf"),
                 {"KOD;N;10;0", "UPYEAR;N;4;0", "UPFORM;N;4;0", "UPTABL;N;10;0", "UPSTR;N;10;0",
                  "UPLPU;C;3000;0", "UPSWOD;N;10;0"},
                 {},
                 {}};
    l.fields << numbered(QStringLiteral("USL"), 1, 35, QStringLiteral(";C;500;0"));
    return l;
}

FileLayout districtsLayout()
{
    return {QStringLiteral("raion.dbf"),
            {"RAION;C;20;0", "COD;N;20;0", "ID_SWOD;N;20;0", "NOMER;N;20;0"},
            {},
            {}};
}

// Copies the rows of executed statements into one dBase file. The file is created with the first
// row, so that nothing is written when there are no rows.
class LayoutWriter
{
public:
    // counter, when given, is shared by the writers of one run and drives the gauge.
    LayoutWriter(const QString& folder, FileLayout layout, ui::Progress& progress, qint64* counter = nullptr)
        : m_path(QDir(folder).filePath(layout.fileName)), m_layout(std::move(layout)), m_progress(progress),
          m_counter(counter)
    {
        // The specifications are parsed once; m_fields and m_source share their indexes.
        for (const QString& text : m_layout.fields)
            m_fields << dbase::DbfField::parse(text);
    }

    // Writes every row of the executed statement; returns the number written.
    qint64 copy(db::Statement& st)
    {
        // st must already be executed. The dBase file is opened at the first row, so the column
        // lookup uses the result of this first statement.
        qint64 count = 0;
        while (st.next()) {
            if (!m_writer)
                open(st);
            // The key of the record for change notes: the first field's source column, or empty
            // when that field has no column.
            m_rowKey = m_source[0] < 0 ? QString() : st.value(m_source[0]).toString().trimmed();
            for (int i = 0; i < m_fields.size(); ++i)
                setValue(i, m_source[i] < 0 ? db::Value() : st.value(m_source[i]));
            m_writer->appendRecord();
            ++count;
            ++m_total;
            if (m_counter)
                ++*m_counter;
            // With a shared counter the gauge shows the rows of all writers of the run; otherwise
            // this writer's total over all its copy calls.
            m_progress.setPosition(int(m_counter ? *m_counter : m_total));
        }
        return count;
    }

    // Completes the file; with createWhenEmpty an empty file is written when no row came.
    void close(bool createWhenEmpty = false)
    {
        // createWhenEmpty makes a file with the fields and no records when no row ever came;
        // without it an empty run leaves no file.
        if (!m_writer && createWhenEmpty)
            m_writer.emplace(m_path, m_fields);
        if (m_writer)
            m_writer->close();
    }
    qint64 total() const { return m_total; }
    // The texts written with other characters than they have in the database, one line each.
    const QStringList& changes() const { return m_changes; }

private:
    // Called once per writer, at its first row: every later statement given to copy must return
    // the same columns, as the column indexes found here are reused.
    void open(db::Statement& st)
    {
        m_writer.emplace(m_path, m_fields);
        m_source.clear();
        for (const dbase::DbfField& f : m_fields) {
            // A field in leftEmpty gets -1 and so is blank in every record.
            if (m_layout.leftEmpty.contains(f.name)) {
                m_source << -1;
                continue;
            }
            // The dBase name is the key; e.g. in rulesLayout YEAR reads the column yeary, while
            // KOD reads kod itself.
            const QString column = m_layout.columnOf.value(f.name, f.name);
            m_source << st.fieldIndex(column); // a column the database lacks stays blank
        }
    }

    // NULL always becomes a blank field. Otherwise character fields take the trimmed text, numeric
    // fields given text take it as a number (or blank when it is all spaces), and other values go
    // as integers into fields without decimals and as doubles into the rest.
    void setValue(int field, const db::Value& value)
    {
        if (value.isNull()) {
            m_writer->setBlank(field);
            return;
        }
        const dbase::DbfField& f = m_fields[field];
        if (!f.isNumber()) {
            const QString text = value.toString().trimmed();
            m_writer->setText(field, text);
            noteChange(field, text);
        } else if (value.type() == db::Value::Type::Text) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                m_writer->setBlank(field);
            else
                m_writer->setNumber(field, value.toDouble());
        } else if (f.decimals == 0) {
            m_writer->setInteger(field, value.toInt64());
        } else {
            m_writer->setNumber(field, value.toDouble());
        }
    }

    // A text the code page cannot hold as it is (« » and the like) is written with its nearest
    // characters; the person is told which, record by record.
    void noteChange(int field, const QString& text)
    {
        // The text as the OEM 866 code page stores it; when it comes back unchanged nothing is
        // noted.
        const QString written = dbase::CodePageTable::of(dbase::CodePage::Oem866).stored(text);
        if (written == text)
            return;
        // The record has not been appended yet, so its number is the count so far plus one; the
        // note names the file, the record, the first field and its value, the field, and the text
        // before and after.
        m_changes << QStringLiteral("%1, запись №%2 (%3 %4), %5: %6 → %7")
                         .arg(m_layout.fileName)
                         .arg(m_writer->recordCount() + 1)
                         .arg(m_fields[0].name, m_rowKey, m_fields[field].name, text, written);
    }

    // Change notes of every record written by this writer, in order.
    QStringList m_changes;
    QString m_rowKey; // the first field's value of the record being written
    QString m_path;
    FileLayout m_layout;
    ui::Progress& m_progress;
    QList<dbase::DbfField> m_fields;
    // Result column index for each field, or -1 for a field written blank.
    QList<int> m_source;
    // Empty until the first row, which is what keeps an empty result from creating a file.
    std::optional<dbase::DbfWriter> m_writer;
    qint64* m_counter;
    // Rows written over every copy call of this writer.
    qint64 m_total = 0;
};

// Writes the rows of one select into a file; 0 when the select found nothing (no file then).
// The texts written with other characters are added to changes.
qint64 writeSelect(db::Transaction& tr, const QString& folder, const FileLayout& layout, const QString& sql,
                   const QList<QPair<QString, db::Value>>& parameters, ui::Progress& progress,
                   QStringList& changes)
{
    // No shared counter: the gauge follows this file's rows alone.
    LayoutWriter writer(folder, layout, progress);
    db::Statement st(tr, sql);
    for (const auto& [name, value] : parameters)
        st.set(name, value);
    st.execute();
    const qint64 count = writer.copy(st);
    // Closed without createWhenEmpty, so a select without rows leaves no file behind.
    writer.close();
    changes << writer.changes();
    return count;
}

} // namespace

UpdateFileMaker::UpdateFileMaker(db::Database& database, ui::Prompter& prompter, ui::Progress& progress)
    : m_database(database), m_prompter(prompter), m_progress(progress)
{
}

// Splits a comma list of forms, dropping empty and blank items, e.g. " 3, ,12," gives "3" and
// "12"; items are not checked to be numbers.
QStringList UpdateFileMaker::formList(const QString& text)
{
    QStringList forms;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            forms << item.trimmed();
    return forms;
}

// Forms whose form record (tabl = 0) has a year from 1 to the given year, each followed by a
// comma, e.g. "3,12,"; empty when none. The result reads back through formList.
QString UpdateFileMaker::allForms(db::Transaction& transaction, int year)
{
    db::Statement st(transaction,
                     QStringLiteral("select distinct forma from tables where tabl = 0 and yeary > 0 "
                                    "and yeary <= :y order by forma"));
    st.set(QStringLiteral("y"), year);
    st.execute();
    QString list;
    while (st.next())
        list += st.value(0).toString() + QLatin1Char(',');
    return list;
}

// The list of texts written with the nearest characters code page 866 has, for a closing message.
QString UpdateFileMaker::changesNote(const QStringList& changes)
{
    // At most 30 notes are listed, the rest only counted: with 45 notes, 30 lines and then "… и
    // ещё 15".
    if (changes.isEmpty())
        return {};
    constexpr int shown = 30;
    QString text = QStringLiteral("\n\nВ кодировке файлов обновления (866) нет некоторых знаков; они "
                                  "записаны ближайшими (%1):")
                       .arg(changes.size());
    for (int i = 0; i < changes.size() && i < shown; ++i)
        text += QStringLiteral("\n") + changes[i];
    if (changes.size() > shown)
        text += QStringLiteral("\n… и ещё %1").arg(changes.size() - shown);
    return text;
}

// Written files and notes add up over the whole run; the folder is named by m_folderDescription
// when that is set, otherwise by its path. Any note turns the message into a warning.
void UpdateFileMaker::saved(const QString& fileName, const QStringList& changes)
{
    m_written << fileName;
    m_changes << changes;
    const QString folder = m_folderDescription.isEmpty()
                               ? QStringLiteral("папке \"%1\"").arg(QDir::toNativeSeparators(m_folder))
                               : m_folderDescription;
    m_prompter.message(QStringLiteral("Файл \"%1\" сохранён в %2").arg(fileName, folder) +
                           changesNote(changes),
                       caption, changes.isEmpty() ? ui::MessageKind::Information : ui::MessageKind::Warning);
}

// The lists of the previous run are cleared first, so after a failed check they are empty.
bool UpdateFileMaker::make(const UpdateRequest& request, const QString& outFolder)
{
    m_written.clear();
    m_changes.clear();
    m_folder = QDir(outFolder).absolutePath();
    if (request.year <= 0) {
        m_prompter.message(QStringLiteral("Не указан отчётный год"), caption, ui::MessageKind::Warning);
        return false;
    }
    // Only the annual in-form rules, rows and columns are chosen by form; the quarterly ones take
    // every table of the latest year.
    if (!request.quarterly && (request.inForm || request.rows || request.columns) &&
        formList(request.forms).isEmpty()) {
        m_prompter.message(QStringLiteral("Не указана(-ы) форма(-ы)"), caption, ui::MessageKind::Warning);
        return false;
    }
    if (!QDir().mkpath(outFolder)) {
        m_prompter.message(QStringLiteral("Директория \"Out\" не найдена - Ошибка при создании директории"),
                           caption, ui::MessageKind::Error);
        return false;
    }
    bool done = true;
    try {
        // All the files of one run are read in this one transaction.
        db::Transaction tr(m_database, db::Transaction::readParameters());
        // No total is known beforehand, so the gauge gets the range 0 to 0.
        m_progress.setRange(0, 0);
        // The && chain runs the makers in this order and stops at the first that returns false;
        // files written before it stay. A quarterly request skips the form 47 file and counts it
        // as done.
        done = (!request.anyRules() || makeRules(tr, request, outFolder)) &&
               (!request.rows || makeRowsOrColumns(tr, request, outFolder, true)) &&
               (!request.columns || makeRowsOrColumns(tr, request, outFolder, false)) &&
               (!request.institutions || makeSimple(tr, request, outFolder, QStringLiteral("lpu"))) &&
               (!request.tables || makeSimple(tr, request, outFolder, QStringLiteral("tables"))) &&
               (!request.demography || makeSimple(tr, request, outFolder, QStringLiteral("demograf"))) &&
               (!request.form47 || request.quarterly ||
                makeSimple(tr, request, outFolder, QStringLiteral("form47"))) &&
               (!request.districts || makeSimple(tr, request, outFolder, QStringLiteral("raion")));
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        done = false;
    } catch (const dbase::Error& e) {
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        done = false;
    }
    // The gauge goes back to zero on every path out of the run.
    m_progress.setPosition(0);
    return done;
}

// The rule file: in-form rules of the listed forms in their catalogue year, and the inter-form and
// inter-year rules of the year (annual); every rule of the latest rule year (quarterly).
bool UpdateFileMaker::makeRules(db::Transaction& tr, const UpdateRequest& request, const QString& folder)
{
    // The rule year is the latest one not after the report year: with rules for 2019 and 2022 and
    // a request for 2021, the 2019 rules are written.
    if (request.quarterly) {
        db::Statement last(tr, QStringLiteral("select max(yeary) from kontrol_kvartal where yeary <= :y"));
        last.set(QStringLiteral("y"), request.year);
        const db::Value ruleYear = last.scalar();
        if (ruleYear.isNull()) {
            m_prompter.message(QStringLiteral("Условия контроля не найдены"), caption);
            return false;
        }
        QStringList changes;
        if (writeSelect(tr, folder, quarterlyRulesLayout(),
                        QStringLiteral("select * from kontrol_kvartal where yeary = :y order by yeary, kod"),
                        {{QStringLiteral("y"), ruleYear}}, m_progress, changes) == 0) {
            m_prompter.message(QStringLiteral("Не найдены условия контроля для квартального отчёта"),
                               caption);
            return false;
        }
        saved(QStringLiteral("kontrol_kvartal.dbf"), changes);
        return true;
    }
    // Every chosen group adds one condition; the select takes the rows that meet any of them.
    QStringList conditions;
    QList<QPair<QString, db::Value>> parameters;
    if (request.inForm) {
        const QStringList forms = formList(request.forms);
        // Each form's catalogue year is the latest year up to the report year that has the form
        // record (tabl = 0); a form that is not a number or has no such year ends the run with a
        // warning.
        for (int i = 0; i < forms.size(); ++i) {
            db::Statement layoutYear(
                tr, QStringLiteral("select max(yeary) from tables where yeary <= :y and tabl = 0 "
                                   "and forma = :f"));
            layoutYear.set(QStringLiteral("y"), request.year);
            bool isNumber = false;
            const int form = forms[i].toInt(&isNumber);
            layoutYear.set(QStringLiteral("f"), form);
            const db::Value year = isNumber ? layoutYear.scalar() : db::Value();
            if (year.isNull()) {
                m_prompter.message(QStringLiteral("Некорректное значение ГОДА или ФОРМЫ"), caption,
                                   ui::MessageKind::Warning);
                return false;
            }
            // In-form rules have codes beginning with 1 and a left side beginning with the form
            // and a comma: for form 1 the prefix is "1,", which a rule of form 12 ("12,…") does
            // not match. The parameters are numbered by form, y0/f0, y1/f1 and so on.
            conditions << QStringLiteral("(yeary = :y%1 and cast(kod as varchar(20)) starting with '1' and "
                                         "leftusl starting with :f%1)")
                              .arg(i);
            parameters << qMakePair(QStringLiteral("y%1").arg(i), year)
                       << qMakePair(QStringLiteral("f%1").arg(i),
                                    db::Value(QString::number(form) + QLatin1Char(',')));
        }
    }
    // Inter-form (codes from 3) and inter-year (codes from 4) rules are taken from the report year
    // itself, both through the one :year parameter.
    if (request.interForm)
        conditions << QStringLiteral("(yeary = :year and cast(kod as varchar(20)) starting with '3')");
    if (request.interYear)
        conditions << QStringLiteral("(yeary = :year and cast(kod as varchar(20)) starting with '4')");
    if (request.interForm || request.interYear)
        parameters << qMakePair(QStringLiteral("year"), db::Value(request.year));
    const QString sql = QStringLiteral("select * from uslov where ") +
                        conditions.join(QStringLiteral(" or ")) + " order by yeary, kod";
    QStringList changes;
    // No matching rule means no file, a message and the end of the run.
    if (writeSelect(tr, folder, rulesLayout(), sql, parameters, m_progress, changes) == 0) {
        m_prompter.message(QStringLiteral("Не найдены условия контроля для годового отчёта"), caption);
        return false;
    }
    saved(QStringLiteral("uslov.dbf"), changes);
    return true;
}

// Table keys of the listed forms in each form's catalogue year (tables only, not the form record).
std::optional<QList<int>> UpdateFileMaker::annualTableKeys(db::Transaction& tr, const UpdateRequest& request)
{
    // Table records (tabl <> 0) of each listed form in that form's catalogue year; a form without
    // a catalogue year adds no key, and an item that is not a number is read as form 0.
    QList<int> keys;
    for (const QString& item : formList(request.forms)) {
        db::Statement st(
            tr,
            QStringLiteral(
                "select t.id_tabl from tables t where t.forma = :f and t.tabl <> 0 and t.yeary = "
                "(select max(c.yeary) from tables c where c.yeary <= :y and c.tabl = 0 and c.forma = :f)"));
        st.set(QStringLiteral("f"), item.toInt());
        st.set(QStringLiteral("y"), request.year);
        st.execute();
        while (st.next())
            keys << st.value(0).toInt();
    }
    // Sorted and deduplicated, so a form listed twice gives its tables once.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool UpdateFileMaker::makeRowsOrColumns(db::Transaction& tr, const UpdateRequest& request,
                                        const QString& folder, bool rows)
{
    QList<int> keys;
    // Quarterly: every table of the latest quarterly catalogue year up to the report year,
    // whatever forms were listed.
    if (request.quarterly) {
        db::Statement st(
            tr, QStringLiteral("select id_tabl from tables_kvartal where yeary in "
                               "(select max(yeary) from tables_kvartal where yeary <= :y) order by id_tabl"));
        st.set(QStringLiteral("y"), request.year);
        st.execute();
        while (st.next())
            keys << st.value(0).toInt();
    } else {
        keys = *annualTableKeys(tr, request);
    }
    const FileLayout layout = request.quarterly ? (rows ? quarterlyRowsLayout() : quarterlyColumnsLayout())
                                                : (rows ? rowsLayout() : columnsLayout(false));
    const QString table = QString(rows ? "stroki" : "grafs") + (request.quarterly ? "_kvartal" : "");
    const QString order = rows ? QStringLiteral("nstr") : QStringLiteral("ncol");
    // One writer for all keys, so the rows of every table go into one file, table by table in key
    // order and then by row or column number.
    LayoutWriter writer(folder, layout, m_progress);
    // The statement is prepared once and executed again for each key; its columns are the same
    // each time, as LayoutWriter::open requires.
    db::Statement st(tr, QStringLiteral("select * from %1 where id_tabl = :k order by %2").arg(table, order));
    for (int key : keys) {
        st.set(QStringLiteral("k"), key);
        st.execute();
        writer.copy(st);
    }
    writer.close();
    // The total over all keys: when no table had any row, no file exists and the run ends.
    if (writer.total() == 0) {
        m_prompter.message(request.quarterly ? QStringLiteral("Не найдены данные")
                                             : QStringLiteral("Не найдены данные для указанных форм"),
                           caption);
        return false;
    }
    saved(layout.fileName, writer.changes());
    return true;
}

bool UpdateFileMaker::makeSimple(db::Transaction& tr, const UpdateRequest& request, const QString& folder,
                                 const QString& what)
{
    // what selects the file; any value other than the four listed ones falls to the districts
    // branch.
    const bool q = request.quarterly;
    FileLayout layout;
    QString sql;
    // The report year is the default :y parameter; the selects that take every row clear it.
    QList<QPair<QString, db::Value>> parameters{{QStringLiteral("y"), db::Value(request.year)}};
    if (what == QLatin1String("lpu")) {
        layout = q ? quarterlyInstitutionsLayout() : institutionsLayout();
        sql = q ? QStringLiteral("select * from lpu_kvartal order by id_lpu")
                : QStringLiteral("select * from lpu order by id_lpu");
        parameters.clear();
    } else if (what == QLatin1String("tables")) {
        layout = q ? quarterlyTablesLayout() : tablesLayout(false);
        sql = q ? QStringLiteral("select * from tables_kvartal where yeary = :y")
                : QStringLiteral("select * from tables where yeary = :y");
    } else if (what == QLatin1String("demograf")) {
        layout = demographyLayout();
        sql = QStringLiteral("select * from demograf where yeary = :y order by id_lpu");
    } else if (what == QLatin1String("form47")) {
        layout = form47Layout();
        sql = QStringLiteral("select * from uslov_formir47 where upyear = :y order by uptabl, upstr, upswod");
    } else {
        layout = districtsLayout();
        sql = QStringLiteral("select * from raion order by id_swod");
        parameters.clear();
    }
    QStringList changes;
    if (writeSelect(tr, folder, layout, sql, parameters, m_progress, changes) == 0) {
        m_prompter.message(QStringLiteral("Не найдены данные"), caption);
        return false;
    }
    saved(layout.fileName, changes);
    return true;
}

bool UpdateFileMaker::dumpAll(const QString& folder)
{
    m_written.clear();
    m_changes.clear();
    try {
        QDir().mkpath(folder);
        // One snapshot, so that the four files agree with each other.
        db::Transaction tr(m_database, QStringLiteral("read concurrency nowait"));
        // The row count of the four tables becomes the gauge's range, since their writers share
        // one counter.
        db::Statement count(
            tr,
            QStringLiteral("select sum(c) as s from (select count(*) as c from grafs g union all "
                           "select count(*) as c from tables t union all select count(*) as c from stroki s "
                           "union all select count(*) as c from uslov u)"));
        m_progress.setRange(0, count.scalar().toInt());
        qint64 counter = 0;
        LayoutWriter rules(folder, rulesLayout(), m_progress, &counter);
        LayoutWriter rows(folder, rowsLayout(), m_progress, &counter);
        LayoutWriter columns(folder, columnsLayout(true), m_progress, &counter);
        LayoutWriter tables(folder, tablesLayout(true), m_progress, &counter);
        // The steps run in this order, each select through its own writer, which then closes with
        // an empty file when no row came, so all four files are always written.
        const QList<std::pair<LayoutWriter*, QString>> steps{
            {&rules, QStringLiteral("select * from uslov order by yeary, kod")},
            {&rows, QStringLiteral("select * from stroki order by id_tabl, rang")},
            {&columns, QStringLiteral("select * from grafs order by id_tabl, rang")},
            {&tables, QStringLiteral("select * from tables order by yeary, forma, tabl")}};
        for (const auto& [writer, sql] : steps) {
            db::Statement st(tr, sql);
            st.execute();
            writer->copy(st);
            writer->close(true);
            m_changes << writer->changes();
        }
        // Set only after all four files are complete; after an error the list stays empty.
        m_written = {QStringLiteral("uslov.dbf"), QStringLiteral("stroki.dbf"), QStringLiteral("grafs.dbf"),
                     QStringLiteral("tables.dbf")};
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        m_progress.setPosition(0);
        return false;
    } catch (const dbase::Error& e) {
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        m_progress.setPosition(0);
        return false;
    }
    m_progress.setPosition(0);
    // The message names the folder and lists the changed texts of all four files together.
    m_prompter.message(QStringLiteral("Условия, строки, графы и таблицы выгружены в каталог: ") +
                           QDir::toNativeSeparators(folder) + changesNote(m_changes),
                       caption,
                       m_changes.isEmpty() ? ui::MessageKind::Information : ui::MessageKind::Warning);
    return true;
}

} // namespace admin
