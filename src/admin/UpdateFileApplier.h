// Applies update files (dBase tables, and for the annual catalogue also structure scripts) found in
// a folder, one file at a time, the way both report kinds reload their catalogue:
//
//   for every file of the folder (in name order) whose lower-case name is a known kind:
//     ask the kind's question (OK/Cancel, caption "Сообщение"); Cancel skips the file;
//     open the table (a file that cannot be opened shows the kind's open message and ends the run);
//     in the main transaction: the kind's deletes, then its procedure once per record with the
//     parameters read from the record's fields; commit and the success message;
//     any failure (a missing field, a value that does not read, a record the procedure refuses):
//     roll the whole file back, show the failure message (and the cause), go on with the next file.
//
// A kind is plain data (UpdateFileKind) so that every report kind declares its own files: the annual
// files are in AnnualUpdateKinds, the quarterly ones belong to the quarterly tab. Values always
// travel as statement parameters.
#pragma once

#include "db/Value.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

namespace db {
class Database;
class Transaction;
struct ScriptStatement;
} // namespace db
namespace dbase {
class DbfTable;
}
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace admin {

// How a dBase field is read into a procedure parameter. Blank fields give NULL.
enum class FieldRead {
    Integer, // a whole number (64-bit)
    Text,    // the text without trailing blanks; an all-blank field gives NULL
    Number,  // a decimal number
};

struct UpdateParameter
{
    QString parameter; // procedure input
    QString field;     // dBase field, found without regard to case
    FieldRead read = FieldRead::Text;
    bool optional = false;           // the file may lack the field: the parameter is then not set
    bool zeroAsNull = false;         // a 0 read from the field goes as NULL
    bool zeroWhenUnreadable = false; // a value that is not a number goes as 0 instead of failing
};

struct UpdateFileKind
{
    QString fileName;    // the name the file is recognised by, lower case ("uslov.dbf")
    QString question;    // asked before applying
    QString openFailure; // the table cannot be opened
    QString success;     // empty: no message after a file applied
    QString failure;
    QString procedure; // executed once per record
    QList<UpdateParameter> parameters;
    QList<QPair<QString, db::Value>> constants; // further inputs with fixed values
    // Statements run before the first record, in the same transaction (deletes of what the file
    // replaces). May be empty.
    std::function<void(db::Transaction&, const dbase::DbfTable&)> beforeRecords;
    // Run before each record (deletes that depend on the record). May be empty.
    std::function<void(db::Transaction&, const dbase::DbfTable&, qint64 record)> beforeRecord;
};

// The messages about the folder itself, which differ between the report kinds.
struct UpdateFolderMessages
{
    QString created;      // the folder did not exist and was created
    QString createFailed; // the folder did not exist and could not be created
    QString noFiles;      // no file of a known kind in the folder
};

// What happened to one file.
struct UpdateFileResult
{
    enum class Outcome { Applied, Skipped, Failed, NotOpened };
    QString fileName;
    Outcome outcome = Outcome::Skipped;
    qint64 records = 0; // applied and kept (after a failed script: the statements kept)
    QString error;      // the cause of a failure, as the database or the dBase reader gave it
};

// The structure scripts: files whose lower-case name contains "sql".
struct ScriptHandling
{
    bool enabled = false;
    // Shown with the script's text below it; "%1" is the file name.
    QString question = QStringLiteral("Найден script-файл: <%1> для изменения структуры базы. Обновить?");
    QString statementFailed = QStringLiteral("Ошибка выполнения скрипта.");
    QString failure = QStringLiteral(
        "Сбой при изменении структуры базы, изменения не сохранены. Возможно изменения были внесены ранее.");
    QString success = QStringLiteral("Структура базы успешно изменена");
    // A script is one transaction, except where a statement had to see what earlier DDL made: the
    // work before it was then committed, and the failure message names what was kept.
    QString partlyKept =
        QStringLiteral("Сбой при изменении структуры базы. Сохранены команды, выполненные до сбоя:");
    QString restNotKept = QStringLiteral("Остальные изменения не сохранены.");
};

class UpdateFileApplier
{
public:
    // mainTransaction is the program's shared read-write transaction: it is committed before a file
    // is applied, and committed or rolled back after it.
    UpdateFileApplier(db::Database& database, db::Transaction& mainTransaction, ui::Prompter& prompter,
                      ui::Progress& progress, QList<UpdateFileKind> kinds, ScriptHandling scripts = {});

    // Applies the files of folder; creates the folder when it is missing (and stops). Returns one
    // result per recognised file met before the run ended.
    QList<UpdateFileResult> applyFolder(const QString& folder, const UpdateFolderMessages& messages);

    // Applies one dBase file as the given kind, without the question.
    UpdateFileResult applyFile(const QString& path, const UpdateFileKind& kind);
    // Runs one structure script, without the question.
    UpdateFileResult applyScript(const QString& path);

    // The recognised files of a folder in the order they are applied.
    QStringList recognisedFiles(const QString& folder) const;

    static const QString questionCaption; // "Сообщение"

private:
    const UpdateFileKind* kindFor(const QString& fileName) const;
    bool isScript(const QString& fileName) const;
    bool ask(const QString& text);
    void applyRecords(const dbase::DbfTable& table, const UpdateFileKind& kind, UpdateFileResult& result);
    QString scriptText(const QString& path) const;
    QString keptStatements(const QList<db::ScriptStatement>& kept) const;

    db::Database& m_database;
    db::Transaction& m_main;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    QList<UpdateFileKind> m_kinds;
    ScriptHandling m_scripts;
};

// The whole numbers a procedure input holds (the range of its database type).
struct IntegerRange
{
    qint64 min = std::numeric_limits<qint64>::min();
    qint64 max = std::numeric_limits<qint64>::max();
};

// Reads one field of a record as an update parameter value (NULL for blank fields). An Integer
// read must be a whole number within range: anything else throws dbase::Error naming the file,
// the record and the field (a number is never stored wrapped or rounded into a key).
db::Value readUpdateField(const dbase::DbfTable& table, qint64 record, int field, FieldRead read,
                          IntegerRange range = {});

// The ranges of a procedure's integer inputs (SMALLINT, INTEGER, BIGINT), by lower-case name.
QHash<QString, IntegerRange> integerInputRanges(db::Transaction& transaction, const QString& procedure);

} // namespace admin
