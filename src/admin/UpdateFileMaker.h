// Writes update files for other installations: the per-year update ("Создать файл обновления":
// rules, rows, columns, institutions, tables, demography, form-47 conditions, districts of one
// reporting year, annual or quarterly) and the complete copy of the catalogue and rules
// ("Выгрузить всё"). Files are dBase IV tables with text in code page 866, as the exchange files:
// a character that code page lacks is written as its nearest equivalent and the message that
// reports the file lists every text so changed.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace admin {

struct UpdateRequest
{
    int year = 0;
    bool quarterly = false;
    QString forms; // comma-separated form numbers ("30,12" or "30,12,")
    // rule kinds
    bool inForm = true;
    bool interForm = false;
    bool interYear = false;
    // work tables
    bool rows = false;
    bool columns = false;
    bool institutions = false;
    bool tables = false;
    // service data
    bool demography = false;
    bool form47 = false;
    bool districts = false;

    bool anyRules() const { return inForm || (!quarterly && (interForm || interYear)); }
};

class UpdateFileMaker
{
public:
    UpdateFileMaker(db::Database& database, ui::Prompter& prompter, ui::Progress& progress);

    // Writes the selected files of the request into outFolder (created when missing). Each file
    // written is reported; false when the run stopped (a message said why). Files written before the
    // stop stay.
    bool make(const UpdateRequest& request, const QString& outFolder);
    // The complete copy of rules, rows, columns and tables into folder; false on failure.
    bool dumpAll(const QString& folder);

    // How each file's message names the folder written to (the window: "папке \"Out\" рабочей
    // директории"); by default the message names the folder itself.
    void setFolderDescription(const QString& description) { m_folderDescription = description; }

    // The names of the files written by the last run.
    const QStringList& writtenFiles() const { return m_written; }
    // The texts the last run wrote with other characters than the database holds (code page 866
    // lacks « », long dashes and the like; their nearest characters are written), one line each:
    // file, record, field, the text and what was written. Each file's message lists its own.
    const QStringList& changedTexts() const { return m_changes; }

    // The items of a form list; a missing trailing comma and blanks around items are allowed.
    static QStringList formList(const QString& text);
    // Every form number of the catalogue up to the year, each followed by "," ("Все формы").
    static QString allForms(db::Transaction& transaction, int year);

private:
    bool makeRules(db::Transaction& tr, const UpdateRequest& request, const QString& folder);
    bool makeRowsOrColumns(db::Transaction& tr, const UpdateRequest& request, const QString& folder,
                           bool rows);
    bool makeSimple(db::Transaction& tr, const UpdateRequest& request, const QString& folder,
                    const QString& what);
    std::optional<QList<int>> annualTableKeys(db::Transaction& tr, const UpdateRequest& request);
    void saved(const QString& fileName, const QStringList& changes);
    static QString changesNote(const QStringList& changes);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    QStringList m_written;
    QStringList m_changes;
    QString m_folder;
    QString m_folderDescription;
};

} // namespace admin
