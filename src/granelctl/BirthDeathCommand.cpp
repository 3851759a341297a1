// granelctl init-db --birthdeath PATH [--demo]: creates the births-and-deaths database (schema,
// KOL_BIRTH_DEATH, and the demo figures with --demo). An existing file is never overwritten.
// granelctl demo-files FOLDER: writes the demo workbooks of the query tab (appendix-5 templates and
// reference workbook, fixed query sheets in FOLDER/queries) and a print.ini naming that folder;
// the demo Medstat folder (FOLDER/Медстат, of the year before this one) and form 47's conditions
// workbook, unless the folder is there already (an export may have written into it). With
// --templates DIR also the title-page workbook and the form templates of DIR (titles.xlsx,
// template_N.dotx) under the names of the demo's years, in FOLDER/Шаблоны and FOLDER/Template.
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
            err << "init-db: лишний аргумент " << a << "\n";
            return UsageOrRefused;
        } else
            path = a;
    }
    if (path.isEmpty()) {
        err << "Использование: granelctl init-db --birthdeath PATH [--demo]\n";
        return UsageOrRefused;
    }
    const QFileInfo info(path);
    if (info.exists()) {
        err << "init-db: " << path << " уже существует и оставлена как есть\n";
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
    out << "База рождений и смертей " << path << (demo ? " с демонстрационными данными" : "") << " создана\n";
    return Ok;
}

namespace {

// The demo shows this year and the four before it.
bool copyYearTemplates(const QDir& from, const QDir& folder, QTextStream& err)
{
    const int thisYear = QDate::currentDate().year();
    const QString titles = QStringLiteral("Шаблоны");
    const QString templates = QStringLiteral("Template");
    if (!folder.mkpath(titles) || !folder.mkpath(templates)) {
        err << "demo-files: не удалось создать папки шаблонов в " << folder.path() << "\n";
        return false;
    }
    QList<QPair<QString, QString>> copies; // source, target
    for (int year = thisYear - 4; year <= thisYear; ++year) {
        copies.append({from.filePath(QStringLiteral("titles.xlsx")),
                       folder.filePath(titles + QStringLiteral("/Титульные листы форм %1.xlsx").arg(year))});
        for (const QString& name : from.entryList({QStringLiteral("template_*.dotx")}, QDir::Files)) {
            const QString form = name.mid(9).chopped(5); // "template_12.dotx" -> "12"
            copies.append({from.filePath(name),
                           folder.filePath(templates + QStringLiteral("/%1_%2.dotx").arg(form).arg(year))});
        }
    }
    for (const auto& [source, target] : copies) {
        QFile::remove(target);
        if (!QFile::copy(source, target)) {
            err << "demo-files: не удалось скопировать " << source << " в " << target << "\n";
            return false;
        }
        // Copies of read-only installed files stay the user's to change.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

} // namespace

int runDemoFiles(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList args = arguments;
    QString templates;
    if (const qsizetype at = args.indexOf(QStringLiteral("--templates")); at >= 0 && at + 1 < args.size()) {
        templates = args.takeAt(at + 1);
        args.removeAt(at);
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        err << "Использование: granelctl demo-files FOLDER [--templates DIR]\n";
        return UsageOrRefused;
    }
    const QDir folder(args[0]);
    if (!templates.isEmpty() && !copyYearTemplates(QDir(templates), folder, err))
        return Failure;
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
            err << "demo-files: не удалось записать " << ini.fileName() << "\n";
            return Failure;
        }
        ini.write("\\queries\\\r\n");
    }
    out << "Демонстрационные книги вкладки запросов записаны в " << folder.path() << "\n";
    return Ok;
}

} // namespace granelctl
