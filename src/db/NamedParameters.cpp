/*
 * Copies an SQL text character by character, passing quoted parts and comments through whole and
 * replacing each :name with "?" while recording the names in marker order.
 */
#include "db/NamedParameters.h"

namespace db {
namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

NamedParameters NamedParameters::parse(const QString& sql)
{
    NamedParameters result;
    result.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted identifier; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // A quote left open takes the rest of the text.
            j = std::min(j + 1, n);
            result.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The newline is not copied here; the next pass copies it as a plain character.
            int j = int(sql.indexOf(QLatin1Char('\n'), i));
            j = j < 0 ? n : j;
            result.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            result.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1]) &&
                   !(i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == QLatin1Char(':')))) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // The name is stored without its colon; ":id" adds "id".
            result.names << sql.mid(i + 1, j - i - 1);
            result.sql += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {
            result.names << QString();
            result.sql += c;
            ++i;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}

QList<int> NamedParameters::positionsOf(const QString& name) const
{
    QList<int> positions;
    // Empty names of plain "?" never match, so positionsOf on an empty name returns nothing.
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty() && names[i].compare(name, Qt::CaseInsensitive) == 0)
            positions << i;
    return positions;
}

} // namespace db
