// The monthly report program's settings from otchet.ini.
#include "modreport/ModreportSettings.h"

#include "common/IniFile.h"
#include "common/OtchetSettings.h"

#include <QDir>

namespace modreport {

namespace {
// Section holding the connection keys; "Report" is read separately below.
const QString baseSection = QStringLiteral("База");
}

// Starts from a default-constructed struct, so basepath and library fall back to the member
// defaults.
ModreportSettings ModreportSettings::read(const common::IniFile& ini)
{
    ModreportSettings s;
    s.basePath = ini.value(baseSection, QStringLiteral("basepath"), s.basePath);
    s.library = ini.value(baseSection, QStringLiteral("library"), s.library);
    s.user = ini.value(baseSection, QStringLiteral("User"), QString());
    s.password = ini.value(baseSection, QStringLiteral("Password"), QString());
    s.role = ini.value(baseSection, QStringLiteral("Role"), QString());
    s.repPath = ini.value(QStringLiteral("Report"), QStringLiteral("RepPath"), QString());
    return s;
}

ModreportSettings ModreportSettings::readFromFolder(const QString& folder)
{
    return read(
        common::IniFile(QDir(folder).filePath(QString::fromLatin1(common::OtchetSettings::fileName))));
}

QString ModreportSettings::databaseName(const QString& programDir) const
{
    return common::localPathFromConfig(basePath, programDir);
}

// The library name is compared case-insensitively: "FBCLIENT.DLL" also gives an empty name, which
// means the system's own library.
QString ModreportSettings::clientLibrary() const
{
    return library.compare(QLatin1String("fbclient.dll"), Qt::CaseInsensitive) == 0 ? QString() : library;
}

} // namespace modreport
