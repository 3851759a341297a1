// The monthly report program's settings from otchet.ini in the folder of its executable: the
// connection (section "База", keys found without regard to case) and the report folder
// (section "Report", key "RepPath").
#pragma once

#include <QString>

namespace common {
class IniFile;
}

namespace modreport {

struct ModreportSettings
{
    QString basePath = QStringLiteral("..\\data.fdb");
    QString library = QStringLiteral("fbclient.dll");
    QString user;
    QString password;
    QString role;
    QString repPath;

    // basepath and library keep their defaults when absent; an absent User, Password, Role or
    // RepPath reads as empty.
    static ModreportSettings read(const common::IniFile& ini);
    // Reads otchet.ini in the given folder (a missing file gives the defaults).
    static ModreportSettings readFromFolder(const QString& folder);

    // The database name for the client: "\" separators become "/", and a relative local path is
    // taken from the executable's folder; server-qualified names stay as they are.
    QString databaseName(const QString& programDir) const;
    // The client library to load: empty for the system's own ("fbclient.dll" means that too).
    QString clientLibrary() const;
};

} // namespace modreport
