// Institution groups of the query tab.
#include "queries/QueryGroups.h"

#include "catalog/SelectionProcedures.h"
#include "queries/QueryCatalog.h"
#include "queries/QueryTypes.h"

namespace queries {

namespace {

// Districts of the selection procedure, by group index 1 to 5.
const char* const kDistrictGroups[] = {"Федеральные", "Вневедомственные", "Областные", "г.Тальск",
                                       "г.Борвинск"};
// Membership filters by group index 6 to 10.
const int kMembershipGroups[] = {2, 1, 56, 53, 7};

} // namespace

// The caption index is the group index of keyList. Index 0 ticks everything, 1 to 5 are district
// groups, 6 to 10 are membership filters and 11 uses typeFourteenKeys.
QStringList QueryGroups::captions()
{
    return {
        QStringLiteral("Все учрежд."),     QStringLiteral("Федеральные"), QStringLiteral("Вневедомств."),
        QStringLiteral("Областные"),       QStringLiteral("г.Тальск"),    QStringLiteral("г.Борвинск"),
        QStringLiteral("Участ. б-цы"),     QStringLiteral("Амбулатории"), QStringLiteral("Дома сест.ухода"),
        QStringLiteral("Туберкулез.б-цы"), QStringLiteral("24 ЦРБ"),      QStringLiteral("61 учр. по мод.")};
}

QString QueryGroups::keyList(int group, const GroupContext& c)
{
    // Without selection procedures the result is an empty key list, and matching then ticks no
    // item.
    if (group >= 1 && group <= 5) {
        if (!c.procedures)
            return {};
        catalog::YearRequest r;
        r.raion = QString::fromUtf8(kDistrictGroups[group - 1]);
        r.year = c.year;
        r.formShort = c.formShort.trimmed();
        r.change = QStringLiteral("yeary");
        r.machineKey = c.machineKey;
        QString keys;
        // Each non-blank key is trimmed and wrapped in colons. Keys 220100 and 230100 give
        // ":220100::230100:".
        for (const QString& k : c.procedures->year(r).lpuKeys)
            if (!k.trimmed().isEmpty())
                keys += QLatin1Char(':') + k.trimmed() + QLatin1Char(':');
        return keys;
    }
    if (group >= 6 && group <= 10)
        return c.catalog ? c.catalog->membersOf(kMembershipGroups[group - 6]) : QString();
    if (group == 11)
        return c.catalog ? c.catalog->typeFourteenKeys() : QString();
    return {};
}

QList<int> QueryGroups::matching(const QStringList& items, const QString& keys)
{
    QList<int> out;
    for (int i = 0; i < items.size(); ++i) {
        const int key = listitem::readInstitution(items[i]).key;
        // The search uses the colon-wrapped key, so key 2201 does not match inside ":220100:".
        if (keys.contains(QLatin1Char(':') + QString::number(key) + QLatin1Char(':')))
            out.append(i);
    }
    return out;
}

} // namespace queries
