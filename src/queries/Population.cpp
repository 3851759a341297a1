// Population figures, phrases and period days of the query sheet's formulas.
#include "queries/Population.h"

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QStringList>

#include <array>

namespace queries {

namespace {

// Each value stands for one column of PopulationRow, except DetiPodrost, which figureOf computes
// as deti + podrost.
enum class Figure {
    Naselenie,
    Deti,
    Podrost,
    DetiPodrost,
    Vzrosl,
    Fertiln,
    DoGoda,
    Rabvsego,
    Rabjen,
    Rabmuj
};

struct Phrase
{
    const char* text;
    Figure figure;
    bool working;
};

// Entry i here matches entry i of phraseTexts(), and replacePopulationPhrases depends on that.
// Several phrases begin with "Численность населения", so the table order does not decide a match;
// the longest phrase at a position does.
const Phrase kPhrases[] = {
    {"Численность населения взрослые", Figure::Vzrosl, false},
    {"Численность населения подростки", Figure::Podrost, false},
    {"Численность населения дети", Figure::Deti, false},
    {"Численность населения от 0-18 лет", Figure::DetiPodrost, false},
    {"Численность населения фертильный возраст", Figure::Fertiln, false},
    {"Численность населения до года", Figure::DoGoda, false},
    {"Численность населения", Figure::Naselenie, false},
    {"Численность работающих женщин", Figure::Rabjen, true},
    {"Численность работающих мужчин", Figure::Rabmuj, true},
    {"Численность работающих", Figure::Rabvsego, true},
};

// Built on the first call and kept, in the same order as kPhrases.
const QStringList& phraseTexts()
{
    static const QStringList texts = [] {
        QStringList out;
        for (const Phrase& p : kPhrases)
            out << QString::fromUtf8(p.text);
        return out;
    }();
    return texts;
}

qint64 figureOf(const PopulationRow& r, Figure f)
{
    switch (f) {
    case Figure::Naselenie: return r.naselenie;
    case Figure::Deti: return r.deti;
    case Figure::Podrost: return r.podrost;
    case Figure::DetiPodrost: return r.deti + r.podrost;
    case Figure::Vzrosl: return r.vzrosl;
    case Figure::Fertiln: return r.fertiln;
    case Figure::DoGoda: return r.doGoda;
    case Figure::Rabvsego: return r.rabvsego;
    case Figure::Rabjen: return r.rabjen;
    case Figure::Rabmuj: return r.rabmuj;
    }
    // Reached only for a value outside the enumerators listed above.
    return 0;
}

// Wraps a figure as a quoted constant of the rule language; for example 1500 becomes "1500",
// quotes included.
QString quoted(qint64 n)
{
    return QLatin1Char('"') + QString::number(n) + QLatin1Char('"');
}

// A null field reads as 0; fields are looked up by their upper-case names.
qint64 intOf(const db::Statement& st, const char* field)
{
    const db::Value v = st.value(QString::fromLatin1(field));
    return v.isNull() ? 0 : v.toInt64();
}

} // namespace

// add overwrites an existing (year, area) pair, so when demograf holds a pair twice, the row read
// last wins.
PopulationTable PopulationTable::read(db::Transaction& transaction)
{
    PopulationTable table;
    db::Statement st(transaction, QStringLiteral("select * from demograf"));
    st.execute();
    while (st.next()) {
        PopulationRow r;
        r.naselenie = intOf(st, "NASELENIE");
        r.deti = intOf(st, "DETI");
        r.podrost = intOf(st, "PODROST");
        r.vzrosl = intOf(st, "VZROSL");
        r.fertiln = intOf(st, "FERTILN");
        r.doGoda = intOf(st, "DO_GODA");
        r.rabvsego = intOf(st, "RABVSEGO");
        r.rabjen = intOf(st, "RABJEN");
        r.rabmuj = intOf(st, "RABMUJ");
        table.add(st.value(QStringLiteral("YEARY")).toInt(), st.value(QStringLiteral("ID_LPU")).toInt(), r);
    }
    return table;
}

const PopulationRow* PopulationTable::find(int year, int area) const
{
    const auto it = m_rows.find({year, area});
    return it == m_rows.end() ? nullptr : &it->second;
}

// The institution's own area comes first. The key's fall-back area is used only if it has a record
// for that year, and area 9 is the last resort. For example, key 6 with no own record gives area
// 4, or area 9 when area 4 is missing too. Key 77 without withKey77 gets fallback 0 and goes
// straight to area 9.
const PopulationRow* PopulationTable::locate(int year, int area, int key, bool withKey77) const
{
    if (const PopulationRow* own = find(year, area))
        return own;
    int fallback = 0;
    switch (key) {
    case 2:
    case 7:
    case 15:
    case 17: fallback = 10; break;
    case 6: fallback = 4; break;
    case 16: fallback = 11; break;
    case 77: fallback = withKey77 ? 5 : 0; break;
    default: break;
    }
    if (fallback != 0)
        if (const PopulationRow* r = find(year, fallback))
            return r;
    return find(year, 9);
}

// Negative keys count their sign: -5 has two characters and is its own area, while -10 goes
// through the scan. When no district is listed, the key itself is returned.
int areaKey(int key, const QString& swod)
{
    if (QString::number(key).size() < 3)
        return key;
    // ":43:" down to ":20:", made once.
    static const std::array<QString, 24> districts = [] {
        std::array<QString, 24> out;
        for (int n = 43; n >= 20; --n)
            out[size_t(43 - n)] = QStringLiteral(":%1:").arg(n);
        return out;
    }();
    int area = key;
    for (int n = 43; n >= 20; --n)
        if (swod.contains(districts[size_t(43 - n)])) {
            area = n;
            break;
        }
    // These run after the district scan, so 4 overrides a district and 5 overrides both.
    if (swod.contains(QLatin1String(":4:")))
        area = 4;
    if (swod.contains(QLatin1String(":5:")))
        area = 5;
    return area;
}

bool hasPopulationPhrase(const QString& text)
{
    // Every phrase starts with this word; most expressions have none.
    if (!text.contains(QStringLiteral("Численность")))
        return false;
    for (const QString& p : phraseTexts())
        if (text.contains(p))
            return true;
    return false;
}

// Each pass searches every phrase from pos, takes the earliest hit and, on a tie, the longer
// phrase. For example, in "Численность населения дети/Численность населения" both the "дети"
// phrase and the plain one match at 0; the longer one wins and is replaced by deti, then "/" is
// copied and the plain phrase becomes naselenie. One missing row drops the whole result, even if
// the other phrases could be filled in.
std::optional<QString> replacePopulationPhrases(const QString& text, const PopulationRow* population,
                                                const PopulationRow* working)
{
    const QStringList& phrases = phraseTexts();
    QString out;
    int pos = 0;
    while (pos < text.size()) {
        int best = -1;
        int at = -1;
        for (int i = 0; i < phrases.size(); ++i) {
            const int found = text.indexOf(phrases[i], pos);
            if (found < 0)
                continue;
            if (at < 0 || found < at || (found == at && phrases[i].size() > phrases[best].size())) {
                at = found;
                best = i;
            }
        }
        if (best < 0) {
            out += text.mid(pos);
            break;
        }
        const Phrase& phrase = kPhrases[best];
        const PopulationRow* row = phrase.working ? working : population;
        if (!row)
            return std::nullopt;
        // The text between matches is copied unchanged; only the phrase itself is replaced.
        out += text.mid(pos, at - pos) + quoted(figureOf(*row, phrase.figure));
        pos = at + phrases[best].size();
    }
    return out;
}

// Returns the text of an expression for the rule language, not a number. Negative codes and codes
// above 7 have no day count.
std::optional<QString> periodDays(int period)
{
    if (period >= 1 && period <= 4)
        return QStringLiteral("\"365\"/\"4\"");
    if (period == 5)
        return QStringLiteral("\"365\"/\"2\"");
    if (period == 6)
        return QStringLiteral("\"365\"/\"4\"*\"3\"");
    if (period == 0 || period == 7)
        return QStringLiteral("\"365\"");
    return std::nullopt;
}

} // namespace queries
