#include "db/ClientLibrary.h"

#include "db/EngineFolders.h"
#include "db/EngineShutdown.h"
#include "db/Wire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <ibase.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace db::detail {
namespace {

using MasterFunction = Firebird::IMaster* (*)();
using ShutdownFunction = int (*)(unsigned int, const int);

// Every client in use is shut down once: by the program at the end of main (shutdownEngine), or
// else at exit. A plain array, so that nothing is destroyed before the exit handler runs.
constexpr int kMaxClients = 8;
ShutdownFunction g_shutdowns[kMaxClients] = {};
int g_shutdownCount = 0;
std::atomic<bool> g_shutDown{false};

void shutdownAll()
{
    if (g_shutDown.exchange(true))
        return;
    for (int i = g_shutdownCount - 1; i >= 0; --i)
        g_shutdowns[i](0, fb_shutrsn_app_stopped);
}

void registerShutdown(ShutdownFunction f)
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(shutdownAll); });
    if (!f || g_shutdownCount == kMaxClients)
        return;
    for (int i = 0; i < g_shutdownCount; ++i)
        if (g_shutdowns[i] == f)
            return;
    g_shutdowns[g_shutdownCount++] = f;
}

// A program shipped with its own engine folder (bin/firebird, see make-firebird-root.sh) runs the
// embedded engine from there, so that two programs of one workstation can share a local database
// file. An engine root chosen by the environment wins.
void useEngineFolderBesideProgram()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD") || !QCoreApplication::instance())
        return;
    const QString root = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("firebird"));
    if (QFileInfo::exists(root + QStringLiteral("/firebird.conf")))
        qputenv("FIREBIRD", QFile::encodeName(root));
}

} // namespace

ClientLibrary::ClientLibrary(Firebird::IMaster* master)
    : m_master(master), m_util(master->getUtilInterface()), m_provider(master->getDispatcher())
{
}

std::shared_ptr<ClientLibrary> ClientLibrary::forName(const QString& name)
{
    static QHash<QString, std::shared_ptr<ClientLibrary>> loaded;
    const QString trimmed = name.trimmed();
    const bool linked =
        trimmed.isEmpty() || trimmed.compare(QLatin1String("fbclient.dll"), Qt::CaseInsensitive) == 0;
    const QString key = linked ? QString() : trimmed;
    if (auto found = loaded.value(key))
        return found;

    std::shared_ptr<ClientLibrary> client;
    static std::once_flag engineFolder;
    std::call_once(engineFolder, useEngineFolderBesideProgram);
    prepareEngineFolders();
    if (linked) {
        client = std::make_shared<ClientLibrary>(Firebird::fb_get_master_interface());
        registerShutdown(&fb_shutdown);
    } else {
        // Deliberately never unloaded: the engine's threads live until fb_shutdown at exit.
        auto* library = new QLibrary(trimmed);
        if (!library->load()) {
            const QString reason = library->errorString();
            delete library;
            throw Error(
                QStringLiteral("Cannot load the Firebird client library \"%1\": %2").arg(trimmed, reason));
        }
        auto master = reinterpret_cast<MasterFunction>(library->resolve("fb_get_master_interface"));
        if (!master)
            throw Error(QStringLiteral("\"%1\" is not a Firebird 3 client library").arg(trimmed));
        client = std::make_shared<ClientLibrary>(master());
        registerShutdown(reinterpret_cast<ShutdownFunction>(library->resolve("fb_shutdown")));
    }
    loaded.insert(key, client);
    return client;
}

Error ClientLibrary::error(const Firebird::IStatus* status) const
{
    char buffer[2048] = {};
    m_util->formatStatus(buffer, sizeof buffer - 1, const_cast<Firebird::IStatus*>(status));
    const QString text = fromWire(QByteArray(buffer)).trimmed();

    const ISC_STATUS* vector = const_cast<Firebird::IStatus*>(status)->getErrors();
    QList<qint64> codes;
    for (const ISC_STATUS* p = vector; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        const ISC_STATUS value = *p++;
        if (kind == isc_arg_gds)
            codes.append(qint64(value));
        else if (kind == isc_arg_cstring)
            ++p; // length, then pointer
    }
    const int sqlCode = int(isc_sqlcode(vector));
    return Error(text.isEmpty() ? QStringLiteral("Firebird error") : text, sqlCode, codes);
}

} // namespace db::detail

namespace db {

void shutdownEngine() noexcept
{
    detail::shutdownAll();
}

} // namespace db
