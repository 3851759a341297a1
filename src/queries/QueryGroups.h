// The institution groups of the query tab's "Выделить" button: each group is a key list
// ":k1::k2:..." and ticks the institution list items whose key stands in it.
#pragma once

#include <QString>
#include <QStringList>

namespace catalog {
class SelectionProcedures;
}

namespace queries {

class QueryCatalog;

struct GroupContext
{
    QueryCatalog* catalog = nullptr;
    catalog::SelectionProcedures* procedures = nullptr;
    int year = 0;
    QString formShort;
    QString machineKey;
};

class QueryGroups
{
public:
    // Captions of the group tick boxes in order; the first ("Все учрежд.") ticks every item.
    static QStringList captions();
    // The key list of group index (1 and up; 0 is every item). Throws db::Error.
    static QString keyList(int group, const GroupContext& context);
    // Indices of the institution list items (key + twenty blanks + name) whose key is in keys.
    static QList<int> matching(const QStringList& items, const QString& keys);
};

} // namespace queries
