// granelctl user-files: prepares the user's folders of an installed copy (see ProgramFolders):
// otchet.ini copied from the shipped defaults and nastr.ini naming the user's data folder, when
// they are missing; and while otchet.ini still names the demo database of the defaults and that
// file is not there, the demo databases, workbooks and templates in the user's data folder, as
// scripts/run builds them beside a built copy. granel and modreport run it at each start of an
// installed copy. Prints the folders in use; a portable copy has nothing to prepare.
#include "Command.h"

#include "common/IniFile.h"
#include "common/NastrIni.h"
#include "common/OtchetSettings.h"
#include "common/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace granelctl {
namespace {

bool prepareSettings(const common::ProgramFolders& folders, QTextStream& out, QTextStream& err)
{
    if (!QDir().mkpath(folders.settings) || !QDir().mkpath(folders.work)) {
        err << "user-files: не удалось создать " << folders.settings << " или " << folders.work << "\n";
        return false;
    }
    const QString shipped = QDir(folders.defaults()).filePath(QStringLiteral("otchet.ini"));
    if (!QFileInfo::exists(folders.otchetIni())) {
        if (!QFile::copy(shipped, folders.otchetIni())) {
            err << "user-files: не удалось скопировать " << shipped << " в " << folders.otchetIni() << "\n";
            return false;
        }
        QFile::setPermissions(folders.otchetIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out << "Записан " << folders.otchetIni() << "\n";
    }
    if (!QFileInfo::exists(folders.nastrIni())) {
        if (!common::NastrIni{folders.work, folders.work}.write(folders.nastrIni())) {
            err << "user-files: не удалось записать " << folders.nastrIni() << "\n";
            return false;
        }
        out << "Записан " << folders.nastrIni() << "\n";
    }
    return true;
}

} // namespace

int runUserFiles(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (!args.isEmpty()) {
        err << "Использование: granelctl user-files\n";
        return UsageOrRefused;
    }
    const common::ProgramFolders folders = common::ProgramFolders::ofThisProgram();
    out << "otchet.ini: " << folders.otchetIni() << "\nрабочая папка: " << folders.work << "\n";
    if (!folders.userFolders) {
        out << "Переносная копия: её файлы остаются рядом с программой\n";
        return Ok;
    }
    if (!prepareSettings(folders, out, err))
        return Failure;

    const QDir defaults(folders.defaults());
    const auto shipped =
        common::OtchetSettings::read(common::IniFile(defaults.filePath(QStringLiteral("otchet.ini"))));
    const auto own = common::OtchetSettings::read(common::IniFile(folders.otchetIni()));
    if (shipped.basePath.isEmpty() || own.basePath != shipped.basePath)
        return Ok; // the user's own database: nothing of the demo is made
    const QString demo = common::localPathFromConfig(own.basePath, folders.work);
    if (QFileInfo::exists(demo))
        return Ok;
    out.flush();
    if (const int code = runInitDb({demo, QStringLiteral("--demo")}, out, err); code != Ok)
        return code;
    if (!own.birthDeathFileName.isEmpty() && own.birthDeathFileName == shipped.birthDeathFileName) {
        const QString birthDeath = common::localPathFromConfig(own.birthDeathFileName, folders.work);
        if (!QFileInfo::exists(birthDeath)) {
            const int code = runInitBirthDeath(
                {QStringLiteral("--birthdeath"), birthDeath, QStringLiteral("--demo")}, out, err);
            if (code != Ok)
                return code;
        }
    }
    return runDemoFiles({folders.work, QStringLiteral("--templates"), defaults.path()}, out, err);
}

} // namespace granelctl
