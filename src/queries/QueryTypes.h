// What the query tab gathers and how the query sheet is laid out: the modes, the two layouts, the
// items of the check lists, and the header state that "Добавить" continues from.
#pragma once

#include <QList>
#include <QString>

namespace queries {

// RadioGroup2: what is gathered.
enum class QueryMode {
    None = -1,
    AnnualFigures = 0,       // "Абс. /год"
    AnnualIndicators = 1,    // "Показ./год"
    QuarterlyFigures = 2,    // "Абс./кв"
    QuarterlyIndicators = 3, // "Показ./кв"
    FixedSheets = 4,         // "Лист запр."
};

inline bool isIndicatorMode(QueryMode m)
{
    return m == QueryMode::AnnualIndicators || m == QueryMode::QuarterlyIndicators;
}
inline bool isQuarterlyMode(QueryMode m)
{
    return m == QueryMode::QuarterlyFigures || m == QueryMode::QuarterlyIndicators;
}

// RadioGroup1: 1 = institutions down and items across, 2 = items down and institutions across.
enum class QueryLayout { None = 0, InstitutionsDown = 1, ItemsDown = 2 };

// One ticked item of a check list: its number and its name as the list shows them.
struct ListItem
{
    QString number;
    QString name;
    friend bool operator==(const ListItem&, const ListItem&) = default;
};

// An indicator of the catalogue as the header needs it.
struct Indicator
{
    int section = 0;
    QString sectionName;
    int number = 0;
    QString name;
    QString formula;
};

// An institution or consolidation of the institution list.
struct QueryInstitution
{
    int key = 0;
    QString name;
};

// Where the next header operation continues: the last item column written (layout 1) and the
// next free item row (layout 2). Both are 0 until a header is written.
struct HeaderState
{
    int lastItemColumn = 0;
    int nextItemRow = 0;
};

// The texts of the check-list items and how they are read back by position.
namespace listitem {
QString rowItem(const QString& number, const QString& name);     // number + ten blanks + name
QString sectionItem(const QString& number, const QString& name); // number + three blanks + name
QString institutionItem(int key, const QString& name);           // key + twenty blanks + name
// Absolute modes: characters 1-9 the number, from character 10 the name.
ListItem readRow(const QString& item);
// Indicator modes: characters 1-4 the number, from character 4 the name.
ListItem readSection(const QString& item);
// Characters 1-19 the key, from character 20 the name.
QueryInstitution readInstitution(const QString& item);
// Characters 1-4 the profile code.
QString profileCode(const QString& item);
} // namespace listitem

} // namespace queries
