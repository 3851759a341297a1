/*
 * Builds the full paths of report documents without extension: a folder joined with a name made of
 * form or period numbers, the institution's name as cleaned by fileNamePart, and the day's date,
 * plus the blank form's variant of such a name.
 */
#include "documents/DocumentNames.h"

#include <QDir>

namespace documents {

namespace {

QString joined(const QString& folder, const QString& name)
{
    // Backslashes are replaced as well, since fromNativeSeparators leaves them where the native
    // separator is "/"; " C:\out " gives "C:/out/" plus the name, and an empty folder gives the
    // bare name.
    QString f = QDir::fromNativeSeparators(folder.trimmed());
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (f.isEmpty())
        return name;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + name;
}

} // namespace

QString fileNamePart(const QString& institution)
{
    QString out;
    for (const QChar c : institution.trimmed()) {
        // Example: "A/B" (c.) gives A_B c, as quotes, brackets and full stops vanish and "/"
        // becomes "_".
        if (c == QLatin1Char('"') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('.'))
            continue;
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?<>|").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    return out;
}

QString annualFileName(const QString& folder, const QString& institution, int forma, int year,
                       const QDate& today)
{
    // Day and month go in as plain numbers, so day 5 of month 3 gives "от5_3_" followed by the
    // four-digit year.
    return joined(folder, QStringLiteral("%1f%2_%3_от%4_%5_%6")
                              .arg(forma)
                              .arg(year)
                              .arg(fileNamePart(institution))
                              .arg(today.day())
                              .arg(today.month())
                              .arg(today.year()));
}

QString quarterlyFileName(const QString& folder, const QString& institution, int year, int period,
                          const QDate& today)
{
    // Here the date is zero-padded with a two-digit year; the two-argument arg fills %3 and %4 in
    // one pass.
    return joined(folder, QStringLiteral("%1кв%2_%3_от%4")
                              .arg(year)
                              .arg(period)
                              .arg(fileNamePart(institution), today.toString(QStringLiteral("dd_MM_yy"))));
}

QString blankFormName(const QString& documentName)
{
    return documentName + QStringLiteral("_пустая");
}

} // namespace documents
