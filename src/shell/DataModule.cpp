/*
 * Reads otchet.ini, attaches the report database and keeps one shared transaction open for the
 * whole run, committing it through commitAndRestart and rolling it back and restarting it after
 * failures. connectFromSettings must succeed before the shared transaction exists: commitShared
 * and rollbackShared do nothing until then, and sharedTransaction assumes it. At the end, endRun
 * releases the user's table locks through two stored procedures and then closes both connections.
 * The births-and-deaths database is attached only on the first connectBirthDeath call. Its name
 * comes from otchet.ini, or it is asked for once and written back there.
 */
#include "shell/DataModule.h"

#include "common/IniFile.h"
#include "common/Platform.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace shell {
namespace {

const QString connectionFailed =
    QStringLiteral("Не удается связаться с базой данных. Проверьте правильность пути в файле otchet.ini");

} // namespace

db::ConnectOptions DataModule::connectOptions(const common::OtchetSettings& s, const QString& databaseName)
{
    db::ConnectOptions o;
    // An empty User sends no user name to a server. The embedded engine (a local file) trusts the
    // name it is given and has no other default that owns the database's objects, so there it
    // stays SYSDBA.
    o.user = s.user;
    // Example: with an empty User, a plain local file name gets SYSDBA, but a name that
    // isServerQualified accepts keeps the empty user.
    if (o.user.isEmpty() && !common::isServerQualified(databaseName))
        o.user = QStringLiteral("SYSDBA");
    o.password = s.password;
    o.role = s.role;
    o.library = s.library;
    return o;
}

// Delegates with the folders placed beside programDir, so both constructors end with the same
// members.
DataModule::DataModule(common::Platform& platform, const QString& programDir)
    : DataModule(platform, common::ProgramFolders::beside(programDir))
{
}

DataModule::DataModule(common::Platform& platform, const common::ProgramFolders& folders)
    : m_platform(platform), m_folders(folders), m_programDir(folders.work)
{
}

DataModule::~DataModule()
{
    // The transaction is released first, while the connection it was started on is still attached.
    m_transaction.reset();
    m_database.disconnect();
    m_birthDeath.disconnect();
}

QString DataModule::otchetIniPath() const
{
    return m_folders.otchetIni();
}

QString DataModule::nastrIniPath() const
{
    return m_folders.nastrIni();
}

bool DataModule::connectFromSettings(ui::Prompter& prompter)
{
    QString error;
    try {
        const common::IniFile ini(otchetIniPath());
        // A missing file is turned into a db::Error so that it is reported by the same path as a
        // failed attach.
        if (!ini.exists())
            throw db::Error(QStringLiteral("Не найден файл ") + otchetIniPath());
        m_settings = common::OtchetSettings::read(ini);
        m_templatesDir = common::resolveProgramRelative(m_settings.templatePath, m_programDir);
        m_databaseName = common::localPathFromConfig(m_settings.basePath, m_programDir);
        // Dropping any earlier transaction and connection first means a repeated call reconnects
        // from scratch instead of attaching twice.
        m_transaction.reset();
        m_database.disconnect();
        m_database.attach(m_databaseName, connectOptions(m_settings, m_databaseName));
        m_transaction = std::make_unique<db::Transaction>(m_database, db::Transaction::sharedParameters());
        m_transaction->start();
    } catch (const db::Error& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // This runs on success and on failure alike. If reading otchet.ini failed, it uses whatever
    // settings were already held.
    m_rules47Path = common::resolveProgramRelative(m_settings.rules47Path, m_programDir);
    if (error.isEmpty())
        return true;
    // Clears any half-made state so that connected() is false. The fixed message is shown first,
    // then the specific error.
    m_transaction.reset();
    m_database.disconnect();
    prompter.message(connectionFailed, {}, ui::MessageKind::Error);
    prompter.message(error, {}, ui::MessageKind::Error);
    return false;
}

void DataModule::commitShared()
{
    // Does nothing when never connected.
    if (!m_transaction)
        return;
    m_transaction->commitAndRestart();
}

void DataModule::rollbackShared() noexcept
{
    if (!m_transaction)
        return;
    m_transaction->rollbackQuietly();
    // start can throw on a dead connection. It is caught here because the method is noexcept.
    try {
        m_transaction->start();
    } catch (...) {
        // A lost connection: the next statement reports it.
    }
}

void DataModule::releaseUserLocks(const QString& fio) noexcept
{
    if (!connected())
        return;
    try {
        // The first commit keeps the shared transaction's pending work before the deletions. The
        // second commit makes the deletions stick. The first exception stops the remaining steps
        // and is swallowed.
        commitShared();
        for (const char* procedure : {"del_registr", "del_registr_kvartal"}) {
            db::Statement st(*m_transaction,
                             QStringLiteral("execute procedure %1(:name)").arg(QLatin1String(procedure)));
            st.set(QStringLiteral("name"), fio);
            st.execute();
        }
        commitShared();
    } catch (...) {
    }
}

void DataModule::endRun(const QString& fio) noexcept
{
    // Locks are released while the connection is still open. The rollback then discards anything
    // left uncommitted after that.
    releaseUserLocks(fio);
    if (m_transaction)
        m_transaction->rollbackQuietly();
    m_database.disconnect();
    m_birthDeath.disconnect();
}

void DataModule::loadUserAfterConnect(const QString& login)
{
    // The figure journal records who changed a figure by the program's login.
    m_database.setProgramLogin(login);
    // Runs in its own read transaction, not the shared one. The name match ignores case and
    // surrounding spaces. Only the first matching row is used. With no match, m_fio and
    // m_lastLoadPath keep their earlier values.
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(
        tr, QStringLiteral("select fio, lastloadpath from polzovat where upper(trim(name))=upper(trim(:n))"));
    st.set(QStringLiteral("n"), login);
    st.execute();
    if (st.next()) {
        m_fio = st.value(QStringLiteral("fio")).toString().trimmed();
        m_lastLoadPath = st.value(QStringLiteral("lastloadpath")).toString().trimmed();
    }
    st.close();
    tr.commit();
}

QString DataModule::userPanelText(const QString& login) const
{
    return QStringLiteral("Пользователь: ") + m_fio + QStringLiteral(" (") + login + u')';
}

QList<ComboItem> DataModule::comboItems(const QString& sql, const QString& textField, const QString& keyField)
{
    QList<ComboItem> items;
    if (!connected())
        return items;
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, sql);
    st.execute();
    while (st.next()) {
        // Without keyField the key stays empty. A key value that is not a number becomes 0 under
        // QVariant::toInt.
        ComboItem item{st.value(textField).toString(), std::nullopt};
        if (!keyField.isEmpty())
            item.key = st.value(keyField).toInt();
        items.append(item);
    }
    tr.commit();
    return items;
}

QString DataModule::tempDir() const
{
    return m_platform.tempDir();
}

std::optional<QString> DataModule::checkBirthDeathChoice(const BirthDeathChoice& choice)
{
    // Local mode checks only that the file exists. Network mode checks only that the computer and
    // path are not blank, not that they can be reached.
    if (choice.mode == BirthDeathChoice::Mode::Local) {
        if (!QFileInfo::exists(choice.path))
            return QStringLiteral("Файл не найден!");
        return std::nullopt;
    }
    if (choice.path.trimmed().isEmpty() || choice.computer.trimmed().isEmpty())
        return QStringLiteral("Не заполнено обязательное поле.");
    return std::nullopt;
}

QString DataModule::birthDeathDatabaseName(const BirthDeathChoice& choice)
{
    if (choice.mode == BirthDeathChoice::Mode::Local)
        return choice.path;
    // Example with computer srv and path d:\b.gdb: protocol 0 gives srv:d:\b.gdb, 1 gives
    // \\srv\d:\b.gdb, 2 gives srv@d:\b.gdb. Any other protocol gives an empty name.
    switch (choice.protocol) {
    case 0: return choice.computer + u':' + choice.path;
    case 1: return QStringLiteral("\\\\") + choice.computer + u'\\' + choice.path;
    case 2: return choice.computer + u'@' + choice.path;
    }
    return {};
}

bool DataModule::connectBirthDeath(ui::Prompter& prompter, const BirthDeathAsker& ask, bool* endProgram)
{
    // Cleared first, so it is true only when the dialog was cancelled.
    if (endProgram)
        *endProgram = false;
    // Once attached, later calls neither read otchet.ini nor ask again.
    if (m_birthDeath.isConnected())
        return true;
    common::IniFile ini(otchetIniPath());
    if (!ini.exists()) {
        prompter.message(QStringLiteral("Не найден файл пути к базе данных \"otchet.ini\""), {},
                         ui::MessageKind::Error);
        return false;
    }
    QString name = ini.value(QStringLiteral("BirthDeath"), QStringLiteral("FileName"), QString());
    if (name.isEmpty()) {
        // The chosen name is written to otchet.ini so that later runs use it without asking. An
        // empty name (an unknown protocol) ends with false.
        const std::optional<BirthDeathChoice> choice = ask();
        if (!choice) {
            if (endProgram)
                *endProgram = true;
            return false;
        }
        name = birthDeathDatabaseName(*choice);
        ini.setValue(QStringLiteral("BirthDeath"), QStringLiteral("FileName"), name);
        ini.save();
        m_settings.birthDeathFileName = name;
        if (name.isEmpty())
            return false;
    } else {
        const QString local = common::localPathFromConfig(name, m_programDir);
        // Only local names are checked here. A server-qualified name is left for attach to accept
        // or refuse.
        if (!common::isServerQualified(name) && !QFileInfo::exists(local)) {
            prompter.message(QStringLiteral("База данных ") + name + QStringLiteral(" не найдена."), {},
                             ui::MessageKind::Error);
            return false;
        }
    }
    try {
        const QString path = common::localPathFromConfig(name, m_programDir);
        // Options are derived from the resolved path, so the SYSDBA default applies only when that
        // path is local. Only db::Error is caught here; other exceptions reach the caller.
        m_birthDeath.attach(path, connectOptions(m_settings, path));
    } catch (const db::Error& e) {
        prompter.message(e.message(), {}, ui::MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace shell
