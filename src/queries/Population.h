// Population figures of the areas (table demograf) as the query sheet's formulas use them: the
// record of an area and year with the fall-backs for areas without a record of their own, the
// population phrases of indicator formulas replaced by numbers, and "period" by its day count.
#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace db {
class Transaction;
}

namespace queries {

struct PopulationRow
{
    qint64 naselenie = 0;
    qint64 deti = 0;
    qint64 podrost = 0;
    qint64 vzrosl = 0;
    qint64 fertiln = 0;
    qint64 doGoda = 0;
    qint64 rabvsego = 0;
    qint64 rabjen = 0;
    qint64 rabmuj = 0;
};

class PopulationTable
{
public:
    // "select * from demograf"; null figures read as 0.
    static PopulationTable read(db::Transaction& transaction);

    void add(int year, int area, const PopulationRow& row) { m_rows[{year, area}] = row; }
    const PopulationRow* find(int year, int area) const;

    // The record for the population phrases: (year, area) or, when there is none, the fall-back
    // by the institution key: keys 1, 3, 8, 12 -> area 9; 2, 7, 15, 17 -> 10; 6 -> 4; 16 -> 11;
    // 77 -> 5 (only with withKey77); any other key -> area 9. Nothing when that record is missing
    // as well.
    const PopulationRow* locate(int year, int area, int key, bool withKey77) const;

private:
    std::map<std::pair<int, int>, PopulationRow> m_rows;
};

// The area whose population an institution key uses: for keys of three or more digits the largest
// district consolidation 20 to 43 in its membership text, then 4 and then 5 when listed (5 wins);
// shorter keys are their own area.
int areaKey(int key, const QString& swod);

// Replaces every population phrase of text, from the first on, by the quoted number of its figure,
// taking at each place the longest phrase that stands there. population gives the population
// figures, working the working-age ones; a phrase whose record is missing makes the result empty.
std::optional<QString> replacePopulationPhrases(const QString& text, const PopulationRow* population,
                                                const PopulationRow* working);
bool hasPopulationPhrase(const QString& text);

// The day count of a period in quoted constants: "365"/"4" for 1 to 4, "365"/"2" for 5,
// "365"/"4"*"3" for 6, "365" for 7 or 0. Nothing for any other code.
std::optional<QString> periodDays(int period);

} // namespace queries
