/*
 * Splits the procedures' list strings by collecting each text that ends with a separator. A
 * trailing text with no separator is dropped.
 */
#include "catalog/ListReader.h"

namespace catalog {

namespace {

QStringList itemsEndingWith(const QString& text, QChar separator)
{
    QStringList items;
    qsizetype start = 0;
    // Each item starts just after the previous separator. For example, "A;B;C" gives A and B, and
    // C is dropped.
    for (qsizetype pos = text.indexOf(separator, start); pos >= 0; pos = text.indexOf(separator, start)) {
        items << text.mid(start, pos - start);
        start = pos + 1;
    }
    return items;
}

} // namespace

QStringList ListReader::colonList(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The leading character is skipped before splitting, so ":A:B:" is split as "A:B:".
    return itemsEndingWith(text.mid(1), u':');
}

QStringList ListReader::semicolonList(const QString& text)
{
    return itemsEndingWith(text, u';');
}

} // namespace catalog
