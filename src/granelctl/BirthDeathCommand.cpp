// granelctl init-db --birthdeath PATH [--demo]: creates the births-and-deaths database (schema,
// KOL_BIRTH_DEATH, and the demo figures with --demo). An existing file is never overwritten.
// granelctl demo-files FOLDER: writes the demo workbooks of the query tab (appendix-5 templates and
// reference workbook, fixed query sheets in FOLDER/queries) and a print.ini naming that folder;
// the demo Medstat folder (FOLDER/Медстат, of the year before this one) and form 47's conditions
// workbook, unless the folder is there already (an export may have written into it).
#include "Command.h"

#include "db/Database.h"
#include "db/Error.h"
#include "dbase/Error.h"
#include "form47/MedstatDemoFiles.h"
#include "queries/BirthDeathDatabase.h"
#include "queries/QueryDemoFiles.h"
#include "sheet/SheetError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace granelctl {

int runInitBirthDeath(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString path;
    bool demo = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--birthdeath"))
            continue;
        if (a == QLatin1String("--demo"))
            demo = true;
        else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            err << "init-db: unexpected argument " << a << "\n";
            return UsageOrRefused;
        } else
            path = a;
    }
    if (path.isEmpty()) {
        err << "usage: granelctl init-db --birthdeath PATH [--demo]\n";
        return UsageOrRefused;
    }
    const QFileInfo info(path);
    if (info.exists()) {
        err << "init-db: " << path << " already exists; it is left as it is\n";
        return UsageOrRefused;
    }
    QDir().mkpath(info.absolutePath());
    try {
        db::Database database;
        queries::BirthDeathDatabase::create(database, info.absoluteFilePath(), demo);
        database.disconnect();
    } catch (const db::Error& e) {
        err << "init-db: " << e.message() << "\n";
        QFile::remove(info.absoluteFilePath());
        return Failure;
    }
    out << "Births-and-deaths database " << path << (demo ? " with the demo figures" : "") << " created\n";
    return Ok;
}

int runDemoFiles(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        err << "usage: granelctl demo-files FOLDER\n";
        return UsageOrRefused;
    }
    const QDir folder(args[0]);
    try {
        queries::QueryDemoFiles::write(folder.path());
        queries::QueryDemoFiles::writeFixedSheets(folder.filePath(QStringLiteral("queries")),
                                                  QDate::currentDate().year());
        const QString medstat = folder.filePath(form47::MedstatDemoFiles::folderName());
        if (!QFileInfo::exists(QDir(medstat).filePath(QStringLiteral("medctat.dbf")))) {
            form47::MedstatDemoFiles::writeFolder(medstat, QDate::currentDate().year() - 1);
            form47::MedstatDemoFiles::writeConditionsWorkbook(
                folder.filePath(form47::MedstatDemoFiles::workbookName()));
        }
    } catch (const sheet::SheetError& e) {
        err << "demo-files: " << QString::fromUtf8(e.what()) << "\n";
        return Failure;
    } catch (const dbase::Error& e) {
        err << "demo-files: " << e.message() << "\n";
        return Failure;
    }
    QFile ini(folder.filePath(QStringLiteral("print.ini")));
    if (!ini.exists()) {
        if (!ini.open(QIODevice::WriteOnly)) {
            err << "demo-files: cannot write " << ini.fileName() << "\n";
            return Failure;
        }
        ini.write("\\queries\\\r\n");
    }
    out << "Demo workbooks of the query tab written to " << folder.path() << "\n";
    return Ok;
}

} // namespace granelctl
