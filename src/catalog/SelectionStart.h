// The first showing of the annual tab: default years and the calls that fill the annual bar,
// the approval panel and the quarterly selectors with their defaults.
#pragma once

#include <QDate>
#include <QString>

namespace catalog {

class KvartalSelection;
class YearSelection;

struct DefaultYears
{
    int annual = 0;    // E1Year, query years, form-47 year, update year
    int quarterly = 0; // quarterly year, second query year, document years
    bool valid = false;
};

class SelectionStart
{
public:
    // The default district and institution of the first showing.
    static QString defaultRaion() { return QStringLiteral("Областные"); }
    static QString defaultLpu() { return QStringLiteral("ГБУ \"Тальская областная клиническая больница\""); }
    static QString defaultForm() { return QStringLiteral("ф.30"); }

    // Years from today's date; not valid for an unreadable date.
    static DefaultYears defaultYears(const QDate& today);

    // Step 6: the annual bar, the approval panel and (when given) the quarterly selectors. A
    // workstation registered for an institution starts on that institution and its district; any
    // other starts on the default ones.
    static void fillDefaults(const DefaultYears& years, YearSelection& year, KvartalSelection* kvartal,
                             bool registered = false);
};

} // namespace catalog
