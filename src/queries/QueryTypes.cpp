// Item texts of the query tab's check lists.
#include "queries/QueryTypes.h"

namespace queries::listitem {

QString rowItem(const QString& number, const QString& name)
{
    return number + QString(10, QLatin1Char(' ')) + name;
}

QString sectionItem(const QString& number, const QString& name)
{
    return number + QString(3, QLatin1Char(' ')) + name;
}

QString institutionItem(int key, const QString& name)
{
    return QString::number(key) + QString(20, QLatin1Char(' ')) + name;
}

// rowItem puts ten blanks after the number, so for "12" the first nine characters are "12" and
// seven blanks, and trimmed() drops the three blanks left before the name.
ListItem readRow(const QString& item)
{
    return {item.left(9).trimmed(), item.mid(9).trimmed()};
}

ListItem readSection(const QString& item)
{
    // The two ranges overlap by one character: with "12   Name", left(4) gives "12" and mid(3)
    // gives "  Name", trimmed to "Name".
    return {item.left(4).trimmed(), item.mid(3).trimmed()};
}

QueryInstitution readInstitution(const QString& item)
{
    // Key 105 plus twenty blanks: left(19) holds "105" and sixteen blanks, so toInt gives 105;
    // text that is no number gives 0.
    return {item.left(19).trimmed().toInt(), item.mid(19).trimmed()};
}

QString profileCode(const QString& item)
{
    return item.left(4).trimmed();
}

} // namespace queries::listitem
