/*
 * Reads otchet.ini into OtchetSettings through IniFile lookups with the struct's defaults as
 * fallbacks, and turns configured paths into paths for this platform. resolveProgramRelative
 * serves the template and rules paths given relative to the program directory, while
 * localPathFromConfig and isServerQualified keep database names that go through a server apart
 * from local files.
 */
#include "common/OtchetSettings.h"

#include "common/IniFile.h"

#include <QDir>
#include <QRegularExpression>

namespace common {
namespace {

// Words are compared trimmed and lower-cased; any other integer text is true when non-zero, and
// anything else, an empty value included, gives the fallback: " 2 " is true, "off" gives the
// fallback.
bool readBool(const QString& text, bool fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == u"1" || t == u"true" || t == u"yes")
        return true;
    if (t == u"0" || t == u"false" || t == u"no")
        return false;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n != 0 : fallback;
}

bool isWindowsDrivePath(const QString& path)
{
    // Only a letter, a colon and a slash or backslash at the very start: "C:\data" matches,
    // "C:data" does not.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(path).hasMatch();
}

} // namespace

OtchetSettings OtchetSettings::read(const IniFile& ini)
{
    OtchetSettings s;
    s.templatePath = ini.value(QStringLiteral("Settings"), QStringLiteral("TemplatePath"), s.templatePath);
    s.rules47Path = ini.value(QStringLiteral("Settings"), QStringLiteral("Rules47Path"), s.rules47Path);
    s.medstatDir = ini.value(QStringLiteral("Settings"), QStringLiteral("MedstatDir"), s.medstatDir);
    const QString base = QStringLiteral("База");
    s.basePath = ini.value(base, QStringLiteral("BasePath"), s.basePath);
    s.user = ini.value(base, QStringLiteral("User"), s.user);
    s.password = ini.value(base, QStringLiteral("Password"), s.password);
    s.role = ini.value(base, QStringLiteral("Role"), s.role);
    s.library = ini.value(base, QStringLiteral("Library"), s.library);
    // LpuFlag has no text default, so an absent or unreadable value is false.
    s.lpuFlag = readBool(ini.value(base, QStringLiteral("LpuFlag"), QString()), false);
    s.titleTemplatesDir =
        ini.value(QStringLiteral("Шаблоны"), QStringLiteral("Dir"), s.titleTemplatesDir);
    s.birthDeathFileName =
        ini.value(QStringLiteral("BirthDeath"), QStringLiteral("FileName"), s.birthDeathFileName);
    return s;
}

QString resolveProgramRelative(const QString& value, const QString& programDir)
{
    QString v = value;
    // Any colon, drive letter or not, marks the value as absolute; it only gets '/' separators.
    if (v.contains(u':'))
        return QDir::fromNativeSeparators(v).replace(u'\\', u'/');
    v.replace(u'\\', u'/');
    // Example: "\Template" with programDir "/opt/app/" gives "/opt/app/Template".
    if (!v.startsWith(u'/'))
        v.prepend(u'/');
    QString dir = programDir;
    while (dir.endsWith(u'/'))
        dir.chop(1);
    return dir + v;
}

bool isServerQualified(const QString& databaseName)
{
    const int colon = databaseName.indexOf(u':');
    // No colon, or a colon as the first character, means there is no host part.
    if (colon <= 0)
        return false;
    // A single drive letter followed by ":\" or ":/" is a local Windows path, not a host.
    return !(colon == 1 && isWindowsDrivePath(databaseName));
}

QString localPathFromConfig(const QString& value, const QString& programDir)
{
    if (value.isEmpty() || isServerQualified(value))
        return value;
    QString v = value;
    v.replace(u'\\', u'/');
    // A relative local name is joined to programDir and cleaned: "..\data\data.fdb" with
    // "/opt/app/bin" gives "/opt/app/data/data.fdb"; a drive path such as "C:\x" only becomes
    // "C:/x".
    if (QDir::isRelativePath(v) && !isWindowsDrivePath(value))
        v = QDir::cleanPath(programDir + u'/' + v);
    return v;
}

} // namespace common
