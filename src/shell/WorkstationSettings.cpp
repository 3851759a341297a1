/*
 * Writes the settings tab's four paths, each trimmed, to two files: the control-sheets and forms
 * folders to nastrPath, and the database path and title-templates folder to otchetPath.
 */
#include "shell/WorkstationSettings.h"

#include "common/IniFile.h"
#include "common/NastrIni.h"

namespace shell {

bool saveWorkstationSettings(const WorkstationSettings& s, const QString& nastrPath, const QString& otchetPath)
{
    // A failed write of the first file returns at once and leaves otchetPath untouched.
    if (!common::NastrIni{s.controlSheetsDir.trimmed(), s.formsDir.trimmed()}.write(nastrPath))
        return false;
    common::IniFile ini(otchetPath);
    ini.setValue(QStringLiteral("База"), QStringLiteral("BasePath"), s.basePath.trimmed());
    ini.setValue(QStringLiteral("Шаблоны"), QStringLiteral("Dir"), s.titleTemplatesDir.trimmed());
    return ini.save();
}

QString settingsWriteError()
{
    return QStringLiteral(
        "Ошибка при записи в файл nastr.ini. Попробуйте сохранить настройки самостоятельно.");
}

} // namespace shell
