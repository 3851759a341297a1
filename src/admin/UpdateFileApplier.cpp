/*
 * Applies a folder of update files to the database: dBASE tables whose lower-cased name matches a
 * configured kind and, when enabled, SQL scripts. applyFolder asks before each file and collects
 * one result per file. A table goes through applyFile, which commits the main transaction, runs
 * the kind's beforeRecords hook and then its stored procedure once per live record, with values
 * read by readUpdateField and bounded by integerInputRanges, and commits or rolls back the file as
 * a whole. A script goes through applyScript, which hands the decoded text to a ScriptRunner and
 * reports what stayed committed when a statement fails. Both reset the progress to 0 when they
 * finish.
 */
#include "admin/UpdateFileApplier.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "dbase/Error.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>

namespace admin {

const QString UpdateFileApplier::questionCaption = QStringLiteral("Сообщение");

namespace {

// The script's text is shown with the question; a long one is cut.
constexpr int shownScriptLength = 3000;

} // namespace

db::Value readUpdateField(const dbase::DbfTable& table, qint64 record, int field, FieldRead read,
                          IntegerRange range)
{
    // A blank or all-space text field goes as null; any other text goes unchanged, spaces
    // included.
    if (read == FieldRead::Text) {
        const QString text = table.text(record, field);
        if (text.trimmed().isEmpty())
            return {};
        return text;
    }
    // An empty number field yields null for Number and integer reads alike; Number passes the
    // double on unchanged.
    const std::optional<double> number = table.number(record, field);
    if (!number)
        return {};
    if (read == FieldRead::Number)
        return *number;
    const auto refuse = [&](const QString& why) {
        // The message names the file, the record counted from 1 (record 0 is shown as №1), the
        // field name and its raw text, then the reason.
        return dbase::Error(QStringLiteral("Файл \"%1\", запись №%2, поле %3: %4 %5")
                                .arg(dbase::displayPath(table.path()))
                                .arg(record + 1)
                                .arg(table.fields()[field].name, table.text(record, field), why));
    };
    const double v = *number;
    // A fraction such as 2.5, or an infinite or NaN value, is refused first; then the double
    // bounds are tested ahead of range.min and range.max and || stops at them, so qint64(v) is
    // only evaluated for values that fit. E.g. 40000 against the range -32768 to 32767 is refused
    // with both limits named.
    if (!std::isfinite(v) || v != std::floor(v))
        throw refuse(QStringLiteral("не является целым числом"));
    // 2^63 is the first double above the 64-bit integers; every double below it converts exactly.
    if (v >= 9223372036854775808.0 || v < -9223372036854775808.0 || qint64(v) < range.min ||
        qint64(v) > range.max)
        throw refuse(QStringLiteral("вне допустимых пределов (от %1 до %2)").arg(range.min).arg(range.max));
    return qint64(v);
}

QHash<QString, IntegerRange> integerInputRanges(db::Transaction& transaction, const QString& procedure)
{
    QString stored;
    // The stored form of the procedure's name comes back through stored and is what the catalogue
    // query matches.
    db::Procedure::inputParameters(transaction, procedure, &stored);
    // Reads the parameters of type 0 of procedures outside packages, each with its domain's type
    // code and scale.
    db::Statement st(transaction,
                     QStringLiteral("select trim(p.rdb$parameter_name), f.rdb$field_type, "
                                    "coalesce(f.rdb$field_scale, 0) from rdb$procedure_parameters p "
                                    "join rdb$fields f on f.rdb$field_name = p.rdb$field_source "
                                    "where p.rdb$procedure_name = :name and p.rdb$parameter_type = 0 "
                                    "and p.rdb$package_name is null"));
    st.set(QStringLiteral("name"), stored);
    st.execute();
    QHash<QString, IntegerRange> ranges;
    while (st.next()) {
        if (st.value(2).toInt() != 0)
            continue; // NUMERIC and DECIMAL hold fractions: not a whole-number input
        switch (st.value(1).toInt()) {
        // Type code 7 gets the 16-bit limits, 8 the 32-bit limits, 16 a default IntegerRange;
        // other codes get no entry. Names are lower-cased so applyRecords can look them up by the
        // lower-cased parameter name.
        case 7: ranges.insert(st.value(0).toString().toLower(), {-32768, 32767}); break;
        case 8:
            ranges.insert(st.value(0).toString().toLower(),
                          {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()});
            break;
        case 16: ranges.insert(st.value(0).toString().toLower(), IntegerRange{}); break;
        default: break;
        }
    }
    return ranges;
}

UpdateFileApplier::UpdateFileApplier(db::Database& database, db::Transaction& mainTransaction,
                                     ui::Prompter& prompter, ui::Progress& progress,
                                     QList<UpdateFileKind> kinds, ScriptHandling scripts)
    : m_database(database), m_main(mainTransaction), m_prompter(prompter), m_progress(progress),
      m_kinds(std::move(kinds)), m_scripts(std::move(scripts))
{
}

const UpdateFileKind* UpdateFileApplier::kindFor(const QString& fileName) const
{
    // kind.fileName is compared with the lower-cased name, so a kind matches only when its name is
    // stored in lower case.
    const QString lower = fileName.toLower();
    for (const UpdateFileKind& kind : m_kinds)
        if (kind.fileName == lower)
            return &kind;
    return nullptr;
}

bool UpdateFileApplier::isScript(const QString& fileName) const
{
    // Any name containing "sql" anywhere, without regard to case, counts, e.g. "Update.SQL" or
    // "sqlfix.dbf".
    return m_scripts.enabled && fileName.toLower().contains(QLatin1String("sql"));
}

QStringList UpdateFileApplier::recognisedFiles(const QString& folder) const
{
    QStringList files;
    // Names come sorted, so files are offered and applied in name order; subfolders are not
    // listed.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (kindFor(name) || isScript(name))
            files << name;
    return files;
}

bool UpdateFileApplier::ask(const QString& text)
{
    return m_prompter.question(text, questionCaption, ui::Buttons::OkCancel, ui::Answer::Ok) ==
           ui::Answer::Ok;
}

QList<UpdateFileResult> UpdateFileApplier::applyFolder(const QString& folder,
                                                       const UpdateFolderMessages& messages)
{
    QList<UpdateFileResult> results;
    if (!QFileInfo(folder).isDir()) {
        // A missing folder is created and reported, and the run ends with no results either way.
        if (QDir().mkpath(folder))
            m_prompter.message(messages.created, questionCaption);
        else
            m_prompter.message(messages.createFailed, questionCaption, ui::MessageKind::Error);
        return results;
    }
    const QStringList files = recognisedFiles(folder);
    if (files.isEmpty()) {
        m_prompter.message(messages.noFiles, questionCaption);
        return results;
    }
    const QDir dir(folder);
    for (const QString& name : files) {
        // A name that is both a script and a kind is applied as a kind.
        if (isScript(name) && !kindFor(name)) {
            const QString path = dir.filePath(name);
            const QString text = scriptText(path);
            // m_scripts.question gets the file name in its %1; up to 3000 characters of the script
            // follow, with "…" when it was cut.
            QString question = m_scripts.question.arg(name);
            if (!text.isEmpty())
                question += QStringLiteral("\n\n") + text.left(shownScriptLength) +
                            (text.size() > shownScriptLength ? QStringLiteral("\n…") : QString());
            if (!ask(question)) {
                results << UpdateFileResult{name, UpdateFileResult::Outcome::Skipped, 0, {}};
                continue;
            }
            results << applyScript(path);
            continue;
        }
        // Every name left here came from recognisedFiles and is no script-only name, so kindFor
        // finds its kind.
        const UpdateFileKind& kind = *kindFor(name);
        if (!ask(kind.question)) {
            results << UpdateFileResult{name, UpdateFileResult::Outcome::Skipped, 0, {}};
            continue;
        }
        results << applyFile(dir.filePath(name), kind);
        // Only a file that cannot be opened stops the run; a Failed file is rolled back and the
        // next one is still offered.
        if (results.last().outcome == UpdateFileResult::Outcome::NotOpened)
            break; // a file that cannot be opened ends the run
    }
    m_progress.setPosition(0);
    return results;
}

UpdateFileResult UpdateFileApplier::applyFile(const QString& path, const UpdateFileKind& kind)
{
    UpdateFileResult result;
    result.fileName = QFileInfo(path).fileName();
    // Held in an optional so that opening is caught on its own, before any transaction work, with
    // the kind's own message.
    std::optional<dbase::DbfTable> table;
    try {
        table.emplace(path);
    } catch (const dbase::Error& e) {
        result.outcome = UpdateFileResult::Outcome::NotOpened;
        result.error = e.message();
        m_prompter.message(kind.openFailure, questionCaption, ui::MessageKind::Error);
        return result;
    }
    try {
        // Work pending in the main transaction is committed first, so rolling back this file
        // cannot take it along.
        if (m_main.isActive())
            m_main.commit();
        applyRecords(*table, kind, result);
        // All records of the file go in one commit: either every procedure call stays or, on
        // failure, none does.
        m_main.commit();
        result.outcome = UpdateFileResult::Outcome::Applied;
        if (!kind.success.isEmpty())
            m_prompter.message(kind.success, questionCaption);
    } catch (const std::exception& e) {
        // Restarted when the failure came after a commit left it inactive, so that rollback has a
        // started transaction to end.
        if (!m_main.isActive())
            m_main.start();
        m_main.rollback();
        result.outcome = UpdateFileResult::Outcome::Failed;
        result.records = 0; // rolled back: none of them stays
        // The text comes from the two library error types when it can, otherwise from what().
        if (const auto* dbError = dynamic_cast<const db::Error*>(&e))
            result.error = dbError->message();
        else if (const auto* dbfError = dynamic_cast<const dbase::Error*>(&e))
            result.error = dbfError->message();
        else
            result.error = QString::fromUtf8(e.what());
        m_prompter.message(kind.failure + QStringLiteral("\n") + result.error, questionCaption,
                           ui::MessageKind::Error);
    }
    m_progress.setPosition(0);
    return result;
}

// The kind's deletes, then its procedure once per live record.
void UpdateFileApplier::applyRecords(const dbase::DbfTable& table, const UpdateFileKind& kind,
                                     UpdateFileResult& result)
{
    // Fields are found before the first statement: a missing required field fails the file at once.
    struct Bound
    {
        const UpdateParameter* parameter;
        int field;
        IntegerRange range;
    };
    // Looked up once per file; parameters without an integer entry get a default-constructed
    // IntegerRange.
    const QHash<QString, IntegerRange> ranges = integerInputRanges(m_main, kind.procedure);
    QList<Bound> bound;
    for (const UpdateParameter& p : kind.parameters) {
        const int field = table.fieldIndex(p.field);
        // An optional parameter whose field is absent is left unset instead of failing the file.
        if (field < 0 && p.optional)
            continue;
        if (field < 0)
            table.requireField(p.field); // throws, naming the field and the file
        bound << Bound{&p, field, ranges.value(p.parameter.toLower())};
    }
    if (kind.beforeRecords)
        kind.beforeRecords(m_main, table);
    db::Procedure procedure(m_main, kind.procedure);
    // Deleted records still advance the progress, so it reaches the record count at the end.
    m_progress.setRange(0, int(table.recordCount()));
    for (qint64 r = 0; r < table.recordCount(); ++r) {
        m_progress.setPosition(int(r + 1));
        if (table.isDeleted(r))
            continue;
        if (kind.beforeRecord)
            kind.beforeRecord(m_main, table, r);
        // Cleared per record so that a parameter not set this time cannot keep the previous
        // record's value.
        procedure.clearParameters();
        for (const auto& [parameter, field, range] : bound) {
            std::optional<db::Value> value;
            // The number read is tried once only to see whether it throws; only then is 0 sent,
            // and a readable number goes on to the normal read and its range check.
            if (parameter->zeroWhenUnreadable && parameter->read != FieldRead::Text) {
                // Only text that is no number goes as 0; a number out of range still fails.
                try {
                    (void)table.number(r, field);
                } catch (const dbase::Error&) {
                    value = db::Value(0);
                }
            }
            if (!value)
                value = readUpdateField(table, r, field, parameter->read, range);
            // Any value equal to 0, including a 0 substituted just above, goes as null.
            if (parameter->zeroAsNull && !value->isNull() && value->toDouble() == 0)
                value = db::Value();
            procedure.set(parameter->parameter, *value);
        }
        for (const auto& [name, value] : kind.constants)
            procedure.set(name, value);
        procedure.execute();
        // Counts executed calls; applyFile resets it to 0 when the file fails.
        ++result.records;
    }
}

QString UpdateFileApplier::scriptText(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Scripts are written in Windows-1251; a file that is valid UTF-8 is read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless decoding of the whole buffer, so hasError reflects every byte of the file.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1251("windows-1251");
    return cp1251(bytes);
}

UpdateFileResult UpdateFileApplier::applyScript(const QString& path)
{
    UpdateFileResult result;
    result.fileName = QFileInfo(path).fileName();
    // Three progress steps: before the text is read, after the main transaction is committed,
    // after the script ran.
    m_progress.setRange(0, 3);
    m_progress.setPosition(1);
    const QString text = scriptText(path);
    // The whole script is one transaction where the engine allows it, so that a failure keeps
    // nothing; what had to be committed before the failure is named.
    db::ScriptRunner runner(m_database, db::ScriptRunner::Commits::WhenNeeded);
    try {
        // The script's own transactions must not wait for ours.
        if (m_main.isActive())
            m_main.commit();
        m_progress.setPosition(2);
        runner.run(text);
        // On success records holds the number of statements executed, not of rows.
        result.records = runner.executedCount();
        result.outcome = UpdateFileResult::Outcome::Applied;
        m_progress.setPosition(3);
        m_prompter.message(m_scripts.success, questionCaption);
    } catch (const db::Error& e) {
        result.outcome = UpdateFileResult::Outcome::Failed;
        result.error = e.message();
        // On failure records counts the statements that stayed committed, which keptStatements
        // lists; with none, the plain failure text is shown instead.
        result.records = runner.committed().size();
        m_prompter.message(m_scripts.statementFailed + QStringLiteral("\n") + e.message(), questionCaption,
                           ui::MessageKind::Error);
        m_prompter.message(runner.committed().isEmpty() ? m_scripts.failure
                                                        : keptStatements(runner.committed()),
                           questionCaption, ui::MessageKind::Error);
    }
    m_progress.setPosition(0);
    return result;
}

QString UpdateFileApplier::keptStatements(const QList<db::ScriptStatement>& kept) const
{
    // Each statement by its line and its first line of text, cut where long.
    constexpr int shownLength = 100;
    QString text = m_scripts.partlyKept;
    for (const db::ScriptStatement& s : kept) {
        // Only the first line is shown; a statement of several lines, or a first line over 100
        // characters, is cut to 100 characters and marked " …", while a one-line statement of 40
        // characters is shown whole.
        QString first = s.sql.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (first.size() > shownLength || s.sql.contains(QLatin1Char('\n')))
            first = first.left(shownLength) + QStringLiteral(" …");
        text += QStringLiteral("\n  строка %1: %2").arg(s.line).arg(first);
    }
    // The list is framed by partlyKept before it and restNotKept after it.
    return text + QStringLiteral("\n") + m_scripts.restNotKept;
}

} // namespace admin
