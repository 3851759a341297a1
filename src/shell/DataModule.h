// The data module: reads otchet.ini beside the program, holds the connection to the report
// database with its shared read-write transaction, and the connection to the births-and-deaths
// database. Every subsystem reaches the database through it.
#pragma once

#include "common/OtchetSettings.h"
#include "common/ProgramFolders.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace common {
class Platform;
}
namespace ui {
class Prompter;
}

namespace shell {

// One item of a list filled from a query: its text and, when asked for, its integer key.
struct ComboItem
{
    QString text;
    std::optional<int> key;
};

// The choice made in the births-and-deaths connection dialog.
struct BirthDeathChoice
{
    enum class Mode { Network, Local };
    Mode mode = Mode::Network;
    QString computer;
    int protocol = 0; // 0 TCP/IP, 1 NetBEUI, 2 SPX
    QString path;
};

// Asks the person for the births-and-deaths database; nothing when cancelled. The dialog itself
// checks the choice with DataModule::checkBirthDeathChoice before it closes.
using BirthDeathAsker = std::function<std::optional<BirthDeathChoice>()>;

// The data module (TdmMain of the original window set): configuration, connections and the
// shared transaction of one run of the program.
class DataModule
{
public:
    // Everything beside the program (otchet.ini, nastr.ini and the work folder).
    DataModule(common::Platform& platform, const QString& programDir);
    // The settings files and the work folder where `folders` puts them (an installed copy keeps
    // them in the user's folders).
    DataModule(common::Platform& platform, const common::ProgramFolders& folders);
    ~DataModule();

    // Reads otchet.ini and connects. On failure shows the connection message and then the
    // database error, and returns false: the program goes on without a connection.
    // Formerly DataModuleCreate.
    bool connectFromSettings(ui::Prompter& prompter);

    bool connected() const { return m_database.isConnected(); }
    const common::OtchetSettings& settings() const { return m_settings; }
    // The work folder: relative paths of otchet.ini start here, and the exchange, document and
    // update folders live here (the program's own folder for a portable copy).
    const QString& programDir() const { return m_programDir; }
    const QString& settingsDir() const { return m_folders.settings; }
    QString otchetIniPath() const;
    QString nastrIniPath() const;

    // The database name as otchet.ini gives it (shown on the settings tab), and as opened.
    const QString& basePathSetting() const { return m_settings.basePath; }
    QString databaseName() const { return m_databaseName; }
    QString templatesDir() const { return m_templatesDir; }
    QString rules47Path() const { return m_rules47Path; }
    QString medstatDir() const { return m_settings.medstatDir; }
    QString titleTemplatesDir() const { return m_settings.titleTemplatesDir; }
    QString birthDeathPath() const { return m_settings.birthDeathFileName; }

    // Formerly pFIBDatabase1.
    db::Database& reportDatabase() { return m_database; }
    // The shared transaction: started at connection and kept active for the whole run.
    // Formerly pFIBTransaction1.
    db::Transaction& sharedTransaction() { return *m_transaction; }

    // How otchet.ini's `User`, `Password`, `Role` and `Library` reach the given database.
    static db::ConnectOptions connectOptions(const common::OtchetSettings& settings,
                                             const QString& databaseName);

    // Commits the shared transaction and leaves it active.
    // Formerly Commitbase.
    void commitShared();
    // After an operation failed with an error nobody handled: rolls the shared transaction back, so
    // that half of a failed operation is never committed by the next one, and starts it again.
    // Never raises (the connection itself may be gone).
    void rollbackShared() noexcept;

    // At the end of the run: releases every annual and quarterly table lock held under the ФИО.
    // Errors are swallowed: nothing may keep the program from ending.
    void releaseUserLocks(const QString& fio) noexcept;
    // The last step of a run, also after a termination signal: the locks held under the ФИО are
    // released, the shared transaction is rolled back and both databases are closed.
    void endRun(const QString& fio) noexcept;

    // After connecting: the user's ФИО and last load folder, looked up by login.
    // Formerly pFIBDatabase1AfterConnect.
    void loadUserAfterConnect(const QString& login);
    const QString& fio() const { return m_fio; }
    const QString& lastLoadPath() const { return m_lastLoadPath; }
    void setLastLoadPath(const QString& path) { m_lastLoadPath = path; }
    // "Пользователь: " + ФИО + " (" + login + ")".
    QString userPanelText(const QString& login) const;

    // Runs sql in its own read-committed read transaction; the text field of every row, with the
    // integer key field when keyField is given. Nothing when not connected.
    // Formerly FillComboFromQuery.
    QList<ComboItem> comboItems(const QString& sql, const QString& textField, const QString& keyField = {});
    // Formerly GetTempDir.
    QString tempDir() const;

    // The births-and-deaths database, opened when first needed. False when the connection is
    // refused; *endProgram is set when the person cancelled the connection dialog.
    bool connectBirthDeath(ui::Prompter& prompter, const BirthDeathAsker& ask, bool* endProgram = nullptr);
    // Formerly pFIBDatabase2.
    db::Database& birthDeathDatabase() { return m_birthDeath; }
    // The message that keeps the dialog open, or nothing when the choice can be used.
    static std::optional<QString> checkBirthDeathChoice(const BirthDeathChoice& choice);
    static QString birthDeathDatabaseName(const BirthDeathChoice& choice);

private:
    common::Platform& m_platform;
    common::ProgramFolders m_folders;
    QString m_programDir;
    common::OtchetSettings m_settings;
    QString m_databaseName;
    QString m_templatesDir;
    QString m_rules47Path;
    db::Database m_database;
    std::unique_ptr<db::Transaction> m_transaction;
    db::Database m_birthDeath;
    QString m_fio;
    QString m_lastLoadPath;
};

} // namespace shell
