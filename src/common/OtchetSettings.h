// The settings of otchet.ini, the configuration file beside the program, with their defaults.
#pragma once

#include <QString>

namespace common {

class IniFile;

struct OtchetSettings
{
    // [Settings]
    QString templatePath = QStringLiteral("\\Template");
    QString rules47Path = QStringLiteral("\\47 условия.xls");
    QString medstatDir;
    // [База]
    QString basePath = QStringLiteral("..\\data\\data.fdb");
    QString user;
    QString password;
    QString role;
    QString library = QStringLiteral("fbclient.dll");
    bool lpuFlag = false;
    // [Шаблоны]
    QString titleTemplatesDir = QStringLiteral("\\Шаблоны");
    // [BirthDeath]
    QString birthDeathFileName;

    // Reads every key; an absent key keeps its default. An empty value of User, Password, Role or
    // Library replaces the default, as the connection takes them.
    static OtchetSettings read(const IniFile& ini);

    static constexpr const char* fileName = "otchet.ini";
};

// A TemplatePath or Rules47Path value without ":" is relative to the program directory: a leading
// separator is added when missing and the program directory put in front. Separators become "/".
QString resolveProgramRelative(const QString& value, const QString& programDir);

// A path from a configuration file on this platform: "\" becomes "/", and a relative local path is
// taken from the program directory. A server-qualified name ("host:/path") and an empty value are
// returned unchanged.
QString localPathFromConfig(const QString& value, const QString& programDir);

// True for "host:/path" or "host:C:\path" database names that go through a server.
bool isServerQualified(const QString& databaseName);

} // namespace common
