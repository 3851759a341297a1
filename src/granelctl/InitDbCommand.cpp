// granelctl init-db PATH [--demo | --synthetic N] [--user NAME]: creates a report database through
// the embedded engine, or through a server for a name "host:alias" or "host:/path" (as NAME,
// SYSDBA by default, with the password of ISC_PASSWORD: a password never appears on a command
// line). An existing file is never overwritten (exit code 2; a server refuses an existing file
// itself). With --birthdeath the command creates the births-and-deaths database instead
// (BirthDeathCommand.cpp).
#include "Command.h"

#include "granelctl/DemoRegion.h"
#include "granelctl/ReportDatabaseBuilder.h"

#include "common/Platform.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace granelctl {

int runInitDb(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(QLatin1String("--birthdeath")))
        return runInitBirthDeath(args, out, err);
    QString path;
    QString user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    bool demo = false;
    int synthetic = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--synthetic")) {
            bool ok = false;
            synthetic = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || synthetic <= 0) {
                err << "init-db: --synthetic — число учреждений больше нуля\n";
                return UsageOrRefused;
            }
            ++i;
        } else if (a == QLatin1String("--user") && i + 1 < args.size()) {
            user = args[++i];
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            err << "init-db: лишний аргумент " << a << "\n";
            return UsageOrRefused;
        } else {
            path = a;
        }
    }
    if (path.isEmpty() || (demo && synthetic > 0)) {
        err << "Использование: granelctl init-db PATH [--demo | --synthetic N] [--user NAME]\n";
        return UsageOrRefused;
    }
    const bool remote = db::Database::isRemotePath(path);
    const QFileInfo info(path);
    if (!remote && info.exists()) {
        err << "init-db: " << path
            << " уже существует и оставлена как есть (чтобы создать новую, сначала удалите её)\n";
        return UsageOrRefused;
    }
    if (!remote && !QDir().mkpath(info.absolutePath())) {
        err << "init-db: не удалось создать папку " << info.absolutePath() << "\n";
        return Failure;
    }

    QElapsedTimer timer;
    timer.start();
    bool created = false;
    try {
        db::Database database;
        if (remote) {
            // The server checks the user; the client library takes the password from ISC_PASSWORD.
            db::ConnectOptions options;
            options.user = user;
            database.create(path, options);
            created = true;
        } else {
            reportdb::ReportDatabaseBuilder::createFile(database, info.absoluteFilePath());
            created = true;
        }
        out << "Создаётся " << path << (remote ? " через сервер" : "") << "\n";
        out.flush();
        reportdb::ReportDatabaseBuilder::applySchema(database);
        out << "Структура базы создана\n";
        out.flush();
        if (demo) {
            reportdb::ReportDatabaseBuilder::loadDemo(database);
            out << "Демонстрационная область загружена\n";
            // The demo is built on the workstation that runs it: this machine is registered for the
            // region's hospital that the annual tab chooses at start, so no start warns that the
            // institution is not registered.
            const QString machineKey = common::SystemPlatform().machineKey();
            db::Transaction tr(database);
            db::Statement reg(tr, QStringLiteral("execute procedure Update_registr_lpu(:r, :n)"));
            reg.set(QStringLiteral("r"), reportdb::DemoRegion::RegionalHospital);
            reg.set(QStringLiteral("n"), machineKey);
            reg.execute();
            tr.commit();
            out << "Рабочее место " << machineKey << " зарегистрировано за учреждением "
                << reportdb::DemoRegion::RegionalHospital << "\n";
        } else if (synthetic > 0) {
            reportdb::SyntheticRegion::Options options;
            options.institutions = synthetic;
            const auto counts =
                reportdb::ReportDatabaseBuilder::loadSynthetic(database, options, [&](const QString& line) {
                    out << line << "\n";
                    out.flush();
                });
            out << "Синтетическая область: учреждений " << counts.institutions << ", таблиц " << counts.tables
                << ", строк каталога " << counts.rows << ", правил " << counts.rules << ", строк данных "
                << counts.figureRows << "\n";
        }
        database.disconnect();
    } catch (const std::exception& e) {
        err << "init-db: " << QString::fromUtf8(e.what()) << "\n";
        if (created && !remote)
            QFile::remove(info.absoluteFilePath()); // leave no half-built database behind
        else if (created)
            err << "init-db: база, созданная сервером, осталась; удалите её, прежде чем пробовать снова\n";
        return Failure;
    }
    out << "Готово за " << QLocale(QLocale::Russian).toString(timer.elapsed() / 1000.0, 'f', 1) << " с\n";
    return Ok;
}

} // namespace granelctl
